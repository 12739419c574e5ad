/*
 * Takes a snapshot of the two pools at construction: each object is tested against the flags once
 * and, when wanted, kept with its kind. Later changes to an object's properties do not change the
 * list.
 */
#include "model/coreobjects/CCoreObjectsCol.h"

#include "model/coreobjects/CoreObjectPools.h"

#include "core/errors/VQError.h"

namespace {

bool PropIsTrue(const CVQCoreObjectPtr& object, PropID id)
{
    // A property that is not found counts as false.
    bool value = false;
    return object->GetProps()->GetValueBool(id, value) && value;
}

} // namespace

CCoreObjectsCol::CCoreObjectsCol(DWORD flags)
{
    const CVQCoreObjectsPoolISPDImpl& drivers = GetISPDPool();
    for (std::size_t i = 0, n = drivers.GetCount(); i < n; ++i)
        AddIfWanted(kDriver, drivers.GetAt(i), flags);
    const CVQCoreObjectsPoolScanSvcImpl& services = GetScanSvcPool();
    for (std::size_t i = 0, n = services.GetCount(); i < n; ++i)
        AddIfWanted(kScanSvc, services.GetAt(i), flags);
}

void CCoreObjectsCol::AddIfWanted(LONG kind, const CVQCoreObjectPtr& object, DWORD flags)
{
    // The flags are alternatives: 3 takes an object with either property true. With 0 no property
    // is read at all, and a value with neither known bit, such as 4, takes nothing.
    const bool wanted = flags == 0 || ((flags & kConfigurable) && PropIsTrue(object, kCOPropConfigurable)) ||
                        ((flags & kSwitchable) && PropIsTrue(object, kCOPropSwitchable));
    if (!wanted)
        return;
    try {
        m_entries.push_back({kind, object});
    } catch (const std::bad_alloc&) {
        throw CVQError(E_OUTOFMEMORY, L"Not enough memory.");
    }
}

void CCoreObjectsCol::GetAt(std::size_t index, CVQCoreObjectPtr& object, LONG& kind) const
{
    // Checked before either output is written, so both keep their values when it throws.
    if (index >= m_entries.size())
        throw CVQError(E_INVALIDARG, L"The index is out of range.");
    object = m_entries[index].object;
    kind = m_entries[index].kind;
}
