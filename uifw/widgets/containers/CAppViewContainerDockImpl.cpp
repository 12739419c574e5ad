/*
 * Maps view ids to entries and makes a view's dock widget only when it is first needed. AddView
 * comes first; ShowView, CreatePaneFor and RestoreShown then run CreatePane, SetUpPane and
 * AttachWindow in that order. CloseView keeps the dock widget for reuse, while RemoveView discards
 * it. The m_closing flag tells closes started here from the user's, which go to the manager.
 * RestoreShown has to precede LoadLayout, since Qt places only dock widgets it finds by object
 * name.
 */
#include "uifw/widgets/containers/CAppViewContainerDockImpl.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "uifw/commands/CCmdSwitchAppViewState.h"
#include "uifw/layout/VQLayoutBytes.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/containers/VQContainerSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QMainWindow>

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace RKUIMFC {

namespace {

// Serves both as the menu command's id and as the id of its text in the string resources.
constexpr UINT kCmdDocked = 10302;
const SRect kNewPaneRect{0, 0, 250, 250};

// A view's dock widget: reports the user's close and a right click on its title bar.
class CViewDockWidget : public QDockWidget {
public:
    CViewDockWidget(const QString& title, QWidget* parent) : QDockWidget(title, parent)
    {
        // A pane taken out of its dock gets at least the room its view asks for: docked it
        // may have been squeezed by its neighbours.
        connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
            // Grows each dimension separately and never shrinks: 300 by 100 with a hint of 250 by
            // 200 becomes 300 by 200.
            if (floating)
                resize(size().expandedTo(sizeHint()));
        });
    }

    // Either callback may be empty. The container clears them before it lets go of the dock
    // widget, because they capture the container.
    std::function<void()> onClose;
    std::function<void(const QPoint&)> onTitleMenu;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The base class runs first, since only then is it known whether the close was accepted.
        QDockWidget::closeEvent(event);
        if (event->isAccepted() && onClose)
            onClose();
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // Below the title bar lies the view, whose own menu this is not.
        const QWidget* content = widget();
        // With no visible content the whole dock widget counts as title bar. Otherwise, for
        // content starting at y = 24, a click at 10 is on the title and one at 40 is not.
        const bool onTitle = !content || !content->isVisible() || event->pos().y() < content->geometry().top();
        if (!onTitle || !onTitleMenu) {
            event->ignore();
            return;
        }
        event->accept();
        onTitleMenu(event->globalPos());
    }
};

Qt::DockWidgetArea AreaOf(int direction)
{
    // 0 and unknown values mean left.
    switch (direction) {
    case 1:
        return Qt::TopDockWidgetArea;
    case 2:
        return Qt::RightDockWidgetArea;
    case 3:
        return Qt::BottomDockWidgetArea;
    default:
        return Qt::LeftDockWidgetArea;
    }
}

Qt::Orientation OrientationOf(int direction)
{
    // Top and bottom panes are stacked, so their height is what gets sized; for left and right it
    // is the width.
    return direction == 1 || direction == 3 ? Qt::Vertical : Qt::Horizontal;
}


// Takes the widget out of the dock widget without destroying it.
void DetachWidget(QDockWidget* dock, QWidget* widget)
{
    // A widget that has since moved to another parent is left alone. After detaching, the widget
    // has no Qt parent to delete it.
    if (!dock || !widget || widget->parentWidget() != dock)
        return;
    widget->hide();
    widget->setParent(nullptr);
}

} // namespace

// The shared pointer to the manager has an empty deleter and owns nothing: it exists so that the
// command can hold a weak pointer, which expires with the container. The manager must outlive the
// container.
CAppViewContainerDockImpl::CAppViewContainerDockImpl(CAppViewManager& manager, QMainWindow* frame)
    : m_manager(manager), m_managerRef(&manager, [](CAppViewManager*) {}), m_frame(frame), m_host(frame, false)
{
    VQVerifyPtr(frame);
    m_commands[kCmdDocked] = std::make_shared<CCmdSwitchAppViewState>(std::weak_ptr<CAppViewManager>(m_managerRef),
                                                                      kViewStateDocked);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // With m_context as the receiver, the connection ends when the container is destroyed.
        QObject::connect(app, &QApplication::focusChanged, &m_context,
                         [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    }
}

CAppViewContainerDockImpl::~CAppViewContainerDockImpl()
{
    // The dock widgets outlive the container in the main window: they must not call back.
    for (auto& [id, entry] : m_entries) {
        // A dock widget already deleted by the window reads as null through its QPointer and is
        // skipped.
        if (auto* dock = dynamic_cast<CViewDockWidget*>(entry.dock.data())) {
            dock->onClose = nullptr;
            dock->onTitleMenu = nullptr;
        }
    }
}

CAppViewContainerDockImpl::SEntry& CAppViewContainerDockImpl::EntryOrThrow(int viewId)
{
    auto it = m_entries.find(viewId);
    VQVerify(it != m_entries.end());
    return it->second;
}

QDockWidget* CAppViewContainerDockImpl::FindDockOf(int viewId) const
{
    auto it = m_entries.find(viewId);
    return it == m_entries.end() ? nullptr : it->second.dock.data();
}

int CAppViewContainerDockImpl::ViewOfWidget(const QWidget* widget) const
{
    // Climbs from the widget through its parents until one is a known dock widget, so focus deep
    // inside a view still finds that view. The answer 0 means none, so a view with id 0 could not
    // be told apart.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        for (const auto& [id, entry] : m_entries) {
            if (entry.dock && entry.dock.data() == w)
                return id;
        }
    }
    return 0;
}

void CAppViewContainerDockImpl::AddView(const CAppViewPtr& view, CHostWndI* window)
{
    VQVerifyNotNull(view);
    // An id can be registered only once. The entry keeps a plain pointer to the window, which must
    // stay valid while the entry exists.
    VQVerify(m_entries.count(view->GetId()) == 0);
    m_entries[view->GetId()].window = window;
}

bool CAppViewContainerDockImpl::RemoveView(int viewId)
{
    auto it = m_entries.find(viewId);
    VQVerify(it != m_entries.end());
    // Before the erase, because the teardown still needs the entry's window to detach its widget.
    DestroyPane(it->second);
    m_entries.erase(it);
    return true;
}

void CAppViewContainerDockImpl::DestroyPane(SEntry& entry)
{
    // The entry is emptied before the teardown, so code called back meanwhile already sees a view
    // without a pane.
    QDockWidget* dock = entry.dock.data();
    entry.dock = nullptr;
    entry.pane.reset();
    if (!dock)
        return;
    // The old value is kept and put back, so a teardown nested in another close does not clear the
    // flag too early.
    const bool wasClosing = std::exchange(m_closing, true);
    if (auto* own = dynamic_cast<CViewDockWidget*>(dock)) {
        own->onClose = nullptr;
        own->onTitleMenu = nullptr;
    }
    // Otherwise the view's widget, a child of the dock widget, would be deleted with it.
    DetachWidget(dock, QBUI::CWidgetHostWnd::WidgetOf(entry.window));
    if (m_frame)
        m_frame->removeDockWidget(dock);
    // The dock widget lives on until the event loop deletes it. Without its name it cannot be
    // confused with a new pane made for the same view id in the meantime.
    dock->setObjectName(QString());
    // Later: this may run inside the dock widget's own close.
    dock->deleteLater();
    m_closing = wasClosing;
}

void CAppViewContainerDockImpl::CreatePane(int viewId, const SRect& rect, int direction, CDockPaneI* neighbour)
{
    VQVerify(m_frame != nullptr);
    SEntry& entry = EntryOrThrow(viewId);
    QMainWindow* frame = m_frame.data();
    auto* dock = new CViewDockWidget(QString(), frame);
    // saveState and restoreState match dock widgets by this name, so a changed format would lose
    // the places in saved layouts.
    dock->setObjectName(QStringLiteral("pane%1").arg(viewId));
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    // An empty or inverted rectangle still gives a size of at least 1.
    const int width = std::max(rect.right - rect.left, 1);
    const int height = std::max(rect.bottom - rect.top, 1);
    dock->resize(width, height);
    dock->onClose = [this, viewId] { OnUserClose(viewId); };
    dock->onTitleMenu = [this, viewId](const QPoint& at) { OnTitleContextMenu(viewId, at); };
    entry.dock = dock;
    entry.pane = std::make_unique<CPane>(1);

    QDockWidget* beside = nullptr;
    // The neighbour is known only by its pane object, so the entries are searched for the dock
    // widget that belongs to it.
    for (const auto& [id, other] : m_entries) {
        if (neighbour && other.pane.get() == neighbour && other.dock && id != viewId)
            beside = other.dock.data();
    }
    const Qt::Orientation orientation = OrientationOf(direction);
    // A floating neighbour has no place in the window to split; the new pane then goes to the
    // window's side given by the direction.
    if (beside && !beside->isFloating() && frame->dockWidgetArea(beside) != Qt::NoDockWidgetArea) {
        frame->addDockWidget(frame->dockWidgetArea(beside), dock);
        // Qt puts the second widget to the right of or below the first, which already suits
        // directions 2 and 3.
        frame->splitDockWidget(beside, dock, orientation);
        // Left of or above the neighbour: the two change places.
        if (direction == 0 || direction == 1)
            frame->splitDockWidget(dock, beside, orientation);
    } else {
        frame->addDockWidget(AreaOf(direction), dock);
    }
    // Only the size along the orientation is asked for: a 300 by 120 rectangle at direction 3
    // requests height 120, at direction 2 width 300.
    frame->resizeDocks({dock}, {orientation == Qt::Horizontal ? width : height}, orientation);
}

void CAppViewContainerDockImpl::SetUpPane(int viewId)
{
    // Also run by UpdateView, so a changed title, tooltip or icon is read afresh from the view.
    SEntry& entry = EntryOrThrow(viewId);
    VQVerify(entry.dock != nullptr);
    const CAppViewPtr view = ViewOrThrow(m_manager, viewId);
    entry.dock->setWindowTitle(QString::fromStdWString(view->GetTitle()));
    entry.dock->setToolTip(QString::fromStdWString(view->GetTooltip()));
    entry.dock->setWindowIcon(LoadViewIcon(view->GetIcon()));
}

void CAppViewContainerDockImpl::AttachWindow(int viewId)
{
    RunHandlerGuarded(L"CAppViewContainerDockImpl::AttachWindow", [&] {
        SEntry& entry = EntryOrThrow(viewId);
        VQVerify(entry.dock != nullptr);
        if (QWidget* widget = QBUI::CWidgetHostWnd::WidgetOf(entry.window)) {
            // CloseView detaches the widget, so a view shown again gets it back here; one still in
            // place is not set again.
            if (entry.dock->widget() != widget)
                entry.dock->setWidget(widget);
            widget->show();
        }
        // A state asked for before the pane existed is applied now. SetViewState finds the dock
        // widget this time and does not store it as pending again.
        if (entry.pendingSet) {
            entry.pendingSet = false;
            SetViewState(viewId, entry.pendingState);
        }
    });
}

void CAppViewContainerDockImpl::ShowPane(SEntry& entry, bool focus)
{
    VQVerify(entry.dock != nullptr);
    entry.dock->show();
    // Brings the pane to the front when it is tabbed with others.
    entry.dock->raise();
    if (focus) {
        if (QWidget* content = entry.dock->widget())
            content->setFocus(Qt::OtherFocusReason);
    }
}

void CAppViewContainerDockImpl::ShowView(int viewId)
{
    SEntry& entry = EntryOrThrow(viewId);
    entry.shown = true;
    // An existing pane keeps its place; only a new one goes to the left side. Showing does not
    // move the focus, unlike ActivateView.
    if (entry.dock) {
        AttachWindow(viewId);
    } else {
        CreatePane(viewId, kNewPaneRect, 0, nullptr);
        SetUpPane(viewId);
        AttachWindow(viewId);
    }
    ShowPane(entry, false);
}

void CAppViewContainerDockImpl::CreatePaneFor(int viewId, const SRect& rect, int direction, CDockPaneI* neighbour)
{
    SEntry& entry = EntryOrThrow(viewId);
    entry.shown = true;
    // The rectangle, direction and neighbour count only for a new pane; an existing one stays
    // where it is.
    if (!entry.dock) {
        CreatePane(viewId, rect, direction, neighbour);
        SetUpPane(viewId);
    }
    AttachWindow(viewId);
    ShowPane(entry, false);
}

void CAppViewContainerDockImpl::CloseView(int viewId)
{
    // close() triggers the dock widget's onClose, and the flag makes OnUserClose ignore it, so the
    // view is not removed from the manager. It is restored on the exception path too; left set, it
    // would make later closes by the user go unnoticed.
    const bool wasClosing = std::exchange(m_closing, true);
    try {
        SEntry& entry = EntryOrThrow(viewId);
        entry.shown = false;
        if (QDockWidget* dock = entry.dock.data()) {
            DetachWidget(dock, QBUI::CWidgetHostWnd::WidgetOf(entry.window));
            dock->close();
        }
    } catch (...) {
        m_closing = wasClosing;
        throw;
    }
    m_closing = wasClosing;
}

void CAppViewContainerDockImpl::SetViewState(int viewId, int state)
{
    SEntry& entry = EntryOrThrow(viewId);
    // Without a pane the state waits for AttachWindow; a second request replaces the first.
    if (!entry.dock) {
        entry.pendingState = state;
        entry.pendingSet = true;
        return;
    }
    // Other states leave the pane as it is.
    if (state == kViewStateFloating)
        entry.dock->setFloating(true);
}

void CAppViewContainerDockImpl::ActivateView(int viewId)
{
    SEntry& entry = EntryOrThrow(viewId);
    if (entry.dock)
        ShowPane(entry, true);
}

void CAppViewContainerDockImpl::HideView(int viewId)
{
    SEntry& entry = EntryOrThrow(viewId);
    // The shown flag is kept, so HoldsView still answers true for a hidden view, whereas CloseView
    // clears it.
    if (entry.dock)
        entry.dock->hide();
}

void CAppViewContainerDockImpl::UpdateView(int viewId)
{
    if (EntryOrThrow(viewId).dock)
        SetUpPane(viewId);
}

void CAppViewContainerDockImpl::RestoreShown(int viewId)
{
    SEntry& entry = EntryOrThrow(viewId);
    entry.shown = true;
    // The window state read after the views places only dock widgets that exist.
    if (!entry.dock) {
        CreatePane(viewId, kNewPaneRect, 0, nullptr);
        SetUpPane(viewId);
    }
    // ShowPane is not called, as the window state read afterwards decides visibility and place.
    AttachWindow(viewId);
}

void CAppViewContainerDockImpl::GetViewIds(std::vector<int>& ids)
{
    ids.clear();
    for (const auto& [id, entry] : m_entries)
        ids.push_back(id);
}

bool CAppViewContainerDockImpl::HasFrame(int viewId)
{
    auto it = m_entries.find(viewId);
    return it != m_entries.end() && it->second.dock != nullptr;
}

bool CAppViewContainerDockImpl::HoldsView(int viewId)
{
    auto it = m_entries.find(viewId);
    return it != m_entries.end() && it->second.shown;
}

int CAppViewContainerDockImpl::GetViewState(int viewId)
{
    EntryOrThrow(viewId);
    return kViewStateDocked;
}

void CAppViewContainerDockImpl::SaveLayout(CVQCADataWriteI& out)
{
    VQVerify(m_frame != nullptr);
    // Qt's state covers the window's toolbars as well as its dock widgets.
    const QByteArray state = m_frame->saveState();
    WriteLayoutBytes(out, state.constData(), static_cast<std::size_t>(state.size()));
}

void CAppViewContainerDockImpl::LoadLayout(CVQCADataReadI& in)
{
    VQVerify(m_frame != nullptr);
    const std::vector<BYTE> bytes = ReadLayoutBytes(in);
    // No bytes means no saved state, and the window keeps its present layout.
    if (bytes.empty())
        return;
    const QByteArray state(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    if (!m_frame->restoreState(state))
        throw CVQBadArchiveError();
}

void CAppViewContainerDockImpl::BuildContextMenu(const CAppViewPtr& view, CMenuDesc& menu)
{
    VQVerifyNotNull(view);
    if (CanSwitchTo(view, kViewStateDocked))
        menu.AppendCommand(kCmdDocked, LoadResStringOrThrow(kCmdDocked));
}

bool CAppViewContainerDockImpl::FindCommand(UINT id, CVQCommandPtr& command)
{
    return FindCommandIn(m_commands, id, command);
}

CDockPaneI* CAppViewContainerDockImpl::FindPaneOf(int viewId)
{
    SEntry& entry = EntryOrThrow(viewId);
    // Throws for a view that is registered but has no pane yet; HasFrame can be asked first.
    VQVerify(entry.dock != nullptr && entry.pane != nullptr);
    return entry.pane.get();
}

void CAppViewContainerDockImpl::HidePane(CDockPaneI* pane)
{
    for (auto& [id, entry] : m_entries) {
        // The null test matters because entries without a pane also hold a null pointer.
        if (pane && entry.pane.get() == pane && entry.dock)
            entry.dock->hide();
    }
}

void CAppViewContainerDockImpl::AttachPaneTo(int viewId, int targetViewId)
{
    // Called for their checks alone: both views must be registered and have panes, so the lookups
    // with [] below cannot add empty entries.
    FindPaneOf(viewId);
    FindPaneOf(targetViewId);
    VQVerify(m_frame != nullptr && viewId != targetViewId);
    QDockWidget* dock = m_entries[viewId].dock.data();
    QDockWidget* target = m_entries[targetViewId].dock.data();
    // A floating target is docked first, so that the tabs form inside the main window.
    if (target->isFloating())
        target->setFloating(false);
    m_frame->tabifyDockWidget(target, dock);
}

void CAppViewContainerDockImpl::SetPaneAutoHide(int viewId)
{
    FindPaneOf(viewId);
    SEntry& entry = m_entries[viewId];
    // The pane reports m_autoHidePanel as its container, a member that lives as long as the
    // entries do.
    entry.pane->SetContainer(&m_autoHidePanel);
    entry.dock->hide();
}

void CAppViewContainerDockImpl::OnUserClose(int viewId)
{
    // Closes made by CloseView or DestroyPane end here.
    if (m_closing)
        return;
    RunUserActionGuarded(L"CAppViewContainerDockImpl::OnUserClose", [&] {
        m_manager.RemoveView(viewId, false);
    });
}

void CAppViewContainerDockImpl::OnTitleContextMenu(int viewId, const QPoint& globalPos)
{
    RunUserActionGuarded(L"CAppViewContainerDockImpl::OnTitleContextMenu", [&] {
        m_manager.ShowViewContextMenu(viewId, SPoint{globalPos.x(), globalPos.y()});
    });
}

void CAppViewContainerDockImpl::OnFocusChanged(QWidget* now)
{
    // A null widget, as when the application loses the focus, gives 0, and the active view stays
    // unchanged.
    const int id = ViewOfWidget(now);
    std::size_t index = 0;
    if (id != 0 && m_manager.FindViewIndex(id, index))
        m_manager.SetActiveView(m_manager.GetViewAt(index));
}

void CreateDockContainer(std::shared_ptr<CAppViewContainerDockImpl>& out, CAppViewManager& manager, QMainWindow* frame)
{
    // The manager gets the container before the caller does; if adding it throws, the output
    // argument keeps its old value.
    auto container = std::make_shared<CAppViewContainerDockImpl>(manager, frame);
    manager.AddContainer(container);
    out = std::move(container);
}

} // namespace RKUIMFC
