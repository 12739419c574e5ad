#pragma once
// The main window's command bars: its menu bar, its toolbars and its context menus, built
// from the menu and toolbar resources of the current UI language, every command the one
// action of its id (QBUI::CCommandActions). Besides the plain buttons it makes the
// program's own controls: the quick-search box (775) with its options button (774), the
// view-mode button (231) with its drop-down menu, and the entries whose run is made when
// their menu opens (recent catalogues, shell commands, languages).

#include "app/shell/frame/CDynamicMenuEntries.h"
#include "uifw/menus/CCommandBarsI.h"

#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class QLineEdit;
class QMainWindow;
class QMenu;
class QToolBar;

namespace QBUI {
class CCommandActions;
}

namespace QBUI {

class CFrameCommandBars : public CCommandBarsI {
public:
    // Control ids of the program's own controls.
    static constexpr UINT kQuickSearchEdit = 775;
    static constexpr UINT kQuickSearchOptions = 774;
    static constexpr UINT kViewModeButton = 231;
    static constexpr UINT kViewModeMenu = 11304;
    static constexpr int kQuickSearchWidth = 180;
    static constexpr UINT kQuickSearchHint = 10068;
    // The quick-search box's notifications on the command path: its text changed; search.
    static constexpr int kQuickSearchChanged = 0x300;
    static constexpr int kQuickSearchExecute = 100;

    CFrameCommandBars(QMainWindow& window, QBUI::CCommandActions& actions);
    ~CFrameCommandBars() override;
    CFrameCommandBars(const CFrameCommandBars&) = delete;
    CFrameCommandBars& operator=(const CFrameCommandBars&) = delete;

    // Removes every toolbar and context menu and empties the menu bar.
    void RemoveAll();
    // A toolbar with the buttons of its resource (none when it has no resource yet). Docked
    // at the top, right of the toolbars before it. A hidden toolbar is not offered
    // in the toolbars' own context menu: views show it in their panes.
    QToolBar* AddToolBar(UINT id, bool hidden);
    // The context menu of the menu resource id (its first popup's items). CVQRCError when
    // the resource is missing.
    void AddContextMenu(UINT id);
    // Reloads every bar from the resources of the current UI language: the menu bar from
    // menuBarId, each toolbar from its id with its title (the language string of its id),
    // each context menu from its id. CVQRCError when the menu bar, a context menu or the
    // view-mode menu is missing.
    void ReloadTexts(UINT menuBarId);

    // The entries that stand for a run of entries, by their command id.
    void SetDynamicEntries(UINT id, std::shared_ptr<CDynamicMenuEntries> entries);
    std::shared_ptr<CDynamicMenuEntries> GetDynamicEntries(UINT id) const;

    QToolBar* FindToolBar(UINT id) const;
    std::vector<UINT> GetToolBarIds() const;
    std::vector<UINT> GetContextMenuIds() const;
    QLineEdit* GetQuickSearchEdit() const;
    const CMenuDesc& GetMenuBarDesc() const { return m_menuBar; }
    bool GetContextMenu(UINT id, CMenuDesc& menu) const;

    bool FindControlCaption(UINT id, std::wstring& caption) override;
    // Modal: a chosen item runs its command at the main window before this returns.
    void TrackPopupMenu(const CMenuDesc& menu, SPoint point, UINT flags) override;

private:
    struct SToolBar {
        UINT id;
        QPointer<QToolBar> bar;
    };
    struct SContextMenu {
        UINT id;
        CMenuDesc menu;
    };

    void LoadToolBar(SToolBar& toolbar);
    void AddQuickSearch(QToolBar* toolbar);
    void AddViewModeButton(QToolBar* toolbar);
    void LoadMenuBar(UINT id);
    // Binds the dynamic entries of the menus below menu (items: what it was filled from).
    void BindDynamicEntries(QMenu* menu, const std::vector<SMenuItem>& items);
    void OnDynamicMenuOpening(QMenu* menu, const std::vector<SMenuItem>& items, std::size_t own);

    QMainWindow& m_window;
    QBUI::CCommandActions& m_actions;
    std::vector<SToolBar> m_toolBars;
    std::vector<SContextMenu> m_contextMenus;
    CMenuDesc m_menuBar;
    CMenuDesc m_viewModeMenu;
    QPointer<QLineEdit> m_quickSearch;
    std::map<UINT, std::shared_ptr<CDynamicMenuEntries>> m_dynamic;
};

} // namespace QBUI
