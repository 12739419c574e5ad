/*
 * Guards a plain property set with one mutex, held for the whole of each access to it. The mutex
 * is not recursive, so the methods work on m_values directly and must not call one another under
 * the lock.
 */
#include "model/coreobjects/CVQLockedPropSet.h"

#include <utility>
#include <vector>

std::shared_ptr<CVQLockedPropSet> CVQLockedPropSet::CopyOf(const CVQLockedPropSet& source)
{
    // Only the source needs locking, as no other thread can see the new set yet.
    std::lock_guard lock(source.m_mutex);
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<CVQLockedPropSet>(new CVQLockedPropSet(source.m_values));
}

bool CVQLockedPropSet::GetValue(PropID id, PropValue& out) const
{
    std::lock_guard lock(m_mutex);
    return m_values.GetValue(id, out);
}

void CVQLockedPropSet::GetIDs(std::vector<PropID>& ids) const
{
    std::lock_guard lock(m_mutex);
    m_values.GetIDs(ids);
}

void CVQLockedPropSet::SetValue(PropID id, const PropValue& value)
{
    std::lock_guard lock(m_mutex);
    m_values.SetValue(id, value);
}

bool CVQLockedPropSet::IsModified() const
{
    std::lock_guard lock(m_mutex);
    return m_values.IsModified();
}

void CVQLockedPropSet::SetValuesFrom(const CVQPropSetI& source, const PropID* ids, std::size_t count)
{
    // Read the source first: it may be another locked set (or this one), and two locks
    // are never held at once.
    std::vector<std::pair<PropID, PropValue>> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        PropValue v;
        // An id the source lacks is left out of the batch, so its value here survives.
        if (source.GetValue(ids[i], v))
            values.emplace_back(ids[i], std::move(v));
    }
    std::lock_guard lock(m_mutex);
    for (auto& [id, v] : values)
        m_values.SetValue(id, v);
}
