#pragma once
// The search form (view kind 14): the common, media and start pages stacked in a task panel
// (the media group starts folded; the others have no caption and stay open). Start is enabled
// only while the view is bound to a catalogue and some page holds a criterion. Starting posts
// the form search (801) to the main window, which reads the pages through the form interface.
// Return in any field starts the search; Escape hides the pane while it is auto-hidden.

#include "dialogs/search/CVQDlgISSearchPages.h"
#include "uifw/views/CAppViewFactoryI.h"
#include "views/list/base/CVQAppViewBaseImpl.h"

#include <array>
#include <functional>
#include <memory>

namespace RKUIMFC {
class CAppViewManager;
}
namespace XTPExt {
class CTaskPanel;
}

namespace QBUI {

class CAppThemeInfoBase;

// What the form uses of the program besides what the pages use. MakeAppSearchFormEnv gives
// the running application's.
struct SSearchFormEnv {
    SSearchPagesEnv pages;
    std::weak_ptr<RKUIMFC::CAppViewManager> manager;
    // Posts the form search to the main window (queued).
    std::function<void()> postSearch;
    // Gives the focus to the main window once the pane is hidden.
    std::function<void()> focusMainWindow;
    std::function<CAppThemeInfoBase*()> theme;
};
SSearchFormEnv MakeAppSearchFormEnv();

class CAppViewSearchFormImpl : public CVQAppViewBaseImpl, public CSearchFormViewI, public CSearchFormHostI {
public:
    static constexpr int kIconId = 151;
    static constexpr int kMusicCaption = 756;
    static constexpr UINT kCmdSearchForm = 801;

    CAppViewSearchFormImpl(int viewId, SSearchFormEnv env);
    ~CAppViewSearchFormImpl() override;

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;

    HRESULT Initialise(const std::shared_ptr<CVQCatalog>&) override;
    void Release() override;

    SSearchFormFields GetFields() const override;

    void UpdateStartButton() override;
    void StartSearch() override;
    void ClearAll() override;
    bool HasAnyCriteria();
    // Hides the pane when it lies in the dock container's auto-hide panel.
    void OnEscape();
    void ApplyTheme();

    CVQDlgISSearchCmn& GetCommonPage() const { return *m_common; }
    CVQDlgISSearchMusic& GetMusicPage() const { return *m_music; }
    CVQDlgISSearchStart& GetStartPage() const { return *m_start; }
    XTPExt::CTaskPanel* GetTaskPanel() const { return m_panel; }

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;

private:
    SSearchFormEnv m_env;
    XTPExt::CTaskPanel* m_panel = nullptr;
    CVQDlgISSearchCmn* m_common = nullptr;
    CVQDlgISSearchMusic* m_music = nullptr;
    CVQDlgISSearchStart* m_start = nullptr;
    std::array<CSearchFormPaneI*, 3> m_panes{};
    bool m_active = false;
};

// Makes a new form on every call, its window a child of the container's.
class CAppViewFactorySearchFormImpl : public RKUIMFC::CAppViewFactoryI {
public:
    // env: asked for each new view (the running application's by default).
    explicit CAppViewFactorySearchFormImpl(std::function<SSearchFormEnv()> env = MakeAppSearchFormEnv)
        : m_env(std::move(env))
    {
    }
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;

private:
    std::function<SSearchFormEnv()> m_env;
};

} // namespace QBUI
