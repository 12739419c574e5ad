/*
 * Puts test factories into the shared catalogue registry while a ScopedModuleFactories lives. When
 * a catalogue asks for one of the GUIDs, its factory either returns the failure set in it or makes
 * a module double and keeps it, so a test can reach the module afterwards. The scope's map shares
 * ownership of the factories with the registry.
 */
#include "testsupport/catalog/ScopedModuleFactories.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "catalog/startup/CatalogStartup.h"

HRESULT CCMFactoryTestDouble::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>&,
                                           const std::shared_ptr<CCatFileMgrI>&, const std::shared_ptr<CVQCatalog>&,
                                           CVQCatModulePtr& module)
{
    if (FAILED(result))
        return result;
    auto made_ = std::make_shared<CCatModuleTestDouble>(m_guid);
    // These settings are copied as the module is made: changing them on the factory later affects
    // only modules made after that.
    made_->failAttachFrom = failAttachFrom;
    made_->rootResult = rootResult;
    made.push_back(made_);
    module = made_;
    return S_OK;
}

ScopedModuleFactories::ScopedModuleFactories()
    : ScopedModuleFactories(std::vector<GUID>{GUID_CM_ISBase, GUID_CM_ISCtg, GUID_CM_ISAttrSrch})
{
}

ScopedModuleFactories::ScopedModuleFactories(const std::vector<GUID>& modules)
{
    RegisterCatalogObjects();
    auto& registry = CCatalogRegistry::Instance();
    for (const GUID& guid : modules) {
        auto factory = std::make_shared<CCMFactoryTestDouble>(guid);
        registry.UnregisterModuleFactory(guid);
        registry.RegisterModuleFactory(guid, factory);
        // A GUID listed twice ends with its second factory both here and in the registry.
        m_factories[guid] = factory;
    }
}

ScopedModuleFactories::~ScopedModuleFactories()
{
    for (const auto& [guid, factory] : m_factories)
        CCatalogRegistry::Instance().UnregisterModuleFactory(guid);
}
