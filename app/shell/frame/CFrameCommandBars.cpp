/*
 * Builds the main window's menu bar, toolbars and context menus from resources, all over one
 * shared set of command actions. The resource descriptions are kept beside the widgets, so that
 * captions can be searched and context menus handed out later. ReloadTexts loads everything again
 * in a fixed order, because toolbar buttons take their texts from actions that the menu bar has
 * filled. Dynamic entries are bound while the menu bar loads, so they must be installed before
 * that; their runs are then rebuilt each time their menu opens.
 */
#include "app/shell/frame/CFrameCommandBars.h"

#include "app/shell/frame/VQCommandIcons.h"
#include "core/errors/VQError.h"
#include "platform/ui/commands/CCommandActions.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/resources/VQResourceManager.h"
#include "uifw/routing/CMsgHandlerI.h"
#include "uifw/widgets/commandbars/VQCommandBars.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace QBUI {

namespace {

CMenuDesc LoadMenuOrThrow(UINT id)
{
    CMenuDesc menu;
    if (!GetCurrentResourceManager()->LoadMenu(menu, id))
        throw CVQRCError();
    return menu;
}

// A context or drop-down menu resource holds its items in its first popup.
CMenuDesc PopupItems(const CMenuDesc& resource)
{
    CMenuDesc menu;
    const auto& items = resource.Items();
    // A resource with a single popup is unwrapped to that popup's items; with several top-level
    // items, or one plain command, the items are taken as they stand.
    if (items.size() == 1 && items.front().kind == SMenuItem::Kind::Popup)
        menu.Items() = items.front().items;
    else
        menu.Items() = items;
    return menu;
}

// A button shows the command's icon, with its text without the shortcut as the tooltip.
QAction* ButtonAction(QAction* action)
{
    const QString text = action->text();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    // For example, "&Open...", a tab and "Ctrl+O" give the icon text and tooltip "Open". Without a
    // tab the icon text is left to Qt, which derives it from the action's text.
    if (tab >= 0)
        action->setIconText(text.left(tab).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    if (!action->iconText().isEmpty())
        action->setToolTip(action->iconText());
    return action;
}

// A button whose command no menu carries (the quick-search options, say) takes its text, and
// so its tooltip, from the command's string (up to a line break).
QAction* ButtonTextFromString(QAction* action, UINT id)
{
    std::wstring text;
    // An action that already has a text keeps it, so the menu's wording wins over the command's
    // string.
    if (!action->text().isEmpty() || !LoadUIString(id, text))
        return action;
    // Without a line break, find answers npos and the minimum is the string's size, so nothing is
    // erased. "Options", a line break and "Search options" leave "Options".
    text.erase(std::min(text.find(L'\n'), text.size()));
    if (text.empty())
        return action;
    action->setText(QString::fromStdWString(text));
    return ButtonAction(action);
}

// Searches depth first in menu order, so the first of several entries with the same id wins. The
// answer points into the given items and is valid only while they are unchanged.
const SMenuItem* FindCommand(const std::vector<SMenuItem>& items, UINT id)
{
    for (const SMenuItem& item : items) {
        if (item.kind == SMenuItem::Kind::Command && item.id == id)
            return &item;
        if (item.kind == SMenuItem::Kind::Popup) {
            if (const SMenuItem* found = FindCommand(item.items, id))
                return found;
        }
    }
    return nullptr;
}

} // namespace

CFrameCommandBars::CFrameCommandBars(QMainWindow& window, QBUI::CCommandActions& actions)
    : m_window(window), m_actions(actions)
{
}

CFrameCommandBars::~CFrameCommandBars() = default;

// Takes down the widgets and their descriptions but keeps the installed dynamic entries, so that a
// later menu bar load binds them again.
void CFrameCommandBars::RemoveAll()
{
    for (SToolBar& toolbar : m_toolBars) {
        if (toolbar.bar) {
            m_window.removeToolBar(toolbar.bar);
            delete toolbar.bar.data();
        }
    }
    m_toolBars.clear();
    m_contextMenus.clear();
    m_menuBar = CMenuDesc();
    m_window.menuBar()->clear();
}

QToolBar* CFrameCommandBars::AddToolBar(UINT id, bool hidden)
{
    auto* bar = new QToolBar(&m_window);
    // The object name must be unique and stable for each toolbar: QMainWindow saves and restores
    // its toolbar layout by it.
    bar->setObjectName(QStringLiteral("toolbar%1").arg(id));
    QBUI::SetWidgetId(bar, static_cast<int>(id));
    m_window.addToolBar(Qt::TopToolBarArea, bar);
    // Recorded before loading, since LoadToolBar works on the record and ReloadTexts goes through
    // the same list.
    m_toolBars.push_back({id, bar});
    LoadToolBar(m_toolBars.back());
    m_actions.WatchToolBar(bar);
    ApplyCommandIcons(m_actions);
    if (hidden) {
        // Hiding the toggle action as well keeps the bar out of the window's own list of toolbars,
        // where the user could switch it on.
        bar->toggleViewAction()->setVisible(false);
        bar->hide();
    }
    return bar;
}

void CFrameCommandBars::AddContextMenu(UINT id)
{
    // A missing resource throws before anything is added to the list.
    m_contextMenus.push_back({id, PopupItems(LoadMenuOrThrow(id))});
}

void CFrameCommandBars::ReloadTexts(UINT menuBarId)
{
    // Loaded ahead of the toolbars, because AddViewModeButton fills its drop-down from this
    // description.
    m_viewModeMenu = PopupItems(LoadMenuOrThrow(kViewModeMenu));
    // The menu bar first: the toolbar buttons take their texts from it.
    LoadMenuBar(menuBarId);
    for (SToolBar& toolbar : m_toolBars)
        LoadToolBar(toolbar);
    for (SContextMenu& context : m_contextMenus)
        context.menu = PopupItems(LoadMenuOrThrow(context.id));
    ApplyCommandIcons(m_actions);
}

void CFrameCommandBars::LoadToolBar(SToolBar& toolbar)
{
    QToolBar* bar = toolbar.bar;
    if (!bar)
        return;
    bar->clear();
    std::wstring title;
    bar->setWindowTitle(LoadUIString(toolbar.id, title) ? QString::fromStdWString(title) : QString());

    SToolBarDesc desc;
    // Without a toolbar resource the bar stays, empty but with its title.
    if (!GetCurrentResourceManager()->LoadToolBar(desc, toolbar.id))
        return;
    for (const SToolBarButton& button : desc.buttons) {
        if (button.id == 0)
            bar->addSeparator();
        else if (button.id == kQuickSearchEdit)
            AddQuickSearch(bar);
        else if (button.id == kViewModeButton)
            AddViewModeButton(bar);
        else
            bar->addAction(ButtonTextFromString(ButtonAction(m_actions.Action(static_cast<int>(button.id))), button.id));
    }
    // Options of the quick search: a drop-down arrow beside the box.
    if (QAction* options = m_actions.FindAction(static_cast<int>(kQuickSearchOptions))) {
        // The cast gives null on a bar that does not hold the options action, so only the bar with
        // that button gets the arrow.
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(options)))
            button->setArrowType(Qt::DownArrow);
    }
}

void CFrameCommandBars::AddQuickSearch(QToolBar* toolbar)
{
    // The box is made again with the bar; what the user typed stays.
    const QString typed = m_quickSearch ? m_quickSearch->text() : QString();
    auto* edit = new QLineEdit(toolbar);
    edit->setObjectName(QStringLiteral("quickSearch"));
    QBUI::SetWidgetId(edit, static_cast<int>(kQuickSearchEdit));
    edit->setFixedWidth(kQuickSearchWidth);
    std::wstring hint;
    if (LoadUIString(kQuickSearchHint, hint))
        edit->setPlaceholderText(QString::fromStdWString(hint));
    // Set before the signals are connected, so that restoring the text is not reported as a change
    // by the user.
    edit->setText(typed);
    // The box reports to the window's command path as a control does: a change of its
    // text (0x300) and the request to search (100, on Enter).
    auto notify = [this, edit](int code) {
        // A window that is not a message handler gets no reports from the box.
        if (auto* target = dynamic_cast<RKMVC::CMsgHandlerI*>(&m_window))
            target->OnCmdMsg(kQuickSearchEdit, code, edit, nullptr);
    };
    QObject::connect(edit, &QLineEdit::textChanged, edit, [notify] { notify(kQuickSearchChanged); });
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [notify] { notify(kQuickSearchExecute); });
    toolbar->addWidget(edit);
    m_quickSearch = edit;
}

void CFrameCommandBars::AddViewModeButton(QToolBar* toolbar)
{
    QAction* action = m_actions.Action(static_cast<int>(kViewModeButton));
    toolbar->addAction(action);
    auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
    if (!button)
        return;
    // The menu belongs to the button and goes with it when the bar is filled again.
    auto* menu = new QMenu(button);
    VQCmdBars::FillMenu(menu, m_viewModeMenu.Items(), m_actions);
    button->setMenu(menu);
    // A click opens the drop-down at once and does not trigger the button's own action.
    button->setPopupMode(QToolButton::InstantPopup);
}

void CFrameCommandBars::LoadMenuBar(UINT id)
{
    // Loaded before the bar is cleared, so that a missing resource throws with the old menu bar
    // still in place.
    CMenuDesc menu = LoadMenuOrThrow(id);
    QMenuBar* bar = m_window.menuBar();
    bar->clear();
    std::wstring title;
    bar->setWindowTitle(LoadUIString(id, title) ? QString::fromStdWString(title) : QString());
    VQCmdBars::FillMenuBar(bar, menu, m_actions);
    // FillMenuBar makes one action per popup and per command, none for separators.
    const QList<QAction*> actions = bar->actions();
    // Counts actions apart from items because separators have none here: for a popup, a separator
    // and a popup, the second popup is item 2 but action 1.
    qsizetype index = 0;
    for (const SMenuItem& item : menu.Items()) {
        if (item.kind == SMenuItem::Kind::Separator)
            continue;
        if (index >= actions.size())
            break;
        QAction* action = actions[index++];
        if (item.kind == SMenuItem::Kind::Popup && action->menu())
            BindDynamicEntries(action->menu(), item.items);
    }
    m_menuBar = std::move(menu);
}

void CFrameCommandBars::BindDynamicEntries(QMenu* menu, const std::vector<SMenuItem>& items)
{
    // FillMenu made one action per item, in order.
    const QList<QAction*> actions = menu->actions();
    // Inside a popup separators have actions too, so one index serves both lists, unlike in the
    // menu bar itself.
    for (std::size_t i = 0; i < items.size() && static_cast<qsizetype>(i) < actions.size(); ++i) {
        const SMenuItem& item = items[i];
        if (item.kind == SMenuItem::Kind::Popup && actions[static_cast<qsizetype>(i)]->menu()) {
            BindDynamicEntries(actions[static_cast<qsizetype>(i)]->menu(), item.items);
        } else if (item.kind == SMenuItem::Kind::Command && m_dynamic.count(item.id)) {
            // The items are copied into the handler, since the description they come from is
            // replaced at the next load. With the menu as the context object, the connection ends
            // when the menu is destroyed.
            QObject::connect(menu, &QMenu::aboutToShow, menu,
                             [this, menu, items, i] { OnDynamicMenuOpening(menu, items, i); });
            // Only the first dynamic entry of a menu is bound: its run replaces everything after
            // it, so binding later items would be lost work.
            return;
        }
    }
}

void CFrameCommandBars::OnDynamicMenuOpening(QMenu* menu, const std::vector<SMenuItem>& items, std::size_t own)
{
    // Looked up again at each opening, so entries replaced after the menu bar was loaded are used
    // from the next opening on.
    auto found = m_dynamic.find(items[own].id);
    if (found == m_dynamic.end())
        return;
    // Starts from the saved items each time, not from the last run, so that runs do not pile up.
    std::vector<SMenuItem> shown = items;
    found->second->OnPopupOpening(shown, own, true, false);
    // The run replaces whatever follows the entry; what precedes it stays as it is.
    const QList<QAction*> actions = menu->actions();
    // With the entry at index 2, actions 0 and 1 stay and all from 2 on are removed, which at a
    // second opening is the whole earlier run.
    for (qsizetype i = static_cast<qsizetype>(own); i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        // A submenu of an earlier run goes with it; command actions are shared and stay.
        if (QMenu* sub = actions[i]->menu(); sub && sub->parent() == menu)
            sub->deleteLater();
    }
    // The fill must leave the items before the entry in the list; with fewer than own items left,
    // this range would be invalid.
    std::vector<SMenuItem> run(shown.begin() + static_cast<std::ptrdiff_t>(own), shown.end());
    QMenu scratch;
    VQCmdBars::FillMenu(&scratch, run, m_actions);
    for (QAction* action : scratch.actions()) {
        // The scratch menu deletes its children when it goes out of scope, so submenus move to the
        // real menu, which also lets the next opening recognise and delete them. The window flags
        // are passed on because setParent would otherwise clear the popup flag.
        if (QMenu* sub = action->menu())
            sub->setParent(menu, sub->windowFlags());
        menu->addAction(action);
    }
    m_actions.UpdateActions(menu->actions());
}

void CFrameCommandBars::SetDynamicEntries(UINT id, std::shared_ptr<CDynamicMenuEntries> entries)
{
    // Must be called before the menu bar is loaded: a menu is bound only if its entry's id is
    // known at that time.
    m_dynamic[id] = std::move(entries);
}

std::shared_ptr<CDynamicMenuEntries> CFrameCommandBars::GetDynamicEntries(UINT id) const
{
    auto found = m_dynamic.find(id);
    return found == m_dynamic.end() ? nullptr : found->second;
}

QLineEdit* CFrameCommandBars::GetQuickSearchEdit() const
{
    return m_quickSearch.data();
}

QToolBar* CFrameCommandBars::FindToolBar(UINT id) const
{
    // Null can mean either that no toolbar has the id or that its widget is already gone.
    for (const SToolBar& toolbar : m_toolBars) {
        if (toolbar.id == id)
            return toolbar.bar;
    }
    return nullptr;
}

std::vector<UINT> CFrameCommandBars::GetToolBarIds() const
{
    std::vector<UINT> ids;
    for (const SToolBar& toolbar : m_toolBars)
        ids.push_back(toolbar.id);
    return ids;
}

std::vector<UINT> CFrameCommandBars::GetContextMenuIds() const
{
    std::vector<UINT> ids;
    for (const SContextMenu& context : m_contextMenus)
        ids.push_back(context.id);
    return ids;
}

bool CFrameCommandBars::GetContextMenu(UINT id, CMenuDesc& menu) const
{
    for (const SContextMenu& context : m_contextMenus) {
        if (context.id == id) {
            // Copied out, so a later reload does not change the caller's menu; when the id is
            // unknown, the caller's menu is left untouched.
            menu = context.menu;
            return true;
        }
    }
    return false;
}

bool CFrameCommandBars::FindControlCaption(UINT id, std::wstring& caption)
{
    // The places are searched in a fixed order: context menus, menu bar, view-mode drop-down,
    // toolbars. Captions from the first three are the raw resource texts, with any ampersand and
    // shortcut still in them.
    for (const SContextMenu& context : m_contextMenus) {
        if (const SMenuItem* item = FindCommand(context.menu.Items(), id)) {
            caption = item->text;
            return true;
        }
    }
    if (const SMenuItem* item = FindCommand(m_menuBar.Items(), id)) {
        caption = item->text;
        return true;
    }
    // The buttons of the toolbars, hidden ones too, and the view-mode button's drop-down.
    if (const SMenuItem* item = FindCommand(m_viewModeMenu.Items(), id)) {
        caption = item->text;
        return true;
    }
    // One action serves every bar, so it is looked up once; without one, the loop finds nothing
    // and the caption stays as the caller had it.
    QAction* action = m_actions.FindAction(static_cast<int>(id));
    for (const SToolBar& toolbar : m_toolBars) {
        if (!action || !toolbar.bar || !toolbar.bar->actions().contains(action))
            continue;
        // A button without text takes the command's string instead. If that is missing too, the
        // caption is empty but the id still counts as found.
        std::wstring text = action->text().toStdWString();
        if (text.empty())
            LoadUIString(id, text);
        // A command's string holds its tooltip after a line break.
        caption = text.substr(0, text.find(L'\n'));
        return true;
    }
    return false;
}

void CFrameCommandBars::TrackPopupMenu(const CMenuDesc& menu, SPoint point, UINT)
{
    QMenu popup(&m_window);
    VQCmdBars::FillMenu(&popup, menu.Items(), m_actions);
    // The position is in screen coordinates. exec returns only when the menu has closed, so the
    // local popup lives as long as it is shown; chosen commands run through the shared actions.
    popup.exec(QPoint(point.x, point.y));
}

} // namespace QBUI
