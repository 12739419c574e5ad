#pragma once
// Puts test factories in the catalogue registry for a test's time: each makes a
// CCatModuleTestDouble (kept in `made`), or fails with `result`. The factories of the
// GUIDs are removed again at the end.

#include "catalog/module/CCMFactoryI.h"
#include "testsupport/catalog/CCatModuleTestDouble.h"

#include <map>
#include <vector>

class CCMFactoryTestDouble : public CCMFactoryI {
public:
    explicit CCMFactoryTestDouble(const GUID& guid) : m_guid(guid) {}
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>&, const std::shared_ptr<CCatFileMgrI>&,
                         const std::shared_ptr<CVQCatalog>&, CVQCatModulePtr& module) override;

    HRESULT result = S_OK;
    // Given to every module made.
    int failAttachFrom = 0;
    HRESULT rootResult = S_OK;
    std::vector<std::shared_ptr<CCatModuleTestDouble>> made;

private:
    GUID m_guid;
};

class ScopedModuleFactories {
public:
    // The items, categories and attribute-search modules, which every catalogue loads.
    ScopedModuleFactories();
    explicit ScopedModuleFactories(const std::vector<GUID>& modules);
    ~ScopedModuleFactories();
    ScopedModuleFactories(const ScopedModuleFactories&) = delete;
    ScopedModuleFactories& operator=(const ScopedModuleFactories&) = delete;

    CCMFactoryTestDouble& operator[](const GUID& module) { return *m_factories.at(module); }
    // The module made last for the GUID.
    std::shared_ptr<CCatModuleTestDouble> Last(const GUID& module) { return m_factories.at(module)->made.back(); }

private:
    std::map<GUID, std::shared_ptr<CCMFactoryTestDouble>> m_factories;
};
