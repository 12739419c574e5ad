/*
 * Maps module GUIDs to factories in one map, and each access here takes m_lock, so registering,
 * forgetting and finding may come from different threads.
 */
#include "catalog/registry/CCatalogRegistry.h"

#include "catalog/schema/CatalogVersions.h"

CCatalogRegistry& CCatalogRegistry::Instance() { return CVQSingletonHolder<CCatalogRegistry>::Instance(); }

bool CCatalogRegistry::RegisterModuleFactory(const GUID& module, const CCMFactoryPtr& factory)
{
    VQVerifyNotNull(factory);
    std::lock_guard lock(m_lock);
    // emplace leaves an existing entry untouched, so the first factory registered stays.
    return m_factories.emplace(module, factory).second;
}

void CCatalogRegistry::UnregisterModuleFactory(const GUID& module)
{
    std::lock_guard lock(m_lock);
    m_factories.erase(module);
}

CCMFactoryPtr CCatalogRegistry::FindModuleFactory(const GUID& module) const
{
    std::lock_guard lock(m_lock);
    auto it = m_factories.find(module);
    // The pointer is copied before the lock is released, so a later erase cannot disturb it.
    return it == m_factories.end() ? nullptr : it->second;
}

WORD CCatalogRegistry::GetEngineVersion() const { return kVerCatEngine; }
