/*
 * Turns one span of string id and width pairs into titles and list settings, so a column's title
 * and width share its position. The titles must become the list's columns before the widths are
 * set.
 */
#include "views/nav/views/SessionListLook.h"

#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"

#include <QHeaderView>
#include <QTreeView>

namespace QBUI {

QStringList SessionColumnTitles(std::span<const SessionColumn> columns)
{
    QStringList titles;
    for (const SessionColumn& column : columns)
        titles << QString::fromStdWString(LoadResStringOrThrow(column.first));
    return titles;
}

void SetUpSessionList(QTreeView& list, std::span<const SessionColumn> columns)
{
    QBUI::SetWidgetId(&list, 1);
    list.setRootIsDecorated(false);
    // Lets Qt take one row's height for all, so rows must not differ in height.
    list.setUniformRowHeights(true);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.header()->setContextMenuPolicy(Qt::NoContextMenu);
    list.header()->setSectionsMovable(false);
    // Otherwise the last column would fill the remaining space and ignore its given width.
    list.header()->setStretchLastSection(false);
    int index = 0;
    for (const SessionColumn& column : columns)
        list.setColumnWidth(index++, column.second);
}

} // namespace QBUI
