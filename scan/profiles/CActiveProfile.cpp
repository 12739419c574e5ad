/*
 * Applies a profile to the core objects during a scan. SelectSpace switches the profile to a
 * space's list and pushes that list's options into the objects, and IsCoreObjectEnabled answers
 * from the same list, through a cache tied to the profile's generation number.
 */
#include "scan/profiles/CActiveProfile.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/errors/VQError.h"
#include "model/coreobjects/CoreObjectPools.h"

namespace VQScan {

namespace {

// An object without the property counts as not switchable.
bool IsSwitchable(CVQCoreObjectI& object)
{
    bool switchable = false;
    return GetPropBool(object.GetProps(), kCOPropSwitchable, switchable) && switchable;
}

} // namespace

CActiveProfile::CActiveProfile(std::shared_ptr<CProfile> profile) : m_profile(std::move(profile))
{
    VQVerifyNotNull(m_profile);
}

void CActiveProfile::SelectSpace(std::wstring_view space)
{
    // The flag is needed besides the name: an empty name is a valid first selection, equal to the
    // initial m_spaceName, and its options must still be applied.
    if (m_spaceSelected && space == m_spaceName)
        return;
    m_profile->SelectSpace(space);
    for (std::size_t i = 0; i < m_profile->GetServiceCount(); ++i)
        ApplyEntryOptions(m_profile->GetServiceAt(i));
    m_spaceSelected = true;
    m_spaceName.assign(space);
}

void CActiveProfile::ApplyEntryOptions(const SServiceEntry& entry)
{
    try {
        CVQCoreObjectPtr object;
        VQVerify(FindCoreObjectByName(entry.name, &object) && object);
        if (!IsSwitchable(*object) || entry.enabled)
            object->ApplyProps(entry.options);
    } catch (const CVQError&) {
        // A profile written by a program with more objects still scans.
    }
}

bool CActiveProfile::IsCoreObjectEnabled(CVQCoreObjectI& object) const
{
    // The generation rises when lists or selection change, which makes every remembered answer
    // stale at once.
    if (m_enabledGeneration != m_profile->GetGeneration()) {
        m_enabled.clear();
        m_enabledGeneration = m_profile->GetGeneration();
    }
    const auto known = m_enabled.find(&object);
    if (known != m_enabled.end())
        return known->second;
    bool enabled = true;
    if (IsSwitchable(object)) {
        SServiceEntry entry;
        enabled = !m_profile->FindServiceEntry(object.GetName(), entry) || entry.enabled;
    }
    m_enabled.emplace(&object, enabled);
    return enabled;
}

} // namespace VQScan
