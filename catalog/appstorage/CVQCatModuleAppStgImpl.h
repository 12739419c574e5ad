#pragma once

#include "catalog/appstorage/CDSAppStgImpl.h"
#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/module/CCatModuleBase.h"

class CVQCatModuleAppStgImpl : public CVQCatModuleAppStgI,
                               public CCatModuleBase<CVQCatModuleAppStgImpl> {
public:
    explicit CVQCatModuleAppStgImpl(std::shared_ptr<CDSAppStgImpl> dataSource);

    // Answers IID_CVQCatModuleAppStgI only.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override { AnswerModuleInfo(info); }
    // Keeps the modified flag: a save that failed attaches again and must leave the
    // catalogue modified.
    HRESULT Attach(const std::weak_ptr<CVQCatalog>& catalog) override;
    HRESULT Detach() override;
    HRESULT Compact() override { return S_OK; }
    void Flush() override { m_modified = false; } // the storage writes through
    bool IsModified() override { return m_modified; }
    void ClearModified() override { m_modified = false; }
    void DumpStatistics(const CatStatWriter&) override {}
    HRESULT OpenStorage(const std::wstring& name, std::shared_ptr<CVQStorageI>& storage) override;

    void MarkModified() { m_modified = true; }

private:
    std::weak_ptr<CVQCatalog> m_catalog;
    bool m_modified = false;
    std::shared_ptr<CDSAppStgImpl> m_dataSource;
    bool m_attached = false;
};
