#include "views/nav/views/SessionListLook.h"

#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace QBUI {

void SetUpSessionList(QTreeWidget& list, std::initializer_list<std::pair<UINT, int>> columns)
{
    qbui::SetWidgetId(&list, 1);
    list.setRootIsDecorated(false);
    list.setUniformRowHeights(true);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.header()->setContextMenuPolicy(Qt::NoContextMenu);
    list.header()->setSectionsMovable(false);
    list.header()->setStretchLastSection(false);
    QStringList labels;
    for (const auto& column : columns)
        labels << QString::fromStdWString(LoadResStringOrThrow(column.first));
    list.setHeaderLabels(labels);
    int index = 0;
    for (const auto& column : columns)
        list.setColumnWidth(index++, column.second);
}

} // namespace QBUI
