/*
 * Connects the search commands and the notifications of the quick-search box to their handlers,
 * and passes the text and the model's settings on to the search commands. Typed text reaches
 * m_text through the change notification, and RunQuickSearch reads it from there, not from the
 * box. The search type, limit and kinds are read from the model at each run, so a changed setting
 * counts from the next search.
 */
#include "app/shell/search/CCmdCtrlSearch.h"

#include "app/models/CVQAppModelCatSearchImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/search/CVQUICmdSearchForm.h"
#include "app/shell/search/CVQUICmdSearchQueryString.h"
#include "app/shell/search/CVQUICmdSearchTerms.h"
#include "app/shell/common/VQGuardedCommand.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

#include <QLineEdit>

namespace QBUI {

namespace {

constexpr UINT kAppTitle = 101;

// The model's limit: its 32 bits as they are, so that 0xFFFFFFFF stays "no limit".
std::int32_t LimitOf(const CVQAppModelCatSearchImpl& model)
{
    // 0xFFFFFFFF comes out as -1, while a limit such as 500 keeps its value.
    return static_cast<std::int32_t>(model.GetSearchLimit());
}

} // namespace

std::wstring TrimSearchText(const std::wstring& text)
{
    constexpr const wchar_t* kBlanks = L" \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    // With this case settled, at least one character is not blank, so find_last_not_of below
    // cannot return npos.
    if (first == std::wstring::npos)
        return {};
    // For two blanks, "ab c" and one more blank, first is 2 and the last position is 5, so 5 - 2 +
    // 1 = 4 characters are taken; the blank inside stays.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::shared_ptr<CVQAppModelCatSearchImpl> GetCatSearchModel()
{
    auto model = FindAppModel<CVQAppModelCatSearchImpl>();
    VQVerifyNotNull(model.get());
    return model;
}

CCmdCtrlSearch::CCmdCtrlSearch(SSearchUIEnv env, std::function<QLineEdit*()> quickSearchBox,
                               std::function<void()> showOptions)
    : m_env(std::move(env)), m_quickSearchBox(std::move(quickSearchBox)), m_showOptions(std::move(showOptions))
{
    AddHandlers();
}

CCmdCtrlSearch::~CCmdCtrlSearch() = default;

void CCmdCtrlSearch::SetSearchViews(decltype(SSearchUIEnv::resultsOf) resultsOf, decltype(SSearchUIEnv::formOf) formOf)
{
    // The handlers look at m_env at each call, so views set here take effect at the next command
    // update without registering anything again.
    m_env.resultsOf = std::move(resultsOf);
    m_env.formOf = std::move(formOf);
}

void CCmdCtrlSearch::AddHandlers()
{
    // The handlers hold a plain pointer to this controller, so they must not be called after it is
    // gone.
    CMsgMap& map = GetMsgMap();
    map.AddCommand(kCmdQuickSearch, [this] { GuardedCommand(L"CCmdCtrlSearch::OnQuickSearch", [this] { RunQuickSearch(); }); });
    map.AddUpdate(kCmdQuickSearch, [this](CCmdUI& cmdUI) { OnUpdateQuickSearch(cmdUI); });
    map.AddCommand(kCmdReuseResultView,
                   [this] { GuardedCommand(L"CCmdCtrlSearch::OnReuseResultView", [this] { ToggleReuseResultView(); }); });
    map.AddUpdate(kCmdReuseResultView, [](CCmdUI& cmdUI) {
        // Enabled outside the guarded part: if the model is missing, only the check mark is left
        // unset and the command stays available.
        cmdUI.Enable(true);
        GuardedCommand(L"CCmdCtrlSearch::OnUpdateReuseResultView",
                          [&cmdUI] { cmdUI.SetCheck(GetCatSearchModel()->GetReuseResultView() ? 1 : 0); });
    });
    map.AddCommand(kCmdQuickSearchOptions, [this] {
        // Tested here as well as in the update handler, because calling an empty std::function
        // throws.
        if (m_showOptions)
            m_showOptions();
    });
    map.AddUpdate(kCmdQuickSearchOptions, [this](CCmdUI& cmdUI) { cmdUI.Enable(static_cast<bool>(m_showOptions)); });
    map.AddUpdate(kCtlQuickSearch, [](CCmdUI& cmdUI) { cmdUI.Enable(true); });
    map.AddNotify(kCtlQuickSearch, kNotifyChanged, [this] {
        GuardedCommandAny(L"CCmdCtrlSearch::OnQuickSearchChanged", [this] { OnQuickSearchChanged(); });
    });
    map.AddNotify(kCtlQuickSearch, kNotifyExecute, [this] {
        GuardedCommand(L"CCmdCtrlSearch::OnQuickSearchExecute", [this] { RunQuickSearch(); });
    });
    map.AddCommand(kCmdSearchForm, [this] { GuardedCommand(L"CCmdCtrlSearch::OnSearchForm", [this] { RunFormSearch(); }); });
    map.AddUpdate(kCmdSearchForm, [this](CCmdUI& cmdUI) { cmdUI.Enable(m_env.resultsOf && m_env.formOf); });
    map.AddCommand(kCmdFocusQuickSearch, [this] {
        GuardedCommandAny(L"CCmdCtrlSearch::OnFocusQuickSearch", [this] { FocusQuickSearch(); });
    });
}

void CCmdCtrlSearch::OnUpdateQuickSearch(CCmdUI& cmdUI)
{
    // The trimmed text is written back to m_text but not to the box, so the user's typing is not
    // disturbed; the next change notification replaces it with the full text.
    m_text = TrimSearchText(m_text);
    cmdUI.Enable(!m_text.empty() && m_env.resultsOf);
}

void CCmdCtrlSearch::RunQuickSearch()
{
    // Nothing to look for, or nowhere to show it.
    const std::wstring text = TrimSearchText(m_text);
    // The box is enabled even without text, so its execute notification can arrive while command
    // 767 is disabled. The conditions of OnUpdateQuickSearch are therefore tested again.
    if (text.empty() || !m_env.resultsOf)
        return;
    auto model = GetCatSearchModel();
    // A query-text search returns before the term properties are read, so it runs even when none
    // are set.
    if (model->GetSearchType() == kTypeQueryText) {
        CVQUICmdSearchQueryString search(m_env);
        search.SetLimit(LimitOf(*model));
        search.Run(text);
        return;
    }
    // Trimmed first, so that properties made of blanks alone count as none and lead to the
    // warning.
    const std::wstring fields = TrimSearchText(model->GetTermProperties());
    if (fields.empty()) {
        ShowTaskMessageBox(m_env.owner, LoadResStringOrThrow(kNoTermPropertiesText), std::wstring(),
                           LoadStringFromCommonRC(kAppTitle), TASKBOX_OK, QBUI::kIconExclamation);
        return;
    }
    CVQUICmdSearchTerms search(m_env);
    search.SetLimit(LimitOf(*model));
    search.Run(text, fields, model->GetTermSearchKind());
}

void CCmdCtrlSearch::RunFormSearch()
{
    // The text of the quick-search box plays no part here; only the limit and the two search kinds
    // come from the model.
    auto model = GetCatSearchModel();
    CVQUICmdSearchForm search(m_env);
    search.SetLimit(LimitOf(*model));
    search.Run(model->GetFieldSearchKind(), model->GetTermSearchKind());
}

void CCmdCtrlSearch::ToggleReuseResultView()
{
    auto model = GetCatSearchModel();
    // The model holds the only copy of this state, and the update handler reads the check mark
    // back from it.
    model->SetReuseResultView(!model->GetReuseResultView());
}

void CCmdCtrlSearch::OnQuickSearchChanged()
{
    // The box is asked for at each call because the toolbar may not have one yet; a missing
    // callback and a null box both stop at the check.
    QLineEdit* box = m_quickSearchBox ? m_quickSearchBox() : nullptr;
    VQVerifyNotNull(box);
    // Kept as typed, blanks included; trimming is left to the update handler and RunQuickSearch.
    m_text = box->text().toStdWString();
}

void CCmdCtrlSearch::FocusQuickSearch()
{
    QLineEdit* box = m_quickSearchBox ? m_quickSearchBox() : nullptr;
    VQVerifyNotNull(box);
    box->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, the next character typed replaces it.
    box->selectAll();
}

} // namespace QBUI
