#pragma once
// The property grid window: a two-column tree of the grid model's categories and items
// (caption, value; the divider at 0.3 of the width), with the selected item's caption and
// description in a pane below. Values are edited in place (a line, several lines, a number,
// a check box, two numbers for a size); each edit, and a right click on an item, is told to
// the owner (the parent widget unless set) as kMsgPropGridNotify through its routing, so
// that the owner's controller sees it first.

#include "uifw/propgrid/CPropGridModel.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace QBUI {

class CPropertyGridWnd : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyGridWnd(QWidget* parent = nullptr);
    ~CPropertyGridWnd() override;

    QBUI::CPropGridModel& Model() { return m_model; }
    QTreeView* Tree() const { return m_tree; }
    QWidget* DescriptionPane() const { return m_descriptionPane; }

    // Where notifications go; null: the parent widget.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    // The caption column's share of the width (0.3 unless set).
    double GetDivider() const { return m_divider; }
    void SetDivider(double divider);

    // The item shown at that index of the tree; null for a category or none.
    QBUI::CPropGridItem* ItemAt(const QModelIndex& index) const;
    // The tree index of the item's value cell; invalid when the item is not shown.
    QModelIndex ValueIndexOf(const QBUI::CPropGridItem* item) const;
    // Stores an edited value in the item, shows it and tells the owner (code 3); nothing
    // when the value is the one the item holds.
    void CommitValue(QBUI::CPropGridItem& item, const QBUI::PropGridValue& value);
    // Shows the items' values again (after their rows refreshed them).
    void RefreshValues();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebuild();
    QList<QStandardItem*> MakeRow(const QBUI::CPropGridItemPtr& item);
    void Notify(UINT code, QBUI::CPropGridItem* item);
    void OnCurrentChanged(const QModelIndex& current);
    void OnCheckToggled(QStandardItem* cell);
    void ShowDescription(const QBUI::CPropGridItem* item);
    void ApplyDivider();

    QBUI::CPropGridModel m_model;
    QTreeView* m_tree = nullptr;
    QStandardItemModel* m_items = nullptr;
    QWidget* m_descriptionPane = nullptr;
    QLabel* m_descriptionCaption = nullptr;
    QLabel* m_descriptionText = nullptr;
    QPointer<QWidget> m_owner;
    double m_divider = 0.3;
    bool m_rebuilding = false;
    // The items the tree shows, kept alive while it shows them.
    std::vector<QBUI::CPropGridItemPtr> m_shown;
};

} // namespace QBUI
