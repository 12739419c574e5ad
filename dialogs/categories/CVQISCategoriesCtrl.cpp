/*
 * Shows the catalogue's categories as a tree and lets the user add, rename, delete, move and check
 * them. Each item carries a node number; m_items leads from the number to the item and the manager
 * from the number to the category, so the two must change together. Init makes the manager and has
 * to run before FillTree, which makes the nodes. Edits change the tree at once and are recorded
 * with the manager. SetSelectionValues keeps the map it was given, and GetChanges compares the
 * check states with it.
 */
#include "dialogs/categories/CVQISCategoriesCtrl.h"

#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/text/VQPathText.h"
#include "core/text/VQStrHelpers.h"
#include "core/uicontext/CVQUIQuestionerI.h"
#include "model/categories/CVQTreeWlkDirectImpl.h"
#include "uifw/menus/CMenuDesc.h"
#include "uifw/resources/CResourceManagerBase.h"
#include "uifw/resources/VQResourceManager.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/containers/VQContainerSupport.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QThread>

#include <algorithm>

namespace {

constexpr int kNodeRole = Qt::UserRole;
// The state picture's index: 0 none, 1 unselected, 2 selected, 3 partial.
constexpr int kStateRole = Qt::UserRole + 1;

int StateIndexOf(ESelectionValue value)
{
    switch (value) {
    case svNone:
        return 0;
    case svSelected:
        return 2;
    case svUnselected:
        return 1;
    case svPartial:
        return 3;
    }
    return 1;
}

// An item with no stored state reads as 0 and so as svNone; an index out of range counts as
// unselected.
ESelectionValue ValueOfStateIndex(int index)
{
    switch (index) {
    case 0:
        return svNone;
    case 2:
        return svSelected;
    case 3:
        return svPartial;
    default:
        return svUnselected;
    }
}

// Label editing ends through the control, which may refuse the text.
class CCategoryLabelDelegate : public QStyledItemDelegate {
public:
    explicit CCategoryLabelDelegate(CVQISCategoriesCtrl* control) : QStyledItemDelegate(control), m_control(control) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        const auto node = static_cast<HCTGNODE>(index.data(kNodeRole).toUInt());
        const std::wstring text = line->text().toStdWString();
        // The model takes the new text only if the control accepts it; on a refusal the item keeps
        // its old name.
        if (m_control->OnEndLabelEdit(node, text))
            model->setData(index, line->text(), Qt::DisplayRole);
    }

private:
    CVQISCategoriesCtrl* m_control;
};

} // namespace

CVQISCategoriesCtrl::CVQISCategoriesCtrl(CVQUICntxPtr uiCntx, std::shared_ptr<CVQCatalog> catalog, bool checkBoxes,
                                         QWidget* parent)
    : QTreeWidget(parent), m_uiCntx(std::move(uiCntx)), m_catalog(std::move(catalog)), m_checkBoxes(checkBoxes)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Double clicks and keys do not open an editor by themselves: editing starts through editItem,
    // so EditSelectedLabel can keep the root out.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setItemDelegate(new CCategoryLabelDelegate(this));
}

CVQISCategoriesCtrl::~CVQISCategoriesCtrl() = default;

void CVQISCategoriesCtrl::CheckGuiThread() { VQVerify(QThread::currentThread() == qApp->thread()); }

void CVQISCategoriesCtrl::Init()
{
    VQVerifyNotNull(m_catalog);
    const CVQCatModuleISCtgPtr module = m_catalog->GetCategoriesModule();
    VQVerifyNotNull(module);
    m_manager = std::make_shared<CVQVirtualISCtgMngr>(module);
    m_statePictures[0] = RKUIMFC::LoadViewIcon(kIconUnselected);
    m_statePictures[1] = m_statePictures[0];
    m_statePictures[2] = RKUIMFC::LoadViewIcon(kIconSelected);
    m_statePictures[3] = RKUIMFC::LoadViewIcon(kIconPartial);
}

QTreeWidgetItem* CVQISCategoriesCtrl::ItemOf(HCTGNODE node) const
{
    const auto it = m_items.find(node);
    return it == m_items.end() ? nullptr : it->second;
}

HCTGNODE CVQISCategoriesCtrl::NodeOf(const QTreeWidgetItem* item) const
{
    return item ? static_cast<HCTGNODE>(item->data(0, kNodeRole).toUInt()) : 0;
}

std::wstring CVQISCategoriesCtrl::GetNodeText(HCTGNODE node) const
{
    const QTreeWidgetItem* item = ItemOf(node);
    return item ? item->text(0).toStdWString() : std::wstring();
}

HCTGNODE CVQISCategoriesCtrl::GetSelectedNode() const { return NodeOf(currentItem()); }

// Gives 0 for the root as well as for an unknown node; callers use this to tell the root, which
// may not be renamed or deleted.
HCTGNODE CVQISCategoriesCtrl::GetParentNode(HCTGNODE node) const
{
    const QTreeWidgetItem* item = ItemOf(node);
    return item ? NodeOf(item->parent()) : 0;
}

std::vector<HCTGNODE> CVQISCategoriesCtrl::GetChildNodes(HCTGNODE node) const
{
    std::vector<HCTGNODE> nodes;
    if (const QTreeWidgetItem* item = ItemOf(node)) {
        for (int i = 0; i < item->childCount(); ++i)
            nodes.push_back(NodeOf(item->child(i)));
    }
    return nodes;
}

void CVQISCategoriesCtrl::SelectNode(HCTGNODE node)
{
    if (QTreeWidgetItem* item = ItemOf(node))
        setCurrentItem(item);
}

// The state is stored even in a tree without check boxes, only the icon is left out. IsOnStateIcon
// relies on the missing icon to treat a click as a plain one.
void CVQISCategoriesCtrl::ShowStatePicture(QTreeWidgetItem* item, ESelectionValue value)
{
    const int index = StateIndexOf(value);
    item->setData(0, kStateRole, index);
    item->setIcon(0, m_checkBoxes && index != 0 ? m_statePictures[index] : QIcon());
}

HCTGNODE CVQISCategoriesCtrl::InsertNode(const std::wstring& text, HCTGNODE parent)
{
    QTreeWidgetItem* parentItem = parent ? ItemOf(parent) : nullptr;
    // A parent that was named must exist: without the check the node would become a second
    // top-level item.
    VQVerify(parent == 0 || parentItem != nullptr);
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
    // Each new item takes the next number, so a copied node gets a new one and CopySubtree has to
    // hand the category over to it.
    const HCTGNODE node = m_nextNode++;
    item->setText(0, QString::fromStdWString(text));
    item->setData(0, kNodeRole, node);
    // Every category but the root can be renamed in place; a new node starts unchecked.
    if (parentItem)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    ShowStatePicture(item, parentItem ? svUnselected : svNone);
    m_items[node] = item;
    return node;
}

void CVQISCategoriesCtrl::FillTree()
{
    VQVerifyNotNull(m_manager);
    clear();
    m_items.clear();
    const CVQCatModuleISCtgPtr module = m_catalog->GetCategoriesModule();
    const CVQISCategoryPtr rootCategory = module->GetRoot();
    m_root = InsertNode(LoadResStringOrThrow(kIdsRoot), 0);
    SelectNode(m_root);
    m_manager->AddRecord(m_root, 0, rootCategory);
    CVQTreeWlkDirectImpl walker(rootCategory);
    walker.First();
    std::vector<HCTGNODE> parents;
    for (CVQISCategoryPtr category = walker.Next(); category; category = walker.Next()) {
        // The parent must already have its record, so the walk has to give parents before
        // children; a category whose parent has none goes directly under the root.
        HCTGNODE parent = m_manager->GetHandleByCategory(category->GetParent());
        if (parent == 0)
            parent = m_root;
        const HCTGNODE node = InsertNode(category->GetText(), parent);
        m_manager->AddRecord(node, parent, category);
        if (std::find(parents.begin(), parents.end(), parent) == parents.end())
            parents.push_back(parent);
    }
    for (const HCTGNODE parent : parents)
        SortChildren(parent);
    ItemOf(m_root)->setExpanded(true);
}

void CVQISCategoriesCtrl::SortChildren(HCTGNODE node)
{
    QTreeWidgetItem* item = ItemOf(node);
    if (!item)
        return;
    // Taking the children out moves the current item away if it was among them, so the selection
    // is kept and set again. The items are only detached, not deleted, and their pointers in
    // m_items stay valid.
    const HCTGNODE selected = GetSelectedNode();
    QList<QTreeWidgetItem*> children = item->takeChildren();
    std::stable_sort(children.begin(), children.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return CompareNoCase(a->text(0).toStdWString(), b->text(0).toStdWString()) < 0;
    });
    item->addChildren(children);
    if (selected != 0)
        SelectNode(selected);
}

void CVQISCategoriesCtrl::PostSortChildren(HCTGNODE node)
{
    // Once the edit has ended: the node's new text must be in place first.
    QMetaObject::invokeMethod(this, [this, node] { SortChildren(node); }, Qt::QueuedConnection);
}

ESelectionValue CVQISCategoriesCtrl::GetSelectionValue(HCTGNODE node) const
{
    const QTreeWidgetItem* item = ItemOf(node);
    return item ? ValueOfStateIndex(item->data(0, kStateRole).toInt()) : svNone;
}

void CVQISCategoriesCtrl::SetSelectionValue(HCTGNODE node, int value)
{
    if (value < svNone || value > svPartial)
        return;
    if (QTreeWidgetItem* item = ItemOf(node))
        ShowStatePicture(item, static_cast<ESelectionValue>(value));
}

ESelectionValue CVQISCategoriesCtrl::ToggleSelectionValue(HCTGNODE node)
{
    const ESelectionValue value = GetSelectionValue(node);
    if (value == svNone)
        return svNone;
    // Partly selected goes to selected, then to unselected; toggling does not lead back to
    // partial.
    const ESelectionValue toggled = value == svSelected ? svUnselected : svSelected;
    SetSelectionValue(node, toggled);
    return toggled;
}

void CVQISCategoriesCtrl::SetAncestorsValue(HCTGNODE node, ESelectionValue value)
{
    // Stops below the root, which has no check state. With A, B below it and C below that, the
    // value for C is copied to B and A.
    for (HCTGNODE parent = GetParentNode(node); parent != 0 && parent != m_root; parent = GetParentNode(parent))
        SetSelectionValue(parent, value);
}

void CVQISCategoriesCtrl::SetSelectionValues(std::shared_ptr<const CtgSelectionMap> values)
{
    CheckGuiThread();
    // The map stays as the starting point for GetChanges. Nodes not in it keep their marks, so
    // ClearSelectionValues, which resets the nodes of the current map, has to run before a new map
    // replaces it.
    m_values = std::move(values);
    SetSelectionValue(m_root, svNone);
    if (!m_values)
        return;
    for (const auto& [category, value] : *m_values) {
        const HCTGNODE node = m_manager->GetHandleByCategory(category);
        if (node == 0)
            continue;
        SetSelectionValue(node, value);
        // Each hit scrolls again, so the view follows the last selected or partial entry of the
        // map.
        if (value == svSelected || value == svPartial)
            scrollToItem(ItemOf(node), QAbstractItemView::PositionAtTop);
    }
}

void CVQISCategoriesCtrl::ClearSelectionValues()
{
    CheckGuiThread();
    if (!m_checkBoxes || !m_values)
        return;
    for (const auto& entry : *m_values)
        SetSelectionValue(m_manager->GetHandleByCategory(entry.first), svUnselected);
}

void CVQISCategoriesCtrl::CollectDescendants(HCTGNODE node, std::vector<HCTGNODE>& nodes) const
{
    // Parents come before their children: for a node with children B and D, and C below B, the
    // result is B, C, D. The node itself is not included.
    for (const HCTGNODE child : GetChildNodes(node)) {
        nodes.push_back(child);
        CollectDescendants(child, nodes);
    }
}

void CVQISCategoriesCtrl::GetChanges(CVQISCtgColWeak& added, CVQISCtgColWeak& removed)
{
    added.Clear();
    removed.Clear();
    std::vector<HCTGNODE> nodes;
    CollectDescendants(m_root, nodes);
    for (const HCTGNODE node : nodes) {
        const ESelectionValue value = GetSelectionValue(node);
        if (value != svSelected && value != svUnselected)
            continue;
        // Categories made in the dialog must be committed first: until then there is no object to
        // lock, and they are left out.
        const CVQISCategoryPtr category = m_manager->GetCategoryByHandle(node).lock();
        if (!category)
            continue;
        // Known means that the starting map holds the category. Partial then checked is added,
        // partial then cleared is removed, absent then checked is added; selected and left alone
        // is in neither list, as is a box still partial.
        const auto before = m_values ? m_values->find(category) : CtgSelectionMap::const_iterator();
        const bool known = m_values && before != m_values->end();
        if (value == svSelected && (!known || before->second == svPartial))
            added.Add(category);
        else if (value == svUnselected && known)
            removed.Add(category);
    }
}

std::wstring CVQISCategoriesCtrl::MakeUniqueName(HCTGNODE parent) const
{
    const std::wstring base = LoadResStringOrThrow(kIdsNewCategory);
    const auto taken = [&](const std::wstring& name) {
        for (const HCTGNODE child : GetChildNodes(parent)) {
            if (EqualsNoCase(GetNodeText(child), name))
                return true;
        }
        return false;
    };
    std::wstring name = base;
    // Names are compared without case. If the parent already has the base name and the base name
    // followed by 1, the result ends in 2.
    for (int i = 1; taken(name); ++i)
        name = base + L" " + std::to_wstring(i);
    return name;
}

void CVQISCategoriesCtrl::AddNewCategory()
{
    const HCTGNODE parent = GetSelectedNode();
    VQVerify(parent != 0);
    const std::wstring name = MakeUniqueName(parent);
    const HCTGNODE node = InsertNode(name, parent);
    // Sorted before the editor opens, as sorting takes the items out of the tree for a moment. The
    // category is recorded under its default name before editing, so the label edit is a plain
    // rename and giving it up keeps that name.
    SortChildren(parent);
    ItemOf(parent)->setExpanded(true);
    SelectNode(node);
    scrollToItem(ItemOf(node), QAbstractItemView::PositionAtTop);
    m_manager->AddCategory(node, parent, name);
    editItem(ItemOf(node), 0);
}

void CVQISCategoriesCtrl::EditSelectedLabel()
{
    const HCTGNODE node = GetSelectedNode();
    // F2 comes here whatever the state of the Rename button, so the root is refused again.
    if (node == 0 || GetParentNode(node) == 0)
        return;
    editItem(ItemOf(node), 0);
}

void CVQISCategoriesCtrl::DeleteNode(HCTGNODE node)
{
    // The numbers are gathered first because deleting the item deletes its children too. They
    // leave m_items before that, so a slot run by the change of the current item finds no dead
    // pointer there.
    std::vector<HCTGNODE> nodes{node};
    CollectDescendants(node, nodes);
    QTreeWidgetItem* item = ItemOf(node);
    for (const HCTGNODE gone : nodes)
        m_items.erase(gone);
    delete item;
}

void CVQISCategoriesCtrl::DeleteSelectedCategory()
{
    const HCTGNODE node = GetSelectedNode();
    if (node == 0 || GetParentNode(node) == 0)
        return;
    SUIAnswer answer;
    // No is set beforehand: if the questioner leaves the answer alone, nothing is deleted.
    answer.answer = UIANSWER_NO;
    const CVQUIQuestionerPtr questioner = m_uiCntx ? m_uiCntx->GetQuestioner() : nullptr;
    VQVerifyNotNull(questioner);
    questioner->Ask({kQuestionYesNo, LoadResStringOrThrow(kIdsAskDelete), {}}, answer);
    if (answer.answer != UIANSWER_YES)
        return;
    // The descendants are read while the tree still has them, so DeleteNode comes last.
    std::vector<HCTGNODE> descendants;
    CollectDescendants(node, descendants);
    m_manager->DeleteCategory(node, descendants);
    DeleteNode(node);
}

void CVQISCategoriesCtrl::AddSiblingOrChild(bool child)
{
    if (!child) {
        if (GetSelectedNode() == 0)
            SelectNode(m_root);
        // On the root there is no parent to go to, so the new category becomes its child;
        // elsewhere the parent is selected and the new one becomes a sibling. For a child,
        // AddNewCategory requires a selection.
        const HCTGNODE parent = GetParentNode(GetSelectedNode());
        if (parent != 0)
            SelectNode(parent);
    }
    AddNewCategory();
}

// Called by the delegate before the text is in the item; true lets it be written. Empty text is
// refused silently, an unusable name with a warning.
bool CVQISCategoriesCtrl::OnEndLabelEdit(HCTGNODE node, const std::wstring& text)
{
    if (text.empty() || node == 0)
        return false;
    const HCTGNODE parent = GetParentNode(node);
    bool taken = false;
    for (const HCTGNODE sibling : GetChildNodes(parent))
        taken = taken || EqualsNoCase(GetNodeText(sibling), text);
    if (!IsValidObjectName(text) || taken) {
        ShowAppWarning(LoadResStringOrThrow(kIdsNameRefused));
        return false;
    }
    m_manager->RenameCategory(node, text);
    PostSortChildren(parent);
    return true;
}

void CVQISCategoriesCtrl::SetDropHighlightById(ULONGLONG id, bool on)
{
    HCTGNODE node = 0;
    if (!m_manager->GetHandleById(id, node))
        return;
    if (QTreeWidgetItem* item = ItemOf(node)) {
        QFont font = item->font(0);
        // The underline is more than decoration: IsDropHighlighted reads it to tell whether the
        // node is highlighted.
        font.setUnderline(on);
        item->setFont(0, font);
        item->setBackground(0, on ? palette().highlight() : QBrush());
        item->setForeground(0, on ? palette().highlightedText() : QBrush());
    }
}

bool CVQISCategoriesCtrl::IsDropHighlighted(HCTGNODE node) const
{
    const QTreeWidgetItem* item = ItemOf(node);
    return item && item->font(0).underline();
}

bool CVQISCategoriesCtrl::CanDragCategory(ULONGLONG id) const
{
    CVQVirtualISCtgMngr::SRecord record;
    if (!m_manager->FindById(id, nullptr, &record) || record.node == 0)
        return false;
    if (record.node == m_root)
        return false;
    const CVQISCategoryPtr category = record.category.lock();
    if (!category)
        return true; // created in the dialog
    return !m_catalog->GetCategoriesModule()->IsRoot(category);
}

HCTGNODE CVQISCategoriesCtrl::CopyNode(HCTGNODE node, HCTGNODE newParent)
{
    const QTreeWidgetItem* item = ItemOf(node);
    VQVerify(item != nullptr);
    // Only the first 256 characters of the label are copied, so one of 300 loses its last 44. The
    // check state goes along, so that a move keeps the user's checks.
    const HCTGNODE copy = InsertNode(item->text(0).left(256).toStdWString(), newParent);
    ShowStatePicture(ItemOf(copy), GetSelectionValue(node));
    return copy;
}

HCTGNODE CVQISCategoriesCtrl::CopySubtree(HCTGNODE node, HCTGNODE newParent)
{
    const HCTGNODE copy = CopyNode(node, newParent);
    // The record goes to the copy before the old nodes are deleted, so that the category keeps a
    // live handle. The old children can still be read, as they hang on the tree item and not on
    // the record.
    m_manager->ReplaceHandle(node, copy);
    for (const HCTGNODE child : GetChildNodes(node))
        CopySubtree(child, copy);
    SortChildren(newParent);
    return copy;
}

void CVQISCategoriesCtrl::MoveCategoryNode(ULONGLONG id, ULONGLONG newParentId)
{
    RunUserActionGuarded(L"CVQISCategoriesCtrl::MoveCategoryNode", [&] {
        HCTGNODE node = 0;
        HCTGNODE newParent = 0;
        VQVerify(m_manager->GetHandleById(id, node) && node != 0 && ItemOf(node));
        VQVerify(m_manager->GetHandleById(newParentId, newParent) && newParent != 0 && ItemOf(newParent));
        // Onto itself or into its own subtree the copy would be deleted with the node.
        for (HCTGNODE above = newParent; above != 0; above = GetParentNode(above))
            VQVerify(above != node);
        // The order keeps tree and manager in step: the manager records the move under the old
        // number, the copies take over the records, and only then is the old subtree deleted.
        // Selecting the copy first keeps the current item from landing on a neighbour.
        m_manager->MoveCategory(node, newParent);
        const HCTGNODE copy = CopySubtree(node, newParent);
        SelectNode(copy);
        DeleteNode(node);
    });
}

void CVQISCategoriesCtrl::ToggleWithShift(HCTGNODE node, bool shift)
{
    // The ancestors take the node's new value and are not toggled themselves. The root gives
    // svNone and changes nothing.
    const ESelectionValue value = ToggleSelectionValue(node);
    if (shift && value != svNone)
        SetAncestorsValue(node, value);
}

void CVQISCategoriesCtrl::keyPressEvent(QKeyEvent* event)
{
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    bool handled = false;
    const bool ran = RunUserActionGuarded(L"CVQISCategoriesCtrl::keyPressEvent", [&] {
        switch (event->key()) {
        case Qt::Key_Insert:
            AddSiblingOrChild(shift);
            handled = true;
            return;
        case Qt::Key_Delete:
            DeleteSelectedCategory();
            handled = true;
            return;
        case Qt::Key_F2:
            EditSelectedLabel();
            handled = true;
            return;
        case Qt::Key_Space:
            if (m_checkBoxes && GetSelectedNode() != 0)
                ToggleWithShift(GetSelectedNode(), shift);
            // Space counts as handled even without check boxes, so the base class does not use it
            // for its own selection or search.
            handled = true;
            return;
        default:
            break;
        }
    });
    // When the guard returns false the key is not passed on either, or the base class would act on
    // it as well.
    if (handled || !ran)
        return;
    QTreeWidget::keyPressEvent(event);
}

void CVQISCategoriesCtrl::keyReleaseEvent(QKeyEvent* event)
{
    // The press was handled here, so the base class must not see a release without it.
    if (event->key() == Qt::Key_Space)
        return;
    QTreeWidget::keyReleaseEvent(event);
}

bool CVQISCategoriesCtrl::IsOnStateIcon(const QTreeWidgetItem* item, QPoint point) const
{
    if (!item || item->icon(0).isNull())
        return false;
    // With an icon 16 wide the field is 20 pixels: for a cell starting at x 40, x from 40 to 59
    // counts.
    const QRect rect = visualItemRect(item);
    // The picture stands at the left end of the item's cell.
    const QRect icon(rect.left(), rect.top(), iconSize().width() + 4, rect.height());
    return icon.contains(point);
}

void CVQISCategoriesCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return; // the menu comes with the context-menu event
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // A click on the picture is finished here and does not reach the base class. The root has no
    // parent item, so its clicks go on to the base class.
    if (m_checkBoxes && event->button() == Qt::LeftButton && item && item->parent() &&
        IsOnStateIcon(item, event->position().toPoint())) {
        const HCTGNODE node = NodeOf(item);
        SelectNode(node);
        ToggleWithShift(node, (event->modifiers() & Qt::ShiftModifier) != 0);
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CVQISCategoriesCtrl::ShowMenu(HCTGNODE node, QPoint globalPoint)
{
    // mousePressEvent ignores the right button, so the node is selected here; the commands work on
    // the selected node.
    SelectNode(node);
    CMenuDesc desc;
    VQVerify(GetCurrentResourceManager()->LoadMenu(desc, kMenuId));
    // When the resource holds a single popup, its entries are shown directly. Deeper popups are
    // left out, since only separators and visible commands are added.
    const std::vector<SMenuItem>* items = &desc.Items();
    if (items->size() == 1 && (*items)[0].kind == SMenuItem::Kind::Popup)
        items = &(*items)[0].items;
    QMenu menu(this);
    for (const SMenuItem& entry : *items) {
        if (entry.kind == SMenuItem::Kind::Separator) {
            menu.addSeparator();
        } else if (entry.kind == SMenuItem::Kind::Command && !entry.hidden) {
            QAction* action = menu.addAction(QString::fromStdWString(entry.text));
            action->setData(static_cast<uint>(entry.id));
        }
    }
    QAction* chosen = menu.exec(globalPoint);
    // The chosen id goes to the command handler, which the dialog points at the same OnCommand as
    // its buttons; closing the menu without a choice gives null.
    if (chosen && m_onCommand)
        m_onCommand(chosen->data().toUInt());
}

void CVQISCategoriesCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    RunUserActionGuarded(L"CVQISCategoriesCtrl::contextMenuEvent", [&] {
        setFocus();
        HCTGNODE node = 0;
        QPoint point;
        if (event->reason() == QContextMenuEvent::Keyboard) {
            // The menu key has no mouse position, so the menu opens at the left edge of the
            // selected item, halfway down its row.
            node = GetSelectedNode();
            if (QTreeWidgetItem* item = ItemOf(node)) {
                const QRect rect = visualItemRect(item);
                point = viewport()->mapToGlobal(QPoint(rect.left(), rect.center().y()));
            }
        } else {
            node = NodeOf(itemAt(viewport()->mapFromGlobal(event->globalPos())));
            point = event->globalPos();
        }
        if (node == 0)
            return;
        ShowMenu(node, point);
    });
}
