#pragma once
// The process-wide registry of the catalogue: module factories by module GUID, the
// readers of the known engine versions, the data converters and the current engine
// version. Filled at start-up (RegisterCatalogObjects); safe to read from any thread.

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

// The module factories of this library (the items, the categories, the attribute search and
// the application storage).
void RegisterCatalogModuleFactories();
// The readers of the engine versions, in the order they are asked: 2.0, then 1.2.
void RegisterCatalogReaders();
// The data converters of this library (the item data source from 2.0 to 2.1).
void RegisterCatalogDataConverters();
// All three of the above, and the announcement of items the user adds to the modules
// told of new items. Calling it again changes nothing.
void RegisterCatalogObjects();
