#pragma once
// The kept data of an update as the setting "UpdateCleanerExclusions" holds it: tokens
// "attr:<name>" (an attribute a rescanned item keeps) and "cleaner:{GUID}" (a catalogue
// module whose data about the item is not cleared), joined by ",".

#include "platform/win/Guid.h"

#include <string>
#include <vector>

// Splits at every "," and blank; the kind word ignores case, the name and the GUID text
// (braces, upper-case hexadecimal) are taken exactly. Tokens of another kind or with an
// unreadable GUID are passed over. Both lists are cleared first.
void ParseUpdateCleanerExclusions(const std::wstring& selection, std::vector<std::wstring>& attributes,
                                  std::vector<GUID>& modules);
