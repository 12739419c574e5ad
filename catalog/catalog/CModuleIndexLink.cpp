/*
 * Ties one module's index in the shared search engine to the items module of the catalogue it was
 * opened for. The engine is addressed by index kind, with kNoCatalog in place of a catalogue. A
 * successful Open sets the open flag and the weak items pointer, which Flush, Concerns and Close
 * then go by. PrepareFileCheck hands out a function that works on a worker's own connection,
 * through OpenStoredModuleIndex, and shares no state with this object.
 */
#include "catalog/catalog/CModuleIndexLink.h"

#include "catalog/catalog/CatalogSearchEngine.h"
#include "catalog/catalog/SearchIndexFlush.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "catalog/workspace/CSSLayout12Impl.h"
#include "core/errors/VQError.h"
#include "database/tablestorage/CStorageImpl.h"
#include "fulltext/errors/IdxCodes.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "model/searchconv/CCLSearchResFieldsConvCompImpl.h"
#include "model/searchconv/CCLSearchResFieldsConvSimpImpl.h"

HRESULT CModuleIndexLink::Open(const std::weak_ptr<CVQCatalog>& catalog,
                               const std::function<RKIdx::SIndexOpenInfo()>& makeInfo)
{
    // Filled through a local, so a failed open leaves m_items and m_open as they were.
    CVQCatModuleISPtr items;
    const HRESULT hr = OpenModuleIndex(catalog, makeInfo, items);
    if (SUCCEEDED(hr)) {
        m_items = items;
        m_open = true;
    }
    return hr;
}

void CModuleIndexLink::Close()
{
    // A repeated Close does not reach the engine. The flag falls only after CloseIndex returns, so
    // if that throws, the link still counts as open.
    if (m_open)
        CVQSearchEngine::Instance().CloseIndex(kNoCatalog, m_kind);
    m_open = false;
    m_items.reset();
}

void CModuleIndexLink::CloseQuietly() noexcept
{
    try {
        Close();
    } catch (...) {
        // Nothing is left to close.
    }
}

HRESULT CModuleIndexLink::Optimize() { return CVQSearchEngine::Instance().OptimizeIndex(kNoCatalog, m_kind); }

void CModuleIndexLink::Flush()
{
    if (m_open)
        ThrowIfFailed(CVQSearchEngine::Instance().FlushIndexes());
}

bool CModuleIndexLink::Concerns(const CISDeletedEvt& event) const
{
    // The null test on event.module matters: once the items module is gone, lock() gives null, and
    // an event without a module would otherwise compare equal.
    return m_open && !event.takenBack && event.module && event.module == m_items.lock();
}

RKIdx::SIndexOpenInfo CModuleIndexLink::MakeRowIdOpenInfo(const std::shared_ptr<CVQStorageI>& storage,
                                                         const wchar_t* idField, std::int32_t idTermKind) const
{
    // Two converters are joined because a hit has to give both the item and the module's own row
    // id, the latter as VT_UI8.
    auto simple = std::make_shared<RKIdx::CCLSearchResFieldsConvSimpImpl>();
    simple->AddField(idField, idTermKind, VT_UI8);
    auto converter = std::make_shared<RKIdx::CCLSearchResFieldsConvCompImpl>();
    converter->AddConverter(std::make_shared<RKIdx::CCLSearchResFieldsConvISImpl>());
    converter->AddConverter(simple);
    RKIdx::SIndexOpenInfo info;
    info.storage = storage;
    VQVerifyNotNull(info.storage);
    info.converter = converter;
    info.kind = m_kind;
    return info;
}

CVQCatModuleFileCheckI::FileCheck CModuleIndexLink::PrepareFileCheck(const GUID& dataSource, const GUID& module,
                                                                     std::wstring problemText) const
{
    if (!m_open || !CVQSearchEngine::Instance().IsIndexTrusted(kNoCatalog, m_kind))
        return nullptr;
    // Names are made now and captured by value, without "this", so the function can still run
    // after the link is closed or destroyed.
    const std::wstring storageName = CSSLayout12Impl::MakeStorageName(dataSource);
    const std::wstring sumsName = SearchIndexSumsName(m_kind);
    return [storageName, sumsName, module, problemText = std::move(problemText),
            kind = m_kind](const RKDB::CConnectionPtr& connection, const std::atomic<bool>& stop,
                           SRepairProblem& problem) -> HRESULT {
        problem.module = module;
        problem.text.clear();
        try {
            RKIdx::SIndexOpenInfo info;
            // An index that was never saved is no problem of the file, hence S_FALSE.
            if (OpenStoredModuleIndex(connection, storageName, sumsName, info) == S_FALSE)
                return S_FALSE;
            info.kind = kind;
            const HRESULT hr = CVQSearchEngine::CheckStoredIndexFiles(info, &stop);
            // S_OK means a problem was found, S_FALSE that there is none. CVQCatalog's worker
            // counts every answer but S_FALSE as a finding, a failure code included, and the
            // module's CheckModule then confirms it.
            if (hr == RKIdx::IDX_E_DAMAGED) {
                problem.text = problemText;
                return S_OK;
            }
            // Whatever else the worker cannot read is for CheckModule to judge.
            return SUCCEEDED(hr) ? S_FALSE : hr;
        } catch (const CVQError& e) {
            return CVQErrorGlobal::Store(e);
        }
    };
}

HRESULT OpenStoredModuleIndex(const RKDB::CConnectionPtr& connection, const std::wstring& storageName,
                              const std::wstring& sumsName, RKIdx::SIndexOpenInfo& info)
{
    ThrowIfFailed(RKDB::OpenTableStorage(connection, kTblCMStorage, true, info.sumsStorage));
    const HRESULT opened = info.sumsStorage->CreateStorage(storageName, VQSTG_OPEN_EXISTING, info.storage);
    // Picked out before ThrowIfFailed, which would turn a missing index into an error. By then
    // info.sumsStorage is set but sumsName is not, so info is complete only on S_OK.
    if (opened == VQ_E_STG_ELEMENT_NOT_FOUND)
        return S_FALSE;
    ThrowIfFailed(opened);
    info.sumsName = sumsName;
    return S_OK;
}
