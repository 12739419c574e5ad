#pragma once
// The bookmark-folders module over its data source; deleting items of its own catalogue
// removes their links from every folder.

#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/bookmarks/CDataSourceI.h"
#include "catalog/module/CCatModuleBase.h"
#include "model/events/ItemModelEvents.h"

namespace VQBkmFolders {

class CCatModuleImpl : public CCatModuleI,
                       public CCatModuleBase<CCatModuleImpl, CISDeletedEvt> {
public:
    explicit CCatModuleImpl(std::shared_ptr<CDataSourceI> dataSource);
    ~CCatModuleImpl() override;
    CCatModuleImpl(const CCatModuleImpl&) = delete;
    CCatModuleImpl& operator=(const CCatModuleImpl&) = delete;

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override { AnswerModuleInfo(info); }
    HRESULT Attach(const std::weak_ptr<CVQCatalog>& catalog) override;
    HRESULT Detach() override;
    HRESULT Compact() override { return S_OK; }
    // The links are written as they change.
    void Flush() override { m_modified = false; }
    bool IsModified() override { return m_modified; }
    void ClearModified() override { m_modified = false; }
    void DumpStatistics(const CatStatWriter&) override {}

    HRESULT GetRootFolder(CVQISPtr& root) override;
    HRESULT GetFolderItems(ULONGLONG folderId, std::vector<ULONGLONG>& ids) override;
    HRESULT AddItems(ULONGLONG folderId, const std::vector<ULONGLONG>& ids) override;
    HRESULT RemoveItems(ULONGLONG folderId, const std::vector<ULONGLONG>& ids) override;

    // Always true.
    bool OnEvent(const CISDeletedEvt& event, CVQCmdCallbackI* callback) override;

private:
    // The checks both changes make before the data source changes the links.
    HRESULT ChangeLinks(ULONGLONG folderId, const std::vector<ULONGLONG>& ids,
                        HRESULT (CDataSourceI::*change)(ULONGLONG, const std::vector<ULONGLONG>&));

    std::shared_ptr<CDataSourceI> m_dataSource;
    std::weak_ptr<CVQCatalog> m_catalog;
    std::weak_ptr<CVQCatModuleISI> m_items;
    bool m_modified = false;
};

} // namespace VQBkmFolders
