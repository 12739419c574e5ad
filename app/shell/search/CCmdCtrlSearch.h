#pragma once
// The command controller of the quick-search box on the main window's toolbar and of the
// search form: keeps the text typed into the box (its change notification 0x300), runs the
// quick search (767, and the box's execute notification 100) as a query-text search when the
// search model's type is 3, else as a terms search over the model's term properties (none:
// warning 7171, nothing searched), runs the form search (801), toggles the reuse of the
// results view (768) and puts the focus into the box (808).
//
// The searches need the results view (and 801 the form view) of their environment; while
// one is missing their commands are disabled, and so is the options button (774) while the
// options popup is. Errors end a command quietly (logged); a failed search is shown by the
// search command. GUI thread only.

#include "app/shell/search/VQSearchUI.h"
#include "uifw/mvc/CController.h"

#include <functional>
#include <string>

class CVQAppModelCatSearchImpl;
class QLineEdit;

namespace QBUI {

class CCmdCtrlSearch : public RKMVC::CController {
public:
    static constexpr UINT kCmdQuickSearch = 767;
    static constexpr UINT kCmdReuseResultView = 768;
    static constexpr UINT kCmdQuickSearchOptions = 774;
    static constexpr UINT kCtlQuickSearch = 775;
    static constexpr UINT kCmdSearchForm = 801;
    static constexpr UINT kCmdFocusQuickSearch = 808;
    // The box's notifications: its text changed; the user asked to search (Enter).
    static constexpr int kNotifyChanged = 0x300;
    static constexpr int kNotifyExecute = 100;
    // The search type of a query-text search.
    static constexpr DWORD kTypeQueryText = 3;
    static constexpr UINT kNoTermPropertiesText = 7171;

    // quickSearchBox: the box of the main window's toolbar (null while it has none);
    // showOptions: the quick-search options popup (empty until it exists).
    CCmdCtrlSearch(SSearchUIEnv env, std::function<QLineEdit*()> quickSearchBox, std::function<void()> showOptions = {});
    ~CCmdCtrlSearch() override;

    RKMVC::CControllerPtr Clone() override { return nullptr; }

    const std::wstring& GetQuickSearchText() const { return m_text; }
    // The seams of the results and form views (see SSearchUIEnv), once those views exist.
    void SetSearchViews(decltype(SSearchUIEnv::resultsOf) resultsOf, decltype(SSearchUIEnv::formOf) formOf);
    // The seams as they stand, so that one library can set its own and keep the other's.
    const SSearchUIEnv& GetSearchViews() const { return m_env; }
    // The quick-search options popup (774), once it exists.
    void SetShowOptions(std::function<void()> showOptions) { m_showOptions = std::move(showOptions); }

private:
    void AddHandlers();
    void OnUpdateQuickSearch(CCmdUI& cmdUI);
    void RunQuickSearch();
    void RunFormSearch();
    void ToggleReuseResultView();
    void OnQuickSearchChanged();
    void FocusQuickSearch();

    SSearchUIEnv m_env;
    std::function<QLineEdit*()> m_quickSearchBox;
    std::function<void()> m_showOptions;
    std::wstring m_text;
};

// The text without the blanks at both ends (a search text of blanks is none).
std::wstring TrimSearchText(const std::wstring& text);

// The catalogue-search model of the application's model list; the internal error without it.
std::shared_ptr<CVQAppModelCatSearchImpl> GetCatSearchModel();

} // namespace QBUI
