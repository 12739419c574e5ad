/*
 * Builds a toolbar, a navigation combo and a property grid in the constructor and passes what
 * happens in them to the handlers it was given. Both buttons and the combo end in the one command
 * handler, each with its own id, and the buttons' enabled state is asked from canRun. Focus given
 * to the dialog is handed to the grid's tree, where the event filter reports the activation.
 */
#include "modules/itemprops/CISPropsDlg.h"

#include "app/shell/frame/VQCommandIcons.h"
#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"
#include "views/nav/navigation/CISNavigationComboBox.h"

#include <QAction>
#include <QFocusEvent>
#include <QIcon>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace QBUI {

// The base is initialised before m_handlers, so it copies its two handlers out of the parameter
// before the whole struct is moved.
CISPropsDlg::CISPropsDlg(SHandlers handlers, QWidget* parent)
    : CDetailViewDlg(kTemplateId, {handlers.themeChanged, handlers.activated}, parent), m_handlers(std::move(handlers))
{
    // Comes before the AddCommand calls, which look up their icons by name in the theme.
    EnsureCommandIconTheme();
    m_toolBar = new QToolBar(this);
    QBUI::SetWidgetId(m_toolBar, kToolBarId);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_next = AddCommand(kCmdNextItem);
    m_previous = AddCommand(kCmdPreviousItem);
    m_combo = new CISNavigationComboBox(m_toolBar);
    m_combo->setToolTip(QString::fromStdWString(LoadResStringOrThrow(kCmdNavigationCombo)));
    m_combo->SetSelEndOkHandler([this] {
        if (m_handlers.command)
            m_handlers.command(kCmdNavigationCombo);
    });
    m_toolBar->addWidget(m_combo);

    m_grid = new QBUI::CPropertyGridWnd(this);
    QBUI::SetWidgetId(m_grid, kGridId);
    m_grid->SetDivider(kDivider);
    // The focus lands on the tree and not on the dialog, so it has to be watched there.
    m_grid->Tree()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    // The stretch of 1 gives the grid the height that the toolbar does not need.
    layout->addWidget(m_grid, 1);

    // The buttons follow whether their command can run, as the dialog's controls do.
    for (UINT id : {kCmdNextItem, kCmdPreviousItem}) {
        Support().AddUpdateHandler(id, [this](CCmdUI& ui) {
            // Without a canRun handler both buttons stay disabled.
            ui.Enable(m_handlers.canRun && m_handlers.canRun(ui.GetID()));
        });
    }
}

QAction* CISPropsDlg::AddCommand(UINT id)
{
    const std::wstring text = LoadResStringOrThrow(id);
    const wchar_t* icon = GetCommandIconName(id);
    auto* action = m_toolBar->addAction(icon ? QIcon::fromTheme(QString::fromWCharArray(icon)) : QIcon(),
                                        QString::fromStdWString(text));
    action->setData(id);
    // The button carries the command's id, so that the update handler finds it.
    QBUI::SetWidgetId(m_toolBar->widgetForAction(action), static_cast<int>(id));
    // With this as the context object, Qt drops the connection when the dialog goes, so the lambda
    // cannot run on a destroyed dialog.
    connect(action, &QAction::triggered, this, [this, id] {
        if (m_handlers.command)
            m_handlers.command(id);
    });
    return action;
}

QAction* CISPropsDlg::CommandAction(UINT id) const
{
    if (id == kCmdNextItem)
        return m_next;
    if (id == kCmdPreviousItem)
        return m_previous;
    return nullptr;
}

bool CISPropsDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->Tree() && event->type() == QEvent::FocusIn)
        NotifyActivated();
    // The focus event is only observed: the base decides on filtering, so that the tree can still
    // handle it.
    return CDetailViewDlg::eventFilter(watched, event);
}

void CISPropsDlg::focusInEvent(QFocusEvent* event)
{
    // Not the window itself: the grid's focus makes the view the active one.
    XTPExt::CXTResizeDialogEx::focusInEvent(event);
    // The grid takes the focus; its focus makes the view the active one.
    m_grid->Tree()->setFocus(event->reason());
}

} // namespace QBUI
