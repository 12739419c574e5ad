#pragma once
// The process-wide registry of the catalogue: module factories by module GUID, the
// readers of the known engine versions, the data converters and the current engine
// version. Filled at start-up (catalog/startup/); safe to read from any thread.

#include "catalog/module/CCMFactoryI.h"
#include "catalog/files/CDWSReadersTable.h"
#include "catalog/workspace/CDSDataConvertersPool.h"
#include "core/errors/VQSingleton.h"

#include <map>
#include <mutex>

class CCatalogRegistry {
public:
    static CCatalogRegistry& Instance();

    // False when a factory is registered under the GUID already.
    bool RegisterModuleFactory(const GUID& module, const CCMFactoryPtr& factory);
    // Forgets the factory of the GUID (tests put their own in its place).
    void UnregisterModuleFactory(const GUID& module);
    // Empty when none is registered.
    CCMFactoryPtr FindModuleFactory(const GUID& module) const;

    CDWSReadersTable& GetReadersTable() { return m_readers; }
    CDSDataConvertersPool& GetConvertersPool() { return m_converters; }
    WORD GetEngineVersion() const;

private:
    mutable std::mutex m_lock;
    std::map<GUID, CCMFactoryPtr> m_factories;
    CDWSReadersTable m_readers;
    CDSDataConvertersPool m_converters;
};
