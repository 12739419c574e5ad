/*
 * Stores the options in a hash map and raises the modified mark on each SetValue. Reads copy the
 * value out, so callers never hold references into the map.
 */
#include "core/archive/CVQPropSetImpl.h"

namespace {
constexpr std::size_t kInitialBuckets = 17;
// With 17 buckets, 12 values fit before the map grows (17 * 0.75 = 12.75).
constexpr float kMaxLoadFactor = 0.75f;
} // namespace

CVQPropSetImpl::CVQPropSetImpl() : m_values(kInitialBuckets)
{
    m_values.max_load_factor(kMaxLoadFactor);
}

CVQPropSetImpl::CVQPropSetImpl(const CVQPropSetImpl& other) : CVQPropSetI(), m_values(kInitialBuckets)
{
    m_values.max_load_factor(kMaxLoadFactor);
    for (const auto& [id, value] : other.m_values)
        m_values.insert_or_assign(id, value);
    m_modified = !m_values.empty();
}

std::shared_ptr<CVQPropSetImpl> CVQPropSetImpl::CopyConstruct(const CVQPropSetImpl& other)
{
    return std::make_shared<CVQPropSetImpl>(other);
}

bool CVQPropSetImpl::GetValue(PropID id, PropValue& out) const
{
    const auto it = m_values.find(id);
    if (it == m_values.end())
        return false;
    out = it->second;
    return true;
}

void CVQPropSetImpl::GetIDs(std::vector<PropID>& ids) const
{
    ids.clear();
    ids.reserve(m_values.size());
    for (const auto& entry : m_values)
        ids.push_back(entry.first);
}

void CVQPropSetImpl::SetValue(PropID id, const PropValue& value)
{
    m_values.insert_or_assign(id, value);
    // Set even when the new value equals the old one; no method of this class clears it.
    m_modified = true;
}
