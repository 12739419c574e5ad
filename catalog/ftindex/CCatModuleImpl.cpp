/*
 * Feeds the text of scanned documents to the search engine and takes it out again when items go.
 * Attach opens the index through m_link; the other calls address it in SearchEngine() by
 * kNoCatalog and the file-contents kind. Documents come in through IndexScannedFile and leave
 * through ClearISData or, for announced deletions, OnEvent. CheckModule and Repair rest on the
 * same CheckIndex test, and a repair uses the same open info as Attach.
 */
#include "catalog/ftindex/CCatModuleImpl.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/catalog/CatalogSearchEngine.h"
#include "catalog/module/CatalogGuids.h"
#include "fulltext/engine/CDocReaderI.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ScanItemName.h"

namespace VQISFTIndex {

namespace {

const wchar_t kContentsIndexDamaged[] = L"The index of the documents' contents is damaged: the repair empties it, "
                                        L"and the documents must be scanned again to be found by their contents.";

} // namespace

CCatModuleImpl::CCatModuleImpl(std::shared_ptr<CDataSourceImpl> index)
    : CCatModuleBase(GUID_CM_ISFTIndex, kModuleVersion), m_index(std::move(index)), m_link(RKIdx::IDX_KIND_FILE_CONTENTS)
{
    VQVerifyNotNull(m_index);
    // Joined last: a constructor that throws runs no destructor, so LeaveEvents would not undo an
    // earlier join.
    JoinEvents();
}

CCatModuleImpl::~CCatModuleImpl()
{
    // Events go first, because OnEvent uses the link that is closed next.
    LeaveEvents();
    m_link.CloseQuietly();
}

bool CCatModuleImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    return AnswerInterface<CCatModuleI>(iid, {IID_VQISFTIndexCatModuleI}, out);
}

RKIdx::SIndexOpenInfo CCatModuleImpl::MakeOpenInfo() const
{
    RKIdx::SIndexOpenInfo info;
    // Asked for on each call and not kept, since the data source holds the storage only while
    // attached.
    info.storage = m_index->GetStorage();
    VQVerifyNotNull(info.storage);
    info.converter = std::make_shared<RKIdx::CCLSearchResFieldsConvISImpl>();
    info.kind = RKIdx::IDX_KIND_FILE_CONTENTS;
    return info;
}

HRESULT CCatModuleImpl::Attach(const std::weak_ptr<CVQCatalog>& catalog)
{
    return m_link.Open(catalog, [this] { return MakeOpenInfo(); });
}

HRESULT CCatModuleImpl::Detach()
{
    m_link.Close();
    return S_OK;
}

HRESULT CCatModuleImpl::Compact() { return m_link.Optimize(); }

void CCatModuleImpl::Flush() { m_link.Flush(); }

HRESULT CCatModuleImpl::IndexScannedFile(const CScanItemSourceI& source)
{
    // The top bit of this code is set, so SUCCEEDED is false for it. It stays the answer when no
    // factory takes the item.
    HRESULT result = VQ_S_FTINDEX_NO_DOCUMENT;
    try {
        std::wstring name;
        if (!source.GetItem() || source.IsContainer() || FAILED(GetScanItemFileName(source, name)))
            return result;
        auto& pool = GetDocReaderFactPool();
        bool pathFound = false;
        for (std::size_t i = 0; i < pool.GetCount(); ++i) {
            const CDocReaderFactoryPtr factory = pool.GetAt(i);
            if (!factory || !factory->Accepts(source.GetItem(), name))
                continue;
            // The full path (found through the catalogue for an archive's member) only for
            // an item that some factory takes.
            std::wstring path;
            // Runs until it first succeeds. A failure can only come before any factory was tried,
            // so the result returned here is still the no-document code.
            if (!pathFound && FAILED(source.GetFullPath(path)))
                return result;
            pathFound = true;
            std::shared_ptr<RKIdx::CDocReaderI> reader;
            const HRESULT created = factory->CreateReader(source, reader);
            // Skipping before result is set keeps an earlier failure: if the first factory fails
            // and the second does not take the file, the first one's code is returned.
            if (created == VQ_E_DOC_NOT_TAKEN)
                continue; // no failure: the file is no document of that factory's types
            result = created;
            // A reader that is missing or has no fields adds nothing, yet counts as success and
            // ends the search. A failed AddDocument lets the next factory try.
            if (SUCCEEDED(result) && reader && reader->GetFieldCount() > 0)
                result = SearchEngine().AddDocument(kNoCatalog, RKIdx::IDX_KIND_FILE_CONTENTS, reader);
            if (SUCCEEDED(result))
                break;
        }
        return result;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CCatModuleImpl::CheckModule(SRepairProblem& problem)
{
    // S_OK here means that a problem was found and filled in, S_FALSE that there is none. Any
    // failure of the check counts as damage.
    if (SUCCEEDED(SearchEngine().CheckIndex(kNoCatalog, RKIdx::IDX_KIND_FILE_CONTENTS)))
        return S_FALSE;
    problem.module = GUID_CM_ISFTIndex;
    problem.text = kContentsIndexDamaged;
    return S_OK;
}

CVQCatModuleFileCheckI::FileCheck CCatModuleImpl::PrepareFileCheck()
{
    return m_link.PrepareFileCheck(GUID_DS_ISFTIndex, GUID_CM_ISFTIndex, kContentsIndexDamaged);
}

HRESULT CCatModuleImpl::Repair(const std::shared_ptr<CVQCatalog>&, const CVQUICntxPtr&)
{
    // Tested again so that an index that passes is never emptied, even if Repair is called without
    // CheckModule.
    if (SUCCEEDED(SearchEngine().CheckIndex(kNoCatalog, RKIdx::IDX_KIND_FILE_CONTENTS)))
        return S_OK;
    // The contents came from the files on their media, which are not at hand: the index
    // starts again empty.
    try {
        return SearchEngine().RecreateIndex(kNoCatalog, MakeOpenInfo());
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CCatModuleImpl::GetRepairStepCount(const std::shared_ptr<CVQCatalog>&, DWORD& count)
{
    count = 0;
    return S_OK;
}

HRESULT CCatModuleImpl::ClearISData(ULONGLONG itemId)
{
    const HRESULT hr = SearchEngine().DeleteISDocument(kNoCatalog, RKIdx::IDX_KIND_FILE_CONTENTS, itemId);
    // An item that was never indexed is thus no failure to callers that test with SUCCEEDED.
    return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ? S_FALSE : hr;
}

bool CCatModuleImpl::OnEvent(const CISDeletedEvt& event, CVQCmdCallbackI*)
{
    if (!m_link.Concerns(event))
        return true;
    // Each result is dropped, so an id without a document does not keep the following ones from
    // being deleted.
    for (ULONGLONG id : event.ids)
        SearchEngine().DeleteISDocument(kNoCatalog, RKIdx::IDX_KIND_FILE_CONTENTS, id);
    return true;
}

} // namespace VQISFTIndex
