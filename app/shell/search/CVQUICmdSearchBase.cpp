/*
 * Runs a query in three stages: on the GUI thread it finds the catalogue and a results view, on a
 * worker SearchCatalogItems fills a list of ids, and back on the GUI thread Run turns the ids into
 * keys and shows them. The worker reports by HRESULT and by the global last error, since it turns
 * its exceptions into codes. Run throws on failure, and RunQuery makes a code of that, with a
 * message box only when the search itself failed.
 */
#include "app/shell/search/CVQUICmdSearchBase.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatSearchImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/module/CVQCatModuleISSearchI.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CUICntxWaitGuard.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/wait/CDlgLongOpWait.h"

namespace QBUI {

namespace {

constexpr UINT kFailedText = 7170;

// A failure of the search itself, as opposed to a missing part of the program.
class CSearchFailed : public CVQError {
public:
    using CVQError::CVQError;
};

} // namespace

CVQUICmdSearchBase::CVQUICmdSearchBase(SSearchUIEnv env) : m_env(std::move(env)) {}

CVQUICmdSearchBase::~CVQUICmdSearchBase() = default;

// The null goes on to the module's Search unchanged. The form search keeps this default, while the
// two text searches override it.
RKIdx::CQueryTermModifierPtr CVQUICmdSearchBase::GetTermModifier(const CVQCatalog&) const
{
    return nullptr;
}

HRESULT CVQUICmdSearchBase::RunQuery(const RKGenSearch::CQueryPtr& query)
{
    try {
        Run(query);
        return S_OK;
    } catch (const CSearchFailed& error) {
        // CSearchFailed is a CVQError, so its handler must stand first; below the other one it
        // would never be reached and the user would see no message.
        CRKLog::Instance().LogVQError(L"CVQUICmdSearchBase::RunQuery", error);
        std::wstring text = error.GetDescription();
        if (text.empty())
            LoadResString(kFailedText, text);
        ShowAppWarning(text);
        return error.GetCode();
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQUICmdSearchBase::RunQuery", error);
        // An error may carry a code that is no failure, such as S_OK; E_FAIL then keeps the caller
        // from taking the run for a success.
        return FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    }
}

CSearchResultsViewPtr CVQUICmdSearchBase::GetResultsView()
{
    VQVerifyNotNull(m_env.engine.get());
    auto manager = m_env.engine->GetViewManager();
    VQVerifyNotNull(manager.get());
    VQVerify(static_cast<bool>(m_env.resultsOf));
    auto searchModel = FindAppModel<CVQAppModelCatSearchImpl>();
    VQVerifyNotNull(searchModel.get());
    RKUIMFC::CAppViewPtr view;
    // Without reuse the lookup is skipped, so view stays null and a new view is created, just as
    // when the lookup finds none.
    if (searchModel->GetReuseResultView())
        view = FindAppViewByKind(*manager, kAppViewISSearchRes);
    if (!view)
        view = CreateAppView(*manager, kAppViewISSearchRes, 0);
    ActivateAppView(*manager, view, true);
    CSearchResultsViewPtr results = m_env.resultsOf(view);
    VQVerifyNotNull(results.get());
    m_resultsView = view;
    return results;
}

void CVQUICmdSearchBase::Run(const RKGenSearch::CQueryPtr& query)
{
    VQVerifyNotNull(query.get());
    auto catalogModel = FindAppModel<CVQAppModelCatalogImpl>();
    VQVerifyNotNull(catalogModel.get());
    const std::shared_ptr<CVQCatalog> catalog = catalogModel->GetCatalog();
    VQVerifyNotNull(catalog.get());
    // Asked for before the search, so a missing view ends the run without starting the worker.
    const CSearchResultsViewPtr results = GetResultsView();

    if (m_limit != kNoLimit)
        query->SetParam(RKGenSearch::QPARAM_MAX_HITS, m_limit);
    const RKIdx::CQueryTermModifierPtr modifier = GetTermModifier(*catalog);
    // The worker writes only the ids; they are read after the wait dialog saw it end.
    std::vector<std::uint64_t> ids;
    const HRESULT hr = RunWithWaitDialog(
        LoadResStringOrThrow(kWaitText), [&] { return SearchCatalogItems(catalog, query, modifier, ids); },
        m_env.owner);
    if (FAILED(hr)) {
        // The last error tells more only when it is this failure's, not an older one's.
        const CVQError last = CVQErrorGlobal::Snapshot();
        // For example, hr is E_OUTOFMEMORY while the stored error is an older E_FAIL: the codes
        // differ, the text stays empty and RunQuery falls back to string 7170.
        throw CSearchFailed(hr, last.GetCode() == hr ? last.GetDescription() : std::wstring());
    }

    CUICntxWaitGuard wait(m_env.engine->GetContextWindow());
    SISKeyArray keys;
    VQVerify(GetISRefArray(ids, keys));
    results->ShowResults(keys);
    // The wait dialog gave the focus back to where it was when it opened.
    ActivateAppView(*m_env.engine->GetViewManager(), m_resultsView, true);
}

HRESULT SearchCatalogItems(const std::shared_ptr<CVQCatalog>& catalog, const RKGenSearch::CQueryPtr& query,
                           const RKIdx::CQueryTermModifierPtr& modifier, std::vector<std::uint64_t>& ids)
{
    try {
        CVQCatModulePtr module;
        VQVerify(catalog->GetModule(GUID_CM_ISAttrSrch, &module));
        auto search = VQQueryInterface<CVQCatModuleISSearchI>(module, IID_CVQCatModuleISSearchI);
        VQVerifyNotNull(search.get());
        return search->Search(query, modifier, ids);
    } catch (const CVQError& error) {
        // The HRESULT carries only the code; Run fetches the description through Snapshot after
        // the worker has ended.
        CVQErrorGlobal::Store(error);
        return FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

} // namespace QBUI
