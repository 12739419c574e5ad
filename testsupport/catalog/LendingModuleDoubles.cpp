/*
 * Stands in for the inventory and persons modules with answers from lists the test fills, and puts
 * such a module into the catalogue registry for a scope. ScopedModuleOf replaces the factory
 * registered for a GUID with one that hands out the given module, so a catalogue that loads that
 * GUID meanwhile receives the test's object. The registry is shared by the process, so the scope
 * must begin before the module is loaded.
 */
#include "testsupport/catalog/LendingModuleDoubles.h"

#include "catalog/registry/CCatalogRegistry.h"

bool CInventoryModuleDouble::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    // With answersInterface off the module can be loaded but refuses its own interface, which lets
    // a test take that path.
    if (!answersInterface || iid != IID_CVQCatModuleInventoryI)
        return false;
    out = std::static_pointer_cast<CVQCatModuleInventoryI>(shared_from_this());
    return true;
}

HRESULT CInventoryModuleDouble::GetEntries(const std::vector<ULONGLONG>& discIds,
                                           std::vector<CVQInventoryEntryPtr>& entries)
{
    asked.push_back(discIds);
    entries.clear();
    // Ids without a name are skipped, so the result may be shorter than the request: ids 1, 2, 3
    // with names for 1 and 3 give two entries. Positions therefore do not match those in discIds.
    for (ULONGLONG id : discIds) {
        const auto name = names.find(id);
        if (name != names.end())
            entries.push_back(std::make_shared<CInventoryEntryDouble>(name->second));
    }
    return S_OK;
}

bool CPersonsModuleDouble::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (!answersInterface || iid != IID_CVQCatModulePersonsI)
        return false;
    out = std::static_pointer_cast<CVQCatModulePersonsI>(shared_from_this());
    return true;
}

HRESULT CPersonsModuleDouble::GetPersons(std::vector<CVQPersonRecordPtr>& persons)
{
    // The caller gets its own list, but the records in it are shared with this module.
    persons = records;
    return S_OK;
}

void CPersonsModuleDouble::Add(std::wstring first, std::wstring second, std::wstring third)
{
    records.push_back(std::make_shared<CPersonRecordDouble>(std::move(first), std::move(second), std::move(third)));
}

namespace {

class CCMFactoryOfModule : public CCMFactoryI {
public:
    explicit CCMFactoryOfModule(CVQCatModulePtr module) : m_module(std::move(module)) {}
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>&, const std::shared_ptr<CCatFileMgrI>&,
                         const std::shared_ptr<CVQCatalog>&, CVQCatModulePtr& module) override
    {
        // Hands out the same object at each call, so what it recorded lasts across reopened
        // catalogues. A null module makes the load fail.
        module = m_module;
        return module ? S_OK : E_FAIL;
    }

private:
    CVQCatModulePtr m_module;
};

} // namespace

ScopedModuleOf::ScopedModuleOf(const GUID& guid, CVQCatModulePtr module) : m_guid(guid)
{
    auto& registry = CCatalogRegistry::Instance();
    m_previous = registry.FindModuleFactory(guid);
    // The earlier factory is kept in m_previous before it is taken out, so the destructor can put
    // it back.
    registry.UnregisterModuleFactory(guid);
    registry.RegisterModuleFactory(guid, std::make_shared<CCMFactoryOfModule>(std::move(module)));
}

ScopedModuleOf::~ScopedModuleOf()
{
    auto& registry = CCatalogRegistry::Instance();
    registry.UnregisterModuleFactory(m_guid);
    // Without an earlier factory the GUID is left unregistered, as it was. Nested scopes for one
    // GUID must end in reverse order, or an inner one would bring back a factory already replaced.
    if (m_previous)
        registry.RegisterModuleFactory(m_guid, m_previous);
}
