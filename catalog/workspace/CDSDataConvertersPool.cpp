/*
 * Keeps the converters in a map keyed by data source and from-version, with both methods taking
 * the same lock.
 */
#include "catalog/workspace/CDSDataConvertersPool.h"

#include "core/errors/VQError.h"

bool CDSDataConvertersPool::Register(const GUID& dataSource, WORD fromVersion, const CDSDataConverterPtr& converter)
{
    VQVerifyNotNull(converter);
    std::lock_guard lock(m_lock);
    // emplace leaves an existing entry alone, so the first converter registered for a pair stays.
    return m_converters.emplace(std::make_pair(dataSource, fromVersion), converter).second;
}

void CDSDataConvertersPool::FindConverters(const GUID& dataSource, WORD storedVersion,
                                           std::vector<CDSDataConverterPtr>& out) const
{
    // Emptied first, so a search that finds nothing does not leave the caller with older results.
    out.clear();
    std::lock_guard lock(m_lock);
    auto it = m_converters.find(std::make_pair(dataSource, storedVersion));
    if (it != m_converters.end())
        out.push_back(it->second);
}
