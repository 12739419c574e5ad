/*
 * Reads the search form once and turns it into a generic query, which the base then runs.
 * BuildQuery needs no view or environment: it adds a term for each non-empty text and then sets
 * how terms and fields are joined. Run adds the lookup of the form and passes the result to
 * RunQuery.
 */
#include "app/shell/search/CVQUICmdSearchForm.h"

#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/search/VQSearchQueries.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "fulltext/query/CQueryGenImpl.h"
#include "uifw/views/CAppViewManager.h"

namespace QBUI {

namespace {

constexpr std::int32_t kAnyTerm = 1;
// Matched by position with SSearchFormFields::common, as kMediaFields is with media; a change of
// order or length here must be made there too.
constexpr const wchar_t* kCommonFields[] = {kNameField, L"SDADesc", L"IS_DOCUMENT_BODY", L"IS_NOTE_BODY",
                                            L"IS_PREVIEW_BODY"};
constexpr const wchar_t* kMediaFields[] = {L"MpTitle", L"MpArt", L"MpAlb", L"MpYr", L"MpCmt", L"MpGnr"};
constexpr const wchar_t* kCategoryField = L"IS_CTG";

// Ids 12 and 7 give "12 7". No ids give an empty text, which BuildQuery leaves out, so an empty
// choice puts no condition on the categories.
std::wstring JoinIds(const std::vector<ULONGLONG>& ids)
{
    std::wstring joined;
    for (ULONGLONG id : ids) {
        if (!joined.empty())
            joined += L' ';
        joined += std::to_wstring(id);
    }
    return joined;
}

} // namespace

RKGenSearch::CQueryPtr CVQUICmdSearchForm::BuildQuery(const SSearchFormFields& fields, DWORD fieldKind, DWORD termKind)
{
    auto query = std::make_shared<RKGenSearch::CQueryGenImpl>();
    const auto termOp = static_cast<std::int32_t>(termKind);
    auto add = [&](const wchar_t* field, const std::wstring& text, std::int32_t op) {
        if (!text.empty())
            query->AddTerm({field, text, op});
    };
    for (std::size_t i = 0; i < fields.common.size(); ++i)
        add(kCommonFields[i], fields.common[i], i == 0 ? kAnyTerm : termOp);
    add(kCategoryField, JoinIds(fields.categories), kAnyTerm);
    for (std::size_t i = 0; i < fields.media.size(); ++i)
        add(kMediaFields[i], fields.media[i], termOp);
    query->SetParam(RKGenSearch::QPARAM_KIND, kSearchKindForm);
    query->SetParam(RKGenSearch::QPARAM_DEFAULT_OP, termOp);
    query->SetParam(RKGenSearch::QPARAM_COMBINE, static_cast<std::int32_t>(fieldKind));
    return query;
}

HRESULT CVQUICmdSearchForm::Run(DWORD fieldKind, DWORD termKind)
{
    // Declared outside the try because the handler below is only for finding and reading the form;
    // RunQuery reports its own failures.
    SSearchFormFields fields;
    try {
        VQVerify(static_cast<bool>(Env().formOf));
        VQVerifyNotNull(Env().engine.get());
        auto manager = Env().engine->GetViewManager();
        VQVerifyNotNull(manager.get());
        std::size_t index = 0;
        VQVerify(manager->FindViewIndex(kFormViewId, index));
        CSearchFormViewPtr form = Env().formOf(manager->GetViewAt(index));
        VQVerifyNotNull(form.get());
        fields = form->GetFields();
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQUICmdSearchForm::Run", error);
        return FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    }
    return RunQuery(BuildQuery(fields, fieldKind, termKind));
}

} // namespace QBUI
