/*
 * Builds a detail view's toolbar and keeps a map from command id to button action. AddCommand
 * fills the map and CommandAction reads it; the combo is added as a widget and stays out of the
 * map.
 */
#include "views/nav/views/CDetailToolBar.h"

#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "views/nav/previews/CommandButtons.h"
#include "views/nav/navigation/CISNavigationComboBox.h"

#include <QAction>

namespace QBUI {

CDetailToolBar::CDetailToolBar(QWidget* parent) : QToolBar(parent)
{
    QBUI::SetWidgetId(this, kControlId);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

QAction* CDetailToolBar::AddCommand(UINT id, std::function<void(UINT)> handler)
{
    QAction* action = AddCommandButton(*this, id, std::move(handler));
    // Adding the same id again makes the map point to the newer action.
    m_commands[id] = action;
    return action;
}

CISNavigationComboBox* CDetailToolBar::AddNavigationCombo(std::function<void()> handler)
{
    auto* combo = new CISNavigationComboBox(this);
    combo->setToolTip(QString::fromStdWString(LoadResStringOrThrow(CISNavigationComboBox::kControlId)));
    // The handler takes no argument, so the owner supplies the command id itself.
    combo->SetSelEndOkHandler(std::move(handler));
    addWidget(combo);
    return combo;
}

QAction* CDetailToolBar::CommandAction(UINT id) const
{
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : found->second;
}

} // namespace QBUI
