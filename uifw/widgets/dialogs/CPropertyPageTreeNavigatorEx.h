#pragma once

// The navigator of a property sheet: a tree made from the pages' captions
// (BuildNavigatorTree), every item with children expanded.

#include <QList>
#include <QString>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace XTPExt {

class CPropertyPageTreeNavigatorEx {
public:
    // The item data role that holds the page number (-1 for an item without a page).
    static constexpr int kPageRole = 0x0100; // Qt::UserRole

    // Replaces the tree's items; answers each page's item, in page order.
    static std::vector<QTreeWidgetItem*> CreateItems(QTreeWidget* tree, const QList<QString>& captions);
};

} // namespace XTPExt
