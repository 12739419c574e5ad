/*
 * Keeps one entry per view id, joining the view's host window to its page in a QTabWidget, and
 * answers the view manager's calls from that map. AddView has to come first, ShowView then creates
 * the page, and ActivateView and UpdateView need that page to exist. CloseView takes the page away
 * but keeps the entry, which RemoveView erases. User actions travel the other way: a signal's tab
 * index is turned into a view id and passed to the manager.
 */
#include "uifw/widgets/containers/CAppViewContainerTabImpl.h"

#include "core/archive/VQArchive.h"
#include "core/resources/VQResources.h"
#include "uifw/commands/CCmdSwitchAppViewState.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/containers/CCmdCloseAllTabs.h"
#include "uifw/widgets/containers/CCmdCloseAllTabsButThis.h"
#include "uifw/layout/VQAppViewLayout.h"
#include "uifw/widgets/containers/VQContainerSupport.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace RKUIMFC {

namespace {

constexpr UINT kCmdTabbed = 10301;
constexpr UINT kCmdCloseAll = 10308;
constexpr UINT kCmdCloseAllButThis = 10309;
constexpr DWORD kTabOrderTag = 0x42544251;


} // namespace

// The shared pointer has a deleter that does nothing, since the manager is owned elsewhere and
// must not be deleted when the last reference goes. Members are initialised in the order of their
// declaration, so m_tabs has to stay declared before m_host, which wraps it.
CAppViewContainerTabImpl::CAppViewContainerTabImpl(CAppViewManager& manager, QWidget* parent)
    : m_manager(manager),
      m_managerRef(&manager, [](CAppViewManager*) {}),
      m_tabs(new QTabWidget(parent)),
      m_host(m_tabs.data(), false)
{
    m_tabs->setObjectName(QStringLiteral("tabClient"));
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(true);
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setSelectionBehaviorOnRemove(QTabBar::SelectRightTab);
    // With this policy Qt emits customContextMenuRequested; without it the connection to
    // OnTabBarContextMenu below would stay silent.
    m_tabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_tabs.data(), &QTabWidget::tabCloseRequested, &m_context,
                     [this](int index) { OnTabCloseRequested(index); });
    QObject::connect(m_tabs.data(), &QTabWidget::currentChanged, &m_context,
                     [this](int index) { OnCurrentChanged(index); });
    QObject::connect(m_tabs->tabBar(), &QWidget::customContextMenuRequested, &m_context,
                     [this](const QPoint& pos) { OnTabBarContextMenu(pos); });

    const std::weak_ptr<CAppViewManager> weak = m_managerRef;
    m_commands[kCmdTabbed] = std::make_shared<CCmdSwitchAppViewState>(weak, kViewStateTabbed);
    m_commands[kCmdCloseAll] = std::make_shared<CCmdCloseAllTabs>(weak);
    m_commands[kCmdCloseAllButThis] = std::make_shared<CCmdCloseAllTabsButThis>(weak);
}

CAppViewContainerTabImpl::~CAppViewContainerTabImpl() = default;

CAppViewContainerTabImpl::SEntry& CAppViewContainerTabImpl::EntryOrThrow(int viewId)
{
    auto it = m_entries.find(viewId);
    VQVerify(it != m_entries.end());
    return it->second;
}

QWidget* CAppViewContainerTabImpl::ViewWidgetOrThrow(const SEntry& entry) const
{
    QWidget* widget = QBUI::CWidgetHostWnd::WidgetOf(entry.window);
    VQVerifyPtr(widget);
    return widget;
}

// Compares page pointers instead of keeping indexes, because the user can move tabs and a removal
// shifts the ones to its right.
int CAppViewContainerTabImpl::ViewAtTab(int index) const
{
    if (!m_tabs || index < 0)
        return 0;
    QWidget* page = m_tabs->widget(index);
    for (const auto& [id, entry] : m_entries) {
        // widget() gives null for an index out of range, and an entry not yet shown has a null
        // page too; the test on page keeps these two from matching.
        if (page && entry.page == page)
            return id;
    }
    return 0;
}

void CAppViewContainerTabImpl::AddView(const CAppViewPtr& view, CHostWndI* window)
{
    VQVerifyNotNull(view);
    VQVerify(m_entries.count(view->GetId()) == 0);
    m_entries[view->GetId()].window = window;
}

// Erases the entry alone. A page still in the tab widget stays there, so CloseView has to run
// first or the caller has to drop the page, as OnTabCloseRequested does.
bool CAppViewContainerTabImpl::RemoveView(int viewId)
{
    return m_entries.erase(viewId) != 0;
}

void CAppViewContainerTabImpl::ShowView(int viewId)
{
    SEntry& entry = EntryOrThrow(viewId);
    VQVerify(m_tabs != nullptr);
    QWidget* widget = ViewWidgetOrThrow(entry);
    if (!entry.page) {
        const CAppViewPtr view = ViewOrThrow(m_manager, viewId);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tab%1").arg(viewId));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        // Set before addTab: the first tab of an empty QTabWidget becomes current at once, and
        // OnCurrentChanged then finds the view through this pointer.
        entry.page = page;
        m_tabs->addTab(page, QString::fromStdWString(view->GetTitle()));
    }
    QWidget* page = entry.page.data();
    if (widget->parentWidget() != page) {
        widget->setParent(page);
        page->layout()->addWidget(widget);
    }
    // setParent hides a widget and CloseView hides it too, so it needs an explicit show.
    widget->show();
    m_tabs->setCurrentWidget(page);
    UpdateView(viewId);
}

void CAppViewContainerTabImpl::CloseView(int viewId)
{
    SEntry& entry = EntryOrThrow(viewId);
    QWidget* widget = ViewWidgetOrThrow(entry);
    // Out of the page first, so that dropping the page leaves the view's widget alone.
    widget->hide();
    widget->setParent(nullptr);
    if (QWidget* page = entry.page.data()) {
        // Cleared before removeTab, which can bring another tab to the front and run
        // OnCurrentChanged; by then HasFrame already answers false for this view.
        entry.page = nullptr;
        if (m_tabs) {
            const int index = m_tabs->indexOf(page);
            if (index >= 0)
                m_tabs->removeTab(index);
        }
        // removeTab takes the page out without deleting it.
        delete page;
    }
}

void CAppViewContainerTabImpl::SetViewState(int viewId, int)
{
    EntryOrThrow(viewId);
}

void CAppViewContainerTabImpl::ActivateView(int viewId)
{
    SEntry& entry = EntryOrThrow(viewId);
    VQVerify(entry.page != nullptr && m_tabs != nullptr);
    m_tabs->setCurrentWidget(entry.page.data());
}

void CAppViewContainerTabImpl::HideView(int) {}

void CAppViewContainerTabImpl::UpdateView(int viewId)
{
    SEntry& entry = EntryOrThrow(viewId);
    VQVerify(entry.page != nullptr && m_tabs != nullptr);
    const int index = m_tabs->indexOf(entry.page.data());
    VQVerify(index >= 0);
    const CAppViewPtr view = ViewOrThrow(m_manager, viewId);
    m_tabs->setTabText(index, QString::fromStdWString(view->GetTitle()));
    m_tabs->setTabToolTip(index, QString::fromStdWString(view->GetTooltip()));
    m_tabs->setTabIcon(index, LoadViewIcon(view->GetIcon()));
}

void CAppViewContainerTabImpl::RestoreShown(int viewId)
{
    ViewWidgetOrThrow(EntryOrThrow(viewId))->show();
    ShowView(viewId);
}

// Ids come in ascending order, that of the map, not in the order of the tabs.
void CAppViewContainerTabImpl::GetViewIds(std::vector<int>& ids)
{
    ids.clear();
    for (const auto& [id, entry] : m_entries)
        ids.push_back(id);
}

bool CAppViewContainerTabImpl::HasFrame(int viewId)
{
    auto it = m_entries.find(viewId);
    return it != m_entries.end() && it->second.page != nullptr;
}

// Stricter than HasFrame: the page may exist while the widget sits under another parent, and then
// HasFrame is true and this is false.
bool CAppViewContainerTabImpl::HoldsView(int viewId)
{
    auto it = m_entries.find(viewId);
    if (it == m_entries.end() || !it->second.page)
        return false;
    QWidget* widget = QBUI::CWidgetHostWnd::WidgetOf(it->second.window);
    return widget && widget->parentWidget() == it->second.page.data();
}

int CAppViewContainerTabImpl::GetViewState(int viewId)
{
    VQVerify(HasFrame(viewId));
    return kViewStateTabbed;
}

// The views come back from the view records, in the order they were last brought to the
// front; the tabs' own bytes put them back in the order the user left them and bring the
// tab that was in front to the front again: the tag (bytes "QBTB"), the number of tabs, the
// view id of each tab from the left, the view id of the tab in front (0 for none).
void CAppViewContainerTabImpl::SaveLayout(CVQCADataWriteI& out)
{
    std::vector<int> order;
    for (int index = 0; m_tabs && index < m_tabs->count(); ++index) {
        if (const int id = ViewAtTab(index))
            order.push_back(id);
    }
    // Tabs for views 7, 3 and 9 with 3 in front are written as the tag, 3, 7, 3, 9, 3.
    WriteStreamDWord(out, kTabOrderTag);
    WriteStreamDWord(out, static_cast<DWORD>(order.size()));
    for (int id : order)
        WriteStreamDWord(out, static_cast<LONG>(id));
    WriteStreamDWord(out, static_cast<LONG>(m_tabs ? ViewAtTab(m_tabs->currentIndex()) : 0));
}

void CAppViewContainerTabImpl::LoadLayout(CVQCADataReadI& in)
{
    // A block written before the tabs kept their order ends here: the tabs stay in the
    // order of the records.
    DWORD tag = 0;
    DWORD read = 0;
    // Read directly because the byte count matters: 0 is accepted as an older block, while 1 to 3
    // bytes or another tag fail the check.
    in.Read(&tag, sizeof(tag), &read);
    if (read == 0)
        return;
    VQVerify(read == sizeof(tag) && tag == kTabOrderTag);
    DWORD count = 0;
    ReadStreamDWord(in, count);
    VQVerify(count <= kAppViewLayoutMaxViews);
    std::vector<int> order;
    for (DWORD i = 0; i < count; ++i) {
        LONG id = 0;
        ReadStreamDWord(in, id);
        order.push_back(id);
    }
    LONG front = 0;
    ReadStreamDWord(in, front);
    // Tested after the last read, so that the block is consumed even without a tab widget.
    if (!m_tabs)
        return;
    // Ids of views that did not come back are passed over.
    int place = 0;
    for (int id : order) {
        auto it = m_entries.find(id);
        if (it == m_entries.end() || !it->second.page)
            continue;
        const int from = m_tabs->indexOf(it->second.page.data());
        if (from < 0)
            continue;
        // With tabs 3, 9, 7 and a saved order 7, 3, 9, view 7 moves from 2 to 0, giving 7, 3, 9;
        // the other two are then in place. The target index grows only for tabs that were found,
        // so missing views leave no gap.
        if (from != place)
            m_tabs->tabBar()->moveTab(from, place);
        ++place;
    }
    auto it = m_entries.find(front);
    if (it != m_entries.end() && it->second.page)
        m_tabs->setCurrentWidget(it->second.page.data());
}

void CAppViewContainerTabImpl::BuildContextMenu(const CAppViewPtr& view, CMenuDesc& menu)
{
    VQVerifyNotNull(view);
    if (CanSwitchTo(view, kViewStateTabbed))
        menu.AppendCommand(kCmdTabbed, LoadResStringOrThrow(kCmdTabbed));
    const int id = view->GetId();
    if (HasFrame(id) && HoldsView(id)) {
        menu.AppendCommand(kCmdCloseAll, L"Close All");
        menu.AppendCommand(kCmdCloseAllButThis, L"Close All But This");
    }
}

bool CAppViewContainerTabImpl::FindCommand(UINT id, CVQCommandPtr& command)
{
    return FindCommandIn(m_commands, id, command);
}

void CAppViewContainerTabImpl::ShowNewWindowTab(UINT commandId, std::function<void(UINT)> post)
{
    VQVerify(m_tabs != nullptr);
    auto* button = new QToolButton(m_tabs.data());
    button->setObjectName(QStringLiteral("newWindowTab"));
    button->setText(QStringLiteral("+"));
    button->setAutoRaise(true);
    QObject::connect(button, &QToolButton::clicked, &m_context, [commandId, post = std::move(post)] {
        if (post)
            post(commandId);
    });
    // deleteLater, because post may lead back here while the old button is still delivering its
    // click.
    if (QWidget* old = m_tabs->cornerWidget(Qt::TopRightCorner))
        old->deleteLater();
    m_tabs->setCornerWidget(button, Qt::TopRightCorner);
    button->show();
}

void CAppViewContainerTabImpl::OnTabCloseRequested(int index)
{
    const int id = ViewAtTab(index);
    if (id == 0)
        return;
    // A copy, since RemoveView may erase the entry. The QPointer turns null if the page is deleted
    // on the way, and then nothing is left to do below.
    QPointer<QWidget> page = m_entries[id].page;
    RunUserActionGuarded(L"CAppViewContainerTabImpl::OnTabCloseRequested", [&] {
        m_manager.RemoveView(id, false);
    });
    // A view that vetoed keeps its entry and its tab; else the tab goes.
    if (m_entries.count(id) != 0 || !page)
        return;
    if (m_tabs) {
        const int at = m_tabs->indexOf(page.data());
        if (at >= 0)
            m_tabs->removeTab(at);
    }
    delete page.data();
}

void CAppViewContainerTabImpl::OnCurrentChanged(int index)
{
    // The view in front is the active view, as a frame brought to the front reports itself.
    const int id = ViewAtTab(index);
    std::size_t record = 0;
    // With no tab left the index is -1 and the id 0. A view without a record is passed over, not
    // treated as an error as ViewOrThrow would.
    if (id != 0 && m_manager.FindViewIndex(id, record))
        m_manager.SetActiveView(m_manager.GetViewAt(record));
}

void CAppViewContainerTabImpl::OnTabBarContextMenu(const QPoint& pos)
{
    if (!m_tabs)
        return;
    QTabBar* bar = m_tabs->tabBar();
    const int index = bar->tabAt(pos);
    const int id = ViewAtTab(index);
    if (id == 0)
        return;
    // Makes the clicked tab's view the active one through OnCurrentChanged before the menu opens;
    // Close All But This keeps the active view, so it depends on this.
    m_tabs->setCurrentIndex(index);
    const QPoint global = bar->mapToGlobal(pos);
    RunUserActionGuarded(L"CAppViewContainerTabImpl::OnTabBarContextMenu", [&] {
        m_manager.ShowViewContextMenu(id, SPoint{global.x(), global.y()});
    });
}

void CreateTabContainer(std::shared_ptr<CAppViewContainerTabImpl>& out, CAppViewManager& manager, QWidget* parent)
{
    auto container = std::make_shared<CAppViewContainerTabImpl>(manager, parent);
    // Added first, so that out stays untouched if AddContainer throws.
    manager.AddContainer(container);
    out = std::move(container);
}

} // namespace RKUIMFC
