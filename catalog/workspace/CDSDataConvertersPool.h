#pragma once
// The data converters, by data-source GUID and the version they convert from; at most one
// per pair. Filled at start-up, read while catalogues open; safe to share between threads.

#include "catalog/workspace/CDSDataConverterI.h"
#include "platform/win/Guid.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

class CDSDataConvertersPool {
public:
    // False when a converter for this GUID and from-version is already there.
    bool Register(const GUID& dataSource, WORD fromVersion, const CDSDataConverterPtr& converter);
    // The converters of the GUID that convert from exactly the stored version: data of
    // another version is not what they were written for.
    void FindConverters(const GUID& dataSource, WORD storedVersion, std::vector<CDSDataConverterPtr>& out) const;

private:
    mutable std::mutex m_lock;
    std::map<std::pair<GUID, WORD>, CDSDataConverterPtr> m_converters;
};
