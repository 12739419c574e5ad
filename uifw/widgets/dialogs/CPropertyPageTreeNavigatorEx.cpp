/*
 * Turns a property sheet's page captions into the items of its tree widget. BuildNavigatorTree
 * nests the captions, then AddNodes copies the nodes depth first, noting each page's item on the
 * way.
 */
#include "uifw/widgets/dialogs/CPropertyPageTreeNavigatorEx.h"

#include "uifw/widgets/dialogs/VQPageNavigator.h"

#include <QTreeWidget>

namespace XTPExt {

namespace {

void AddNodes(QTreeWidget* tree, QTreeWidgetItem* parent, const std::vector<SNavigatorNode>& nodes,
              std::vector<QTreeWidgetItem*>& pageItems)
{
    for (const SNavigatorNode& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, QString::fromStdWString(node.text));
        item->setData(0, CPropertyPageTreeNavigatorEx::kPageRole, node.page);
        // Folder nodes carry -1 and must not index pageItems, which has one slot per page.
        if (node.page >= 0)
            pageItems[static_cast<std::size_t>(node.page)] = item;
        AddNodes(tree, item, node.children, pageItems);
    }
}

} // namespace

std::vector<QTreeWidgetItem*> CPropertyPageTreeNavigatorEx::CreateItems(QTreeWidget* tree, const QList<QString>& captions)
{
    std::vector<std::wstring> texts;
    for (const QString& caption : captions)
        texts.push_back(caption.toStdWString());
    // Pages with equal captions share one node, which keeps the later page number, so the earlier
    // page's slot stays null.
    std::vector<QTreeWidgetItem*> pageItems(texts.size(), nullptr);
    tree->clear();
    AddNodes(tree, nullptr, BuildNavigatorTree(texts), pageItems);
    tree->expandAll();
    return pageItems;
}

} // namespace XTPExt
