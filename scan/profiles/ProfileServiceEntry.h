#pragma once
// The entry of one core object in one list of a profile, as the profile editor asks it.

#include "scan/profiles/CProfile.h"

#include <string_view>

namespace VQScan {

// Selects the space in the profile (the selection stays) and gives the object's entry in
// the selected list; its option set is the profile's own, so values changed in it change
// the profile (the caller then marks the profile modified).
// Without an entry: the registered core object of that name gives name, version and a
// copy of its default options (enabled is left as the caller's record has it); with
// addIfMissing the record is added to the space's list and entry then holds the stored
// entry. An object that is not registered throws the internal error.
void GetProfileServiceEntry(CProfile& profile, std::wstring_view space, std::wstring_view service, bool addIfMissing,
                            SServiceEntry& entry);

} // namespace VQScan
