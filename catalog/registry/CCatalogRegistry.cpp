#include "catalog/registry/CCatalogRegistry.h"

#include "catalog/appstorage/CCMFactoryAppStgImpl.h"
#include "catalog/bookmarks/CCMFactoryImpl.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/categories/CCMFactoryISCtgImpl.h"
#include "catalog/files/CDWSReader12Impl.h"
#include "catalog/files/CDWSReader20Impl.h"
#include "catalog/items/CCMFactoryISBaseImpl.h"
#include "catalog/items/CDSDataConverterISBase21Impl.h"
#include "catalog/notes/CCMFactoryISNotesImpl.h"
#include "catalog/notes/CDSDataConverterISNotes11Impl.h"
#include "catalog/previews/CCMFactoryImpl.h"
#include "catalog/previews/CDSDataConverterISPreview11Impl.h"
#include "catalog/ftindex/CCMFactoryImpl.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/search/CCMFactoryISAttrSrchImpl.h"
#include "catalog/sessions/CCMFactoryImpl.h"

CCatalogRegistry& CCatalogRegistry::Instance() { return CVQSingletonHolder<CCatalogRegistry>::Instance(); }

bool CCatalogRegistry::RegisterModuleFactory(const GUID& module, const CCMFactoryPtr& factory)
{
    VQVerifyNotNull(factory);
    std::lock_guard lock(m_lock);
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
    return it == m_factories.end() ? nullptr : it->second;
}

WORD CCatalogRegistry::GetEngineVersion() const { return kVerCatEngine; }

void RegisterCatalogModuleFactories()
{
    auto& registry = CCatalogRegistry::Instance();
    registry.RegisterModuleFactory(GUID_CM_AppStg, std::make_shared<CCMFactoryAppStgImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISBase, std::make_shared<CCMFactoryISBaseImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISCtg, std::make_shared<CCMFactoryISCtgImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISAttrSrch, std::make_shared<CCMFactoryISAttrSrchImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISNotes, std::make_shared<CCMFactoryISNotesImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISMediaReader, std::make_shared<VQReadISMedia::CCMFactoryImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISPreview, std::make_shared<VQISPreview::CCMFactoryImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISFTIndex, std::make_shared<VQISFTIndex::CCMFactoryImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISBkmFolders, std::make_shared<VQBkmFolders::CCMFactoryImpl>());
}

void RegisterCatalogDataConverters()
{
    CCatalogRegistry::Instance().GetConvertersPool().Register(GUID_DS_ISBase, MakeVersionWord(2, 0),
                                                              std::make_shared<CDSDataConverterISBase21Impl>());
    CCatalogRegistry::Instance().GetConvertersPool().Register(GUID_DS_ISNotes, MakeVersionWord(1, 0),
                                                              std::make_shared<CDSDataConverterISNotes11Impl>());
    CCatalogRegistry::Instance().GetConvertersPool().Register(
        GUID_DS_ISPreview, MakeVersionWord(1, 0), std::make_shared<VQISPreview::CDSDataConverterISPreview11Impl>());
}

void RegisterCatalogReaders()
{
    auto& readers = CCatalogRegistry::Instance().GetReadersTable();
    readers.Register(std::make_shared<CDWSReader20Impl>());
    readers.Register(std::make_shared<CDWSReader12Impl>());
}

void RegisterCatalogObjects()
{
    RegisterCatalogReaders();
    RegisterCatalogModuleFactories();
    RegisterCatalogDataConverters();
}
