#pragma once
// The dock container (id 2, states 0 to 2): every docked view is one dock widget of the main
// window, named "pane" plus the view id, titled with the view's title. New panes are 250 by
// 250 at the given side, beside a neighbour pane when one is given; a state asked for before
// the pane exists is applied when the view's widget is attached. The user closing a pane
// removes the view through the manager, a pane getting the focus makes its view the active
// one, and a right click on a pane's title bar shows the view's context menu. Auto-hide is
// emulated: the pane is hidden until its view is shown again. The layout bytes are the main
// window's own state, length-prefixed. GUI thread only.

#include "uifw/views/CAppViewContainerDockI.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

class QDockWidget;
class QMainWindow;
class QWidget;

namespace RKUIMFC {

class CAppViewContainerDockImpl : public CAppViewContainerDockI {
public:
    CAppViewContainerDockImpl(CAppViewManager& manager, QMainWindow* frame);
    ~CAppViewContainerDockImpl() override;
    CAppViewContainerDockImpl(const CAppViewContainerDockImpl&) = delete;
    CAppViewContainerDockImpl& operator=(const CAppViewContainerDockImpl&) = delete;

    int GetContainerId() override { return kContainerDock; }
    bool AcceptsState(int state) override { return state >= kViewStateDocked && state <= kViewStatePane; }
    void AddView(const CAppViewPtr& view, CHostWndI* window) override;
    bool RemoveView(int viewId) override;
    void ShowView(int viewId) override;
    void CloseView(int viewId) override;
    void SetViewState(int viewId, int state) override;
    void ActivateView(int viewId) override;
    void HideView(int viewId) override;
    void UpdateView(int viewId) override;
    // Also makes the view's pane, so that the window state read next can place it.
    void RestoreShown(int viewId) override;
    void GetViewIds(std::vector<int>& ids) override;
    bool HasFrame(int viewId) override;
    bool HoldsView(int viewId) override;
    // 0 for every view; where a pane lies is in the window state.
    int GetViewState(int viewId) override;
    CHostWndI* GetHostWnd() override { return &m_host; }
    void SaveLayout(CVQCADataWriteI& out) override;
    // A count above kMaxLayoutBytes (uifw/layout/VQLayoutBytes.h), bytes missing or a state
    // the window refuses throw CVQBadArchiveError.
    void LoadLayout(CVQCADataReadI& in) override;
    void BuildContextMenu(const CAppViewPtr& view, CMenuDesc& menu) override;
    bool FindCommand(UINT id, CVQCommandPtr& command) override;

    void CreatePaneFor(int viewId, const SRect& rect, int direction, CDockPaneI* neighbour) override;
    CDockPaneI* FindPaneOf(int viewId) override;
    CDockPaneI* GetClientPane() override { return &m_clientPane; }
    void HidePane(CDockPaneI* pane) override;
    void AttachPaneTo(int viewId, int targetViewId) override;
    void SetPaneAutoHide(int viewId) override;

    // The docking manager: the main window.
    QMainWindow* GetPaneManager() const { return m_frame.data(); }
    // The view's dock widget; null when it has none.
    QDockWidget* FindDockOf(int viewId) const;

private:
    class CPane : public CDockPaneI {
    public:
        explicit CPane(int type) : m_type(type) {}
        int GetType() override { return m_type; }
        CDockPaneI* GetContainer() override { return m_container; }
        void SetContainer(CDockPaneI* container) { m_container = container; }

    private:
        int m_type;
        CDockPaneI* m_container = nullptr;
    };

    struct SEntry {
        CHostWndI* window = nullptr;
        int pendingState = 0;
        bool pendingSet = false;
        bool shown = false;
        QPointer<QDockWidget> dock;
        std::unique_ptr<CPane> pane;
    };

    SEntry& EntryOrThrow(int viewId);
    // The view whose dock widget holds the widget (or is it); 0 for none.
    int ViewOfWidget(const QWidget* widget) const;
    void CreatePane(int viewId, const SRect& rect, int direction, CDockPaneI* neighbour);
    void AttachWindow(int viewId);
    void SetUpPane(int viewId);
    void ShowPane(SEntry& entry, bool focus);
    void DestroyPane(SEntry& entry);
    void OnUserClose(int viewId);
    void OnTitleContextMenu(int viewId, const QPoint& globalPos);
    void OnFocusChanged(QWidget* now);

    QObject m_context;
    CAppViewManager& m_manager;
    std::shared_ptr<CAppViewManager> m_managerRef;
    QPointer<QMainWindow> m_frame;
    QBUI::CWidgetHostWnd m_host;
    std::map<int, SEntry> m_entries;
    std::map<UINT, CVQCommandPtr> m_commands;
    bool m_closing = false;
    CPane m_clientPane{0};
    CPane m_autoHidePanel{kPaneTypeAutoHidePanel};
};

// Makes the container over the main window's dock widgets and adds it to the manager.
void CreateDockContainer(std::shared_ptr<CAppViewContainerDockImpl>& out, CAppViewManager& manager, QMainWindow* frame);

} // namespace RKUIMFC
