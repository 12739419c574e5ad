#pragma once
// The window of the item-properties view: a resizable dialog embedded in its pane, with a
// toolbar on top (next item 920, previous item 921, the navigation combo 248) and the
// property grid filling the rest. Whatever the user does in it goes to the view through the
// handlers: a command, the state of a command's button, the frame's theme change (message
// 0x8065), the focus coming into the grid (CDetailViewDlg, as the other detail views).

#include "views/nav/views/CDetailViewDlg.h"

#include <functional>

class QAction;
class QToolBar;

namespace QBUI {
class CPropertyGridWnd;
}

namespace QBUI {

class CISNavigationComboBox;

class CISPropsDlg : public CDetailViewDlg {
public:
    static constexpr UINT kTemplateId = 11162;
    static constexpr int kGridId = 10233;
    static constexpr int kToolBarId = 0xE800;
    static constexpr UINT kCmdNextItem = 920;
    static constexpr UINT kCmdPreviousItem = 921;
    static constexpr UINT kCmdNavigationCombo = 248;
    static constexpr double kDivider = 0.3;

    struct SHandlers {
        // 920, 921, and 248 when an entry of the combo was chosen.
        std::function<void(UINT id)> command;
        // Whether 920 or 921 can run now.
        std::function<bool(UINT id)> canRun;
        std::function<void()> themeChanged;
        std::function<void()> activated;
    };

    explicit CISPropsDlg(SHandlers handlers, QWidget* parent = nullptr);

    QBUI::CPropertyGridWnd& Grid() const { return *m_grid; }
    QToolBar& ToolBar() const { return *m_toolBar; }
    CISNavigationComboBox& NavigationCombo() const { return *m_combo; }
    // The action of 920 or 921; null for another id.
    QAction* CommandAction(UINT id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QAction* AddCommand(UINT id);

    SHandlers m_handlers;
    QBUI::CPropertyGridWnd* m_grid = nullptr;
    QToolBar* m_toolBar = nullptr;
    CISNavigationComboBox* m_combo = nullptr;
    QAction* m_next = nullptr;
    QAction* m_previous = nullptr;
};

} // namespace QBUI
