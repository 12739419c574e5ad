#pragma once
// The window of the preview view: a resizable dialog embedded in its pane, with a toolbar on
// top (next item 920, previous item 921, the navigation combo 248, the source combo 250 and
// the dock switch 249; what follows them belongs to the shown display) and the displays'
// area below it. Whatever the user does in it goes to the view through the handlers.

#include "views/nav/views/CDetailViewDlg.h"

#include <functional>

class QAction;
class QComboBox;

namespace QBUI {

class CDetailToolBar;
class CISNavigationComboBox;

class CItemPreviewDlg : public CDetailViewDlg {
public:
    static constexpr UINT kTemplateId = 11161;
    static constexpr UINT kCmdNextItem = 920;
    static constexpr UINT kCmdPreviousItem = 921;
    static constexpr UINT kCmdNavigationCombo = 248;
    static constexpr UINT kCmdSourceCombo = 250;
    static constexpr UINT kCmdSwitchState = 249;
    static constexpr int kComboWidth = 120;

    struct SHandlers {
        // A toolbar command of the view, 248 when a navigation entry and 250 when a source
        // was chosen.
        std::function<void(UINT id)> command;
        // The state of a routed command's button.
        std::function<void(CCmdUI& ui)> update;
        // The displays' area got a new size.
        std::function<void(const QRect& area)> resized;
        std::function<void()> themeChanged;
        std::function<void()> activated;
    };

    explicit CItemPreviewDlg(SHandlers handlers, QWidget* parent = nullptr);

    CDetailToolBar& ToolBar() const { return *m_toolBar; }
    CISNavigationComboBox& NavigationCombo() const { return *m_combo; }
    QComboBox& SourceCombo() const { return *m_source; }
    // The parent of the displays' windows.
    QWidget& DisplayArea() const { return *m_area; }
    QAction* CommandAction(UINT id) const;
    // The toolbar back to the view's own controls: the buttons the shown display added go.
    void RestoreToolbarControls();
    // Whether the update handlers follow a routed command (the displays' buttons).
    void RouteCommandStates(std::initializer_list<UINT> ids);

private:
    SHandlers m_handlers;
    CDetailToolBar* m_toolBar = nullptr;
    CISNavigationComboBox* m_combo = nullptr;
    QComboBox* m_source = nullptr;
    QWidget* m_area = nullptr;
    int m_recordedActions = 0;
};

} // namespace QBUI
