#pragma once
// The tab container (id 1, state 3): every tabbed view is one page of the main window's
// tab widget (the tab client). A page is made the first time its view is shown and holds
// the view's widget; closing the view through the manager takes the widget out again and
// drops the page, the user closing a tab removes the view through the manager. Tabs are
// closable and movable, new ones go to the right end, and a right click on a tab shows the
// view's context menu. GUI thread only.

#include "uifw/views/CAppViewContainerI.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QTabWidget;
class QWidget;

namespace RKUIMFC {

class CAppViewContainerTabImpl : public CAppViewContainerI {
public:
    // The tab widget is made as a child of parent; the main frame places it.
    CAppViewContainerTabImpl(CAppViewManager& manager, QWidget* parent);
    ~CAppViewContainerTabImpl() override;
    CAppViewContainerTabImpl(const CAppViewContainerTabImpl&) = delete;
    CAppViewContainerTabImpl& operator=(const CAppViewContainerTabImpl&) = delete;

    int GetContainerId() override { return kContainerTab; }
    bool AcceptsState(int state) override { return state == kViewStateTabbed; }
    void AddView(const CAppViewPtr& view, CHostWndI* window) override;
    bool RemoveView(int viewId) override;
    void ShowView(int viewId) override;
    void CloseView(int viewId) override;
    void SetViewState(int viewId, int state) override;
    void ActivateView(int viewId) override;
    void HideView(int viewId) override;
    void UpdateView(int viewId) override;
    void RestoreShown(int viewId) override;
    void GetViewIds(std::vector<int>& ids) override;
    bool HasFrame(int viewId) override;
    bool HoldsView(int viewId) override;
    int GetViewState(int viewId) override;
    CHostWndI* GetHostWnd() override { return &m_host; }
    void SaveLayout(CVQCADataWriteI& out) override;
    void LoadLayout(CVQCADataReadI& in) override;
    void BuildContextMenu(const CAppViewPtr& view, CMenuDesc& menu) override;
    bool FindCommand(UINT id, CVQCommandPtr& command) override;

    // A "+" button in the corner of the tab row that calls post(commandId).
    void ShowNewWindowTab(UINT commandId, std::function<void(UINT)> post);
    QTabWidget* GetTabClient() const { return m_tabs.data(); }

private:
    struct SEntry {
        CHostWndI* window = nullptr;
        QPointer<QWidget> page;  // the view's tab; none until the view is first shown
    };

    SEntry& EntryOrThrow(int viewId);
    QWidget* ViewWidgetOrThrow(const SEntry& entry) const;
    // The id of the view whose page is at the tab index; 0 for none.
    int ViewAtTab(int index) const;
    void OnTabCloseRequested(int index);
    void OnTabBarContextMenu(const QPoint& pos);
    void OnCurrentChanged(int index);

    // Every connection lives only as long as the container.
    QObject m_context;
    CAppViewManager& m_manager;
    // Lends the manager to the commands as a weak reference that ends with this container.
    std::shared_ptr<CAppViewManager> m_managerRef;
    QPointer<QTabWidget> m_tabs;
    QBUI::CWidgetHostWnd m_host;
    std::map<int, SEntry> m_entries;
    std::map<UINT, CVQCommandPtr> m_commands;
};

// Makes the tab widget as a child of parent and the container, and adds it to the manager.
void CreateTabContainer(std::shared_ptr<CAppViewContainerTabImpl>& out, CAppViewManager& manager, QWidget* parent);

} // namespace RKUIMFC
