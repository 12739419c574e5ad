/*
 * Runs the tree operations, which speak of nodes by handle, on a Qt tree view and its model. A
 * handle is the address of a model node, apart from GENTREE_ROOT for the model's root and 0 for no
 * node, and it is good until that node is deleted. Expanding leads through the model's onFetch to
 * OnItemExpanding. Label editing leads from edit to OnBeginLabelEdit, and from onRename or
 * closeEditor to OnEndLabelEdit. Focus, key and left-button events reach the host's callback
 * before the view acts on them.
 */
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"

#include "platform/ui/events/CWidgetMsgFilter.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

using QBUI::HGENNODE;
using SNode = QBUI::CGenTreeItemModel::SNode;

CGenTreeCtrlMFCImpl::CGenTreeCtrlMFCImpl(QWidget* parent) : QTreeView(parent), m_model(new QBUI::CGenTreeItemModel(this))
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_model->onFetch = [this](SNode* node) { OnItemExpanding(reinterpret_cast<HGENNODE>(node)); };
    // Called by the model's setData when an editor commits. m_renamed is set first, so that
    // closeEditor does not report the same edit as cancelled. The name counts as accepted only if
    // the node carries it after OnEndLabelEdit, so the handler must store it with SetItemText and
    // must keep the node alive.
    m_model->onRename = [this](SNode* node, const QString& text) {
        const HGENNODE h = reinterpret_cast<HGENNODE>(node);
        const std::wstring name = text.toStdWString();
        m_renamed = true;
        OnEndLabelEdit(h, &name);
        return node->text == text;
    };
    setModel(m_model);
    // The view fetches a node's children when it expands it; an expansion the view makes
    // without fetching (before it is laid out) fetches here.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (m_model->canFetchMore(index)) {
            m_model->fetchMore(index);
        }
    });
}

CGenTreeCtrlMFCImpl::~CGenTreeCtrlMFCImpl()
{
    SetCallback(nullptr);
}

SNode* CGenTreeCtrlMFCImpl::Node(HGENNODE node) const
{
    // GENTREE_ROOT is a marker and no address, so it is exchanged before the cast. A handle of 0
    // becomes a null pointer, which callers that use the result directly must not pass.
    return node == QBUI::GENTREE_ROOT ? m_model->Root() : reinterpret_cast<SNode*>(node);
}

QModelIndex CGenTreeCtrlMFCImpl::IndexOfNode(HGENNODE node) const
{
    // Both 0 and GENTREE_ROOT end as an invalid index, the root because the model has no index for
    // it. Expand and EditLabel therefore do nothing for either.
    return node == 0 ? QModelIndex() : m_model->IndexOf(Node(node));
}

HGENNODE CGenTreeCtrlMFCImpl::NodeOfIndex(const QModelIndex& index) const
{
    return index.isValid() ? reinterpret_cast<HGENNODE>(m_model->NodeOf(index)) : 0;
}

QLineEdit* CGenTreeCtrlMFCImpl::GetEditControl() const
{
    if (state() != EditingState) {
        return nullptr;
    }
    for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>()) {
        // A closed editor is hidden at once but deleted later, so it can still be among the
        // viewport's children.
        if (editor->isVisible()) {
            return editor;
        }
    }
    return nullptr;
}

HGENNODE CGenTreeCtrlMFCImpl::InsertItem(const std::wstring& text, int image, HGENNODE parent)
{
    // The handle stays the same when siblings are added or sorted: the parent holds pointers to
    // its nodes, and the nodes themselves do not move.
    return reinterpret_cast<HGENNODE>(m_model->Insert(Node(parent), QString::fromStdWString(text), image));
}

HGENNODE CGenTreeCtrlMFCImpl::GetSelectedItem()
{
    return NodeOfIndex(currentIndex());
}

void CGenTreeCtrlMFCImpl::Expand(HGENNODE node, bool expand)
{
    const QModelIndex index = IndexOfNode(node);
    if (!index.isValid()) {
        return;
    }
    if (expand) {
        // Children are fetched before the view expands, so they are in the model by then. The
        // handler of the expanded signal then finds nothing left to fetch.
        if (m_model->canFetchMore(index)) {
            m_model->fetchMore(index);
        }
        QTreeView::expand(index);
    } else {
        QTreeView::collapse(index);
    }
}

void CGenTreeCtrlMFCImpl::SetImageList(const CIndexedImageList* images)
{
    m_model->SetImages(images);
}

void CGenTreeCtrlMFCImpl::SelectNode(HGENNODE node)
{
    const QModelIndex index = IndexOfNode(node);
    // An invalid index, from 0 or the root, clears the current node.
    setCurrentIndex(index);
    if (index.isValid()) {
        scrollTo(index);
    }
}

void CGenTreeCtrlMFCImpl::EditLabel(HGENNODE node)
{
    const QModelIndex index = IndexOfNode(node);
    if (index.isValid()) {
        scrollTo(index);
        // This form of edit calls the three-argument one below with AllEditTriggers, so
        // OnBeginLabelEdit can refuse here too.
        QTreeView::edit(index);
    }
}

void CGenTreeCtrlMFCImpl::SetItemText(HGENNODE node, const std::wstring& text)
{
    m_model->SetText(Node(node), QString::fromStdWString(text));
}

HGENNODE CGenTreeCtrlMFCImpl::GetFirstChild(HGENNODE node)
{
    const SNode* n = Node(node);
    return n->kids.empty() ? 0 : reinterpret_cast<HGENNODE>(n->kids.front().get());
}

HGENNODE CGenTreeCtrlMFCImpl::GetNextSibling(HGENNODE node)
{
    const SNode* n = Node(node);
    // Only the root has no parent, and it has no siblings.
    if (!n->parent) {
        return 0;
    }
    const auto next = static_cast<std::size_t>(n->row) + 1;
    // For the last of three children, row 2, next is 3 and not below the size, so the answer is 0.
    return next < n->parent->kids.size() ? reinterpret_cast<HGENNODE>(n->parent->kids[next].get()) : 0;
}

void CGenTreeCtrlMFCImpl::DeleteItem(HGENNODE node)
{
    // Forgotten before the node goes: an editor closed by the removal would otherwise report a
    // cancelled edit for a deleted node.
    if (m_editing == node) {
        m_editing = 0;
    }
    m_model->Remove(Node(node));
}

void CGenTreeCtrlMFCImpl::DeleteAllItems()
{
    m_editing = 0;
    m_model->Clear();
}

HGENNODE CGenTreeCtrlMFCImpl::HitTest(SPoint point, UINT& hitFlags)
{
    hitFlags = 0;
    const QPoint p(point.x, point.y);
    const QModelIndex index = indexAt(p);
    if (!index.isValid()) {
        return 0;
    }
    const QRect rect = visualRect(index);
    // The rectangle starts after the indentation. With left at 40 and icons 16 wide, x = 30 is the
    // button, 40 to 55 the icon, and 56 onwards the label. The parts go by position alone, so a
    // node without children or picture is divided the same way.
    if (p.x() < rect.left()) {
        // The indentation in front of the node, where its expand button is drawn.
        hitFlags = QBUI::TVHT_ONITEMBUTTON;
    } else if (p.x() < rect.left() + iconSize().width()) {
        hitFlags = QBUI::TVHT_ONITEMICON;
    } else {
        hitFlags = QBUI::TVHT_ONITEMLABEL;
    }
    return NodeOfIndex(index);
}

void CGenTreeCtrlMFCImpl::SetItemState(HGENNODE node, UINT state, UINT mask)
{
    m_model->SetState(Node(node), state, mask);
}

void CGenTreeCtrlMFCImpl::SortChildren(HGENNODE node)
{
    SNode* n = Node(node);
    std::vector<HGENNODE> nodes;
    nodes.reserve(n->kids.size());
    for (const auto& k : n->kids) {
        nodes.push_back(reinterpret_cast<HGENNODE>(k.get()));
    }
    // Must hand back the same handles in another order, none lost or doubled, since Reorder moves
    // each child out of its old place.
    SortByModel(nodes);
    std::vector<SNode*> order;
    order.reserve(nodes.size());
    bool moved = false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        order.push_back(reinterpret_cast<SNode*>(nodes[i]));
        // Each node still has its old row here. Sorting A, B, C into C, A, B finds C with row 2 at
        // place 0, so something moved. An unchanged order skips Reorder and its layout signals.
        moved = moved || order.back()->row != static_cast<int>(i);
    }
    if (moved) {
        m_model->Reorder(n, order);
    }
}

void CGenTreeCtrlMFCImpl::SetItemChildren(HGENNODE node, int count)
{
    m_model->SetChildCount(Node(node), count);
}

bool CGenTreeCtrlMFCImpl::GetLabelScreenRect(HGENNODE node, SRect& rect)
{
    const QModelIndex index = IndexOfNode(node);
    QRect r = visualRect(index);
    // A node under a collapsed parent has an empty rectangle. The caller's rect is left as it was
    // in that case.
    if (!index.isValid() || r.isEmpty()) {
        return false;
    }
    // The label follows the icon.
    r.setLeft(r.left() + iconSize().width() + 4);
    const QPoint topLeft = viewport()->mapToGlobal(r.topLeft());
    // Right and bottom are exclusive: a label at x = 100 that is 50 wide ends at 150.
    rect = SRect{topLeft.x(), topLeft.y(), topLeft.x() + r.width(), topLeft.y() + r.height()};
    return true;
}

void CGenTreeCtrlMFCImpl::SetFocusToTree()
{
    setFocus(Qt::OtherFocusReason);
}

bool CGenTreeCtrlMFCImpl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The view also calls this for clicks and keys that open no editor. The trigger test keeps
    // OnBeginLabelEdit from being asked for those, and the state test from being asked again
    // during an edit.
    if (index.isValid() && state() != EditingState &&
        (trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger))) {
        const HGENNODE node = NodeOfIndex(index);
        if (!OnBeginLabelEdit(node)) {
            return false;
        }
        m_editing = node;
        m_renamed = false;
    }
    return QTreeView::edit(index, trigger, event);
}

void CGenTreeCtrlMFCImpl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Both fields are copied and cleared before anything else runs. The base call may open an
    // editor on the next node, and the handler may start an edit of its own; clearing afterwards
    // would wipe out what they set.
    const HGENNODE node = m_editing;
    const bool renamed = m_renamed;
    m_editing = 0;
    m_renamed = false;
    QTreeView::closeEditor(editor, hint);
    if (node != 0 && !renamed) {
        OnEndLabelEdit(node, nullptr);  // cancelled
    }
}

bool CGenTreeCtrlMFCImpl::event(QEvent* event)
{
    if (CRKAppViewUICallbackI* cb = GetCallback()) {
        if (const auto msg = QBUI::TranslateEvent(event)) {
            // A message the callback takes stops here, and neither the view nor the handlers below
            // see it.
            if (cb->PreTranslateMessage(SMsg{msg->id, msg->wparam, msg->lparam})) {
                event->accept();
                return true;
            }
        }
    }
    return QTreeView::event(event);
}

void CGenTreeCtrlMFCImpl::focusInEvent(QFocusEvent* event)
{
    if (CRKAppViewUICallbackI* cb = GetCallback()) {
        cb->OnSetFocus();
    }
    QTreeView::focusInEvent(event);
}

void CGenTreeCtrlMFCImpl::focusOutEvent(QFocusEvent* event)
{
    if (CRKAppViewUICallbackI* cb = GetCallback()) {
        cb->OnKillFocus();
    }
    QTreeView::focusOutEvent(event);
}

void CGenTreeCtrlMFCImpl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // Swallowed before the view gets it, so a right press does not change the selection.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        if (CRKAppViewUICallbackI* cb = GetCallback()) {
            const QPoint p = event->position().toPoint();
            cb->OnLButtonDown(0, SPoint{p.x(), p.y()});
        }
    }
    QTreeView::mousePressEvent(event);
}

void CGenTreeCtrlMFCImpl::keyPressEvent(QKeyEvent* event)
{
    if (CRKAppViewUICallbackI* cb = GetCallback()) {
        // The count tells a first press (1) from an automatic repeat (2); it does not add up
        // repeats. The callback also hears of Shift+F10, as it is told before the menu opens.
        cb->OnKeyDown(QBUI::VirtualKeyOfQtKey(event->key()), event->isAutoRepeat() ? 2u : 1u, 0);
    }
    if (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        // The point -1,-1 says that the menu was asked for by key and has no mouse position.
        OnContextMenu(this, SPoint{-1, -1});
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CGenTreeCtrlMFCImpl::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        OnContextMenu(this, SPoint{-1, -1});
    } else {
        OnContextMenu(this, SPoint{event->globalPos().x(), event->globalPos().y()});
    }
    event->accept();
}

SPoint CGenTreeCtrlMFCImpl::ScreenToClient(SPoint screen)
{
    // HitTest expects viewport coordinates, so a point from the context menu has to pass through
    // here first.
    const QPoint p = viewport()->mapFromGlobal(QPoint(screen.x, screen.y));
    return SPoint{p.x(), p.y()};
}
