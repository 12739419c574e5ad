#pragma once
// Copying a profile in the profile manager: a fresh GUID, a name no other profile of the
// collection has, no description, copies of the source's lists.

#include "scan/profiles/CProfile.h"
#include "scan/profiles/CProfilesManager.h"

#include <memory>
#include <string>

namespace VQScan {

// Whether the default profile or any listed profile has the name (without case).
bool ProfileNameExists(const CProfilesManager& collection, const std::wstring& name);
// The copy prefix (without a prefix the source name already has) and the source's name,
// "<" and ">" removed; while taken, " (2)" up to " (99)" appended. Empty when every
// candidate is taken or the prefix text is missing.
std::wstring MakeCopyProfileName(const CProfilesManager& collection, const CProfile& source);
// The new profile, not yet added to the collection. No free name throws the internal error.
std::shared_ptr<CProfile> DuplicateProfile(const CProfilesManager& collection, const CProfile& source);

} // namespace VQScan
