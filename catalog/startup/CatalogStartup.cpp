/*
 * Fills the process-wide registry with what the catalogue needs to make its modules, read its
 * files and convert older data. Three functions each register one group of objects, and a static
 * table lists them as named steps. CatalogStartupSteps hands out that table for a longer start-up
 * to run among its own steps, while RegisterCatalogObjects runs it alone, from first to last. A
 * new group of registrations takes effect in both ways of starting once it has a row in the table.
 */
#include "catalog/startup/CatalogStartup.h"

#include "catalog/appstorage/CCMFactoryAppStgImpl.h"
#include "catalog/bookmarks/CCMFactoryImpl.h"
#include "catalog/categories/CCMFactoryISCtgImpl.h"
#include "catalog/files/CDWSReader12Impl.h"
#include "catalog/files/CDWSReader20Impl.h"
#include "catalog/ftindex/CCMFactoryImpl.h"
#include "catalog/items/CCMFactoryISBaseImpl.h"
#include "catalog/items/CDSDataConverterISBase21Impl.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CCMFactoryISNotesImpl.h"
#include "catalog/notes/CDSDataConverterISNotes11Impl.h"
#include "catalog/previews/CCMFactoryImpl.h"
#include "catalog/previews/CDSDataConverterISPreview11Impl.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/search/CCMFactoryISAttrSrchImpl.h"
#include "catalog/sessions/CCMFactoryImpl.h"

namespace {

// The factories of every catalogue module the program makes.
void RegisterModuleFactories()
{
    auto& registry = CCatalogRegistry::Instance();
    registry.RegisterModuleFactory(GUID_CM_AppStg, std::make_shared<CCMFactoryAppStgImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISBase, std::make_shared<CCMFactoryISBaseImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISCtg, std::make_shared<CCMFactoryISCtgImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISAttrSrch, std::make_shared<CCMFactoryISAttrSrchImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISNotes, std::make_shared<CCMFactoryISNotesImpl>());
    // The four classes called CCMFactoryImpl differ only in their namespace. A wrong qualifier
    // would still compile and would tie a module's GUID to another module's factory.
    registry.RegisterModuleFactory(GUID_CM_ISMediaReader, std::make_shared<VQReadISMedia::CCMFactoryImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISPreview, std::make_shared<VQISPreview::CCMFactoryImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISFTIndex, std::make_shared<VQISFTIndex::CCMFactoryImpl>());
    registry.RegisterModuleFactory(GUID_CM_ISBkmFolders, std::make_shared<VQBkmFolders::CCMFactoryImpl>());
}

// The readers of the engine versions, in the order they are asked: 2.0, then 1.2.
void RegisterReaders()
{
    auto& readers = CCatalogRegistry::Instance().GetReadersTable();
    readers.Register(std::make_shared<CDWSReader20Impl>());
    readers.Register(std::make_shared<CDWSReader12Impl>());
}

// The converters of older module data: the items' from 2.0, the notes' and the previews'
// from 1.0.
void RegisterDataConverters()
{
    auto& converters = CCatalogRegistry::Instance().GetConvertersPool();
    // The version is that of the data to convert, not of the result. MakeVersionWord(2, 0) is the
    // 0x0200 with which a converter is looked up, the major number in the high byte.
    converters.Register(GUID_DS_ISBase, MakeVersionWord(2, 0), std::make_shared<CDSDataConverterISBase21Impl>());
    converters.Register(GUID_DS_ISNotes, MakeVersionWord(1, 0), std::make_shared<CDSDataConverterISNotes11Impl>());
    converters.Register(GUID_DS_ISPreview, MakeVersionWord(1, 0),
                        std::make_shared<VQISPreview::CDSDataConverterISPreview11Impl>());
}

} // namespace

const std::vector<SCatalogStartupStep>& CatalogStartupSteps()
{
    // Built on the first call and kept until the process ends, so callers may hold on to the
    // reference and to the names in it.
    static const std::vector<SCatalogStartupStep> steps = {
        {L"catalogue-module factories", &RegisterModuleFactories},
        {L"data-workspace readers", &RegisterReaders},
        {L"data converters", &RegisterDataConverters},
    };
    return steps;
}

void RegisterCatalogObjects()
{
    // A step returns nothing, so only an exception can report a failure, and it would leave the
    // later steps unrun.
    for (const SCatalogStartupStep& step : CatalogStartupSteps())
        step.run();
}
