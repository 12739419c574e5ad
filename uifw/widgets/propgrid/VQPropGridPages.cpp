#include "uifw/widgets/propgrid/VQPropGridPages.h"

#include "core/errors/VQError.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"

#include <QLayout>
#include <QWidget>

namespace QBUI {

CPropertyGridWnd* CreatePageGridOnPlaceholder(QWidget* page)
{
    QWidget* placeholder = FindWidgetById(page, kPropGridPlaceholderId);
    VQVerifyNotNull(placeholder);
    QWidget* parent = placeholder->parentWidget();
    auto* grid = new CPropertyGridWnd(parent);
    SetWidgetId(grid, kPropGridPageId);
    grid->setGeometry(placeholder->geometry());
    // The placeholder may sit in a nested layout of its parent: replaceWidget looks there too,
    // and hands back the placeholder's layout item, which is ours to delete.
    if (QLayout* layout = parent ? parent->layout() : nullptr)
        delete layout->replaceWidget(placeholder, grid, Qt::FindChildrenRecursively);
    grid->setHidden(placeholder->isHidden());
    delete placeholder;
    return grid;
}

} // namespace QBUI
