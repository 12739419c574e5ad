#pragma once
// The generic tree on a QTreeView: the control operations of CGenTreeCtrlBase over a lazily
// fetching model, label editing through the model, the context menu (Shift+F10 and the menu
// key at the selected node's label), and focus, left-button and key events passed on to the
// host's callback. The right button itself does nothing: the menu comes with the
// context-menu event.

#include "uifw/tree/CGenTreeCtrlBase.h"
#include "uifw/widgets/tree/CGenTreeItemModel.h"

#include <QTreeView>

class QLineEdit;

class CGenTreeCtrlMFCImpl : public QTreeView, public QBUI::CGenTreeCtrlBase {
public:
    explicit CGenTreeCtrlMFCImpl(QWidget* parent = nullptr);
    ~CGenTreeCtrlMFCImpl() override;

    QBUI::CGenTreeItemModel& ItemModel() { return *m_model; }
    // The index of a control node.
    QModelIndex IndexOfNode(QBUI::HGENNODE node) const;
    QBUI::HGENNODE NodeOfIndex(const QModelIndex& index) const;

    // The label's editor while one is open, else null.
    QLineEdit* GetEditControl() const;

    // Control operations, public for the hosts (the tree combo box moves the selection).
    QBUI::HGENNODE GetSelectedItem() override;
    void SelectNode(QBUI::HGENNODE node) override;
    QBUI::HGENNODE HitTest(SPoint point, UINT& hitFlags) override;

protected:
    QBUI::HGENNODE InsertItem(const std::wstring& text, int image, QBUI::HGENNODE parent) override;
    void Expand(QBUI::HGENNODE node, bool expand) override;
    void SetImageList(const CIndexedImageList* images) override;
    void EditLabel(QBUI::HGENNODE node) override;
    void SetItemText(QBUI::HGENNODE node, const std::wstring& text) override;
    QBUI::HGENNODE GetFirstChild(QBUI::HGENNODE node) override;
    QBUI::HGENNODE GetNextSibling(QBUI::HGENNODE node) override;
    void DeleteItem(QBUI::HGENNODE node) override;
    void DeleteAllItems() override;
    void SetItemState(QBUI::HGENNODE node, UINT state, UINT mask) override;
    void SortChildren(QBUI::HGENNODE node) override;
    void SetItemChildren(QBUI::HGENNODE node, int count) override;
    bool GetLabelScreenRect(QBUI::HGENNODE node, SRect& rect) override;
    void SetFocusToTree() override;
    SPoint ScreenToClient(SPoint screen) override;

    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QBUI::CGenTreeItemModel::SNode* Node(QBUI::HGENNODE node) const;

    QBUI::CGenTreeItemModel* m_model;
    QBUI::HGENNODE m_editing = 0;
    bool m_renamed = false;
};
