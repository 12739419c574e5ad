/*
 * Paints the icon, title and subtitle of a list view and keeps a toolbar at the right edge. Clicks
 * on toolbar actions and on the mode menu both end in OnCommand, which hands the command to the
 * view and then reads the marks and states back from it, so the view stays the one holder of the
 * current mode. SetUp runs after the toolbar has its other controls, because the layout depends on
 * their size. Painting takes the toolbar's position as the right limit of the text.
 */
#include "views/list/bar/CISListViewBarCtrl.h"

#include "app/shell/themes/CAppThemeInfoBase.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "views/list/displays/CVQISListCtrlWrapperBase.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace QBUI {

namespace {

constexpr int kToolBarId = 0xE800;
// OnCommand loops over this array, but UpdateCommandUI tests its two entries by index, so a third
// entry has to be added there too.
constexpr UINT kDisplayCommands[] = {918, 237};

// Relies on the mode ids being contiguous, as does the loop in SetUp that fills the menu.
bool IsModeCommand(UINT id) { return id >= kViewModeIcons && id <= kViewModeReport; }

} // namespace

CISListViewBarCtrl::CISListViewBarCtrl(CISListViewCallbackI* view, QWidget* parent) : QWidget(parent), m_view(view)
{
    VQVerifyNotNull(m_view);
    m_toolbar = new QToolBar(this);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QBUI::SetWidgetId(m_toolbar, kToolBarId);
    connect(m_toolbar, &QToolBar::actionTriggered, this, [this](QAction* action) {
        // An action without data has no command; toUInt would turn it into 0.
        if (action->data().isValid())
            OnCommand(action->data().toUInt());
    });
    setMinimumHeight(40);
}

void CISListViewBarCtrl::SetTitle(const QString& title, const QString& subtitle)
{
    m_title = title;
    m_subtitle = subtitle;
    update();
}

void CISListViewBarCtrl::SetIcon(const QPixmap& icon)
{
    m_icon = icon;
    update();
}

// Drops every '&' from the caption, so "&List" becomes "List", and stores the command id as the
// action's data, where the click handlers and UpdateCommandUI read it back.
QAction* CISListViewBarCtrl::AddCommandAction(QWidget* owner, UINT id, const std::wstring& text)
{
    auto* action = new QAction(QString::fromStdWString(text).remove(QLatin1Char('&')), owner);
    action->setData(id);
    owner->addAction(action);
    return action;
}

void CISListViewBarCtrl::SetUp(CCommandBarsI* commandBars, CAppThemeInfoBase* theme, QMainWindow* frame)
{
    std::wstring caption;
    if (commandBars && commandBars->FindControlCaption(kViewModeButton, caption)) {
        m_modeButton = new QToolButton(m_toolbar);
        QBUI::SetWidgetId(m_modeButton, static_cast<int>(kViewModeButton));
        m_modeButton->setText(QString::fromStdWString(caption).remove(QLatin1Char('&')));
        m_modeButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_modeButton->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(m_modeButton);
        auto* group = new QActionGroup(menu);
        for (UINT id = kViewModeIcons; id <= kViewModeReport; ++id) {
            // A mode for which the command bars have no caption is left out of the menu, and the
            // rest keep their ids.
            std::wstring text;
            if (!commandBars->FindControlCaption(id, text))
                continue;
            QAction* action = AddCommandAction(menu, id, text);
            action->setCheckable(true);
            // An action group is exclusive by default, which makes the checkable entries behave as
            // radio items.
            group->addAction(action);
        }
        connect(menu, &QMenu::triggered, this, [this](QAction* action) { OnCommand(action->data().toUInt()); });
        m_modeButton->setMenu(menu);
        m_toolbar->addWidget(m_modeButton);
    }
    if (theme && frame)
        theme->ShareCommandBarsPaint(*frame, *m_toolbar);
    // Comes after the button and the theme, since Layout works from the toolbar's size hint.
    Layout();
    m_toolbar->show();
    UpdateCommandUI();
}

bool CISListViewBarCtrl::OnCommand(UINT id)
{
    if (IsModeCommand(id)) {
        // The active mode is not set again. The marks are refreshed in either case, so they show
        // the mode the view reports even if it did not take the chosen one.
        if (id != m_view->GetViewMode())
            m_view->SetViewMode(id);
        UpdateCommandUI();
        return true;
    }
    if (id == kViewModeButton)
        return true;  // the button opens its own menu
    for (UINT command : kDisplayCommands) {
        if (id == command) {
            m_view->ExecuteDisplayCommand(id);
            UpdateCommandUI();
            return true;
        }
    }
    return false;
}

// Setting a check mark in code does not emit triggered, so this refresh cannot lead back into
// OnCommand.
void CISListViewBarCtrl::UpdateCommandUI()
{
    const UINT mode = m_view->GetViewMode();
    if (m_modeButton && m_modeButton->menu()) {
        for (QAction* action : m_modeButton->menu()->actions())
            action->setChecked(action->data().toUInt() == mode);
    }
    for (QAction* action : m_toolbar->actions()) {
        // Actions without data read as 0 here and are passed over.
        const UINT id = action->data().toUInt();
        if (id == kDisplayCommands[0] || id == kDisplayCommands[1]) {
            // Both start as false, so a command whose state the view does not fill in ends up
            // disabled and unchecked.
            bool enabled = false;
            bool checked = false;
            m_view->UpdateDisplayCommandUI(id, enabled, checked);
            action->setEnabled(enabled);
            action->setChecked(checked);
        }
    }
}

void CISListViewBarCtrl::Layout()
{
    const QSize size = m_toolbar->sizeHint();
    // In a bar 600 wide a toolbar with a hint of 200 keeps its width and starts at 600 - 200 - 16
    // = 384. In a bar 100 wide it is cut to 84 and starts at 0.
    const int width = std::min(size.width(), std::max(0, this->width() - kRightMargin));
    m_toolbar->setGeometry(this->width() - width - kRightMargin, (height() - size.height()) / 2, width, size.height());
}

void CISListViewBarCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CISListViewBarCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, palette().color(QPalette::Base));
    gradient.setColorAt(1, palette().color(QPalette::AlternateBase).darker(104));
    painter.fillRect(rect(), gradient);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    int x = 8;
    if (!m_icon.isNull()) {
        painter.drawPixmap(x, (height() - m_icon.height()) / 2, m_icon);
        x += m_icon.width() + 8;
    }
    // Leaves a gap of 8 pixels before the toolbar. When the toolbar reaches over the text's start,
    // the widths below are held at 0 instead of going negative.
    const int textRight = m_toolbar->geometry().left() - 8;
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::Text));
    const QFontMetrics boldMetrics(bold);
    const int titleHeight = boldMetrics.height();
    const int subtitleHeight = m_subtitle.isEmpty() ? 0 : fontMetrics().height();
    // Centres the two lines as one block: with height 40, a title of 16 and a subtitle of 14, the
    // title starts at 5 and the subtitle at 21. Without a subtitle the title alone is centred, at
    // 12.
    int y = (height() - titleHeight - subtitleHeight) / 2;
    painter.drawText(QRect(x, y, std::max(0, textRight - x), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     boldMetrics.elidedText(m_title, Qt::ElideRight, std::max(0, textRight - x)));
    if (!m_subtitle.isEmpty()) {
        // Back from bold to the widget's own font, the one fontMetrics() measures for eliding.
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(QRect(x, y + titleHeight, std::max(0, textRight - x), subtitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_subtitle, Qt::ElideRight, std::max(0, textRight - x)));
    }
}

} // namespace QBUI
