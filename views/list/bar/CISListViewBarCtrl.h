#pragma once
// The bar above a list view: the view's icon, title and subtitle on the left, and on the
// right, 16 pixels from the edge and centred in height, a toolbar with the view-mode button
// (a copy of the main window's control 231 whose menu switches this view's display) and the
// commands the active display adds. Mode commands 232-236 go to the view; 918 and 237 run as
// display commands.

#include "views/list/displays/CISListViewCallbackI.h"

#include "uifw/menus/CCommandBarsI.h"

#include <QPixmap>
#include <QWidget>

class QMainWindow;
class QToolBar;
class QToolButton;

namespace QBUI {

class CAppThemeInfoBase;

class CISListViewBarCtrl : public QWidget {
public:
    static constexpr UINT kViewModeButton = 231;
    static constexpr int kRightMargin = 16;

    // The view is not owned and must outlive the bar.
    CISListViewBarCtrl(CISListViewCallbackI* view, QWidget* parent = nullptr);

    void SetTitle(const QString& title, const QString& subtitle);
    void SetIcon(const QPixmap& icon);
    const QString& GetTitle() const { return m_title; }
    const QString& GetSubtitle() const { return m_subtitle; }
    QToolBar* GetToolBar() const { return m_toolbar; }

    // After the view emptied the toolbar and it and its display added their controls: the
    // view-mode button when the command bars have control 231, the look of the main
    // window's bars when a theme and frame are given, the layout and the command states.
    void SetUp(CCommandBarsI* commandBars, CAppThemeInfoBase* theme = nullptr, QMainWindow* frame = nullptr);
    // Runs a bar command; false for a command the bar does not know.
    bool OnCommand(UINT id);
    // The radio mark on the active mode, the display commands' states.
    void UpdateCommandUI();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Layout();
    QAction* AddCommandAction(QWidget* owner, UINT id, const std::wstring& text);

    CISListViewCallbackI* m_view;
    QToolBar* m_toolbar;
    QToolButton* m_modeButton = nullptr;
    QString m_title;
    QString m_subtitle;
    QPixmap m_icon;
};

} // namespace QBUI
