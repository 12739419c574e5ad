#pragma once
// The profile chosen for one scan, as the scan uses it: the scanner selects the item's
// scan space before its drivers and services run, which hands the list's options to the
// core objects, and asks whether an object takes part.
// Used by the scan's worker thread only.

#include "model/pluggable/CVQCoreObjectI.h"
#include "scan/profiles/CProfile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace VQScan {

class CActiveProfile {
public:
    explicit CActiveProfile(std::shared_ptr<CProfile> profile);

    // Selects the space's list in the profile and applies each entry's options. The scan
    // selects a space for every item: selecting the space selected last changes nothing,
    // as its options are in force already.
    void SelectSpace(std::wstring_view space);
    // The entry's options go to its core object when the object cannot be switched off or
    // the entry enables it (a disabled object keeps its own). An unregistered object, or
    // any error, is passed over.
    void ApplyEntryOptions(const SServiceEntry& entry);
    // An object that cannot be switched off is enabled; otherwise its entry in the
    // selected list decides (no entry: enabled). The scan asks for every item: the answer
    // is remembered per object until the profile's lists or selection change (an object's
    // switchable flag is its own from start-up, and is read once).
    bool IsCoreObjectEnabled(CVQCoreObjectI& object) const;

    const std::shared_ptr<CProfile>& GetProfile() const { return m_profile; }
    bool IsSpaceSelected() const { return m_spaceSelected; }
    const std::wstring& GetSpaceName() const { return m_spaceName; }

private:
    std::shared_ptr<CProfile> m_profile;
    bool m_spaceSelected = false;
    std::wstring m_spaceName;
    mutable std::unordered_map<const CVQCoreObjectI*, bool> m_enabled;
    mutable std::uint64_t m_enabledGeneration = 0;
};

} // namespace VQScan
