/*
 * Keeps a tree of nodes and presents it to Qt views in one column, with the children of a node
 * hidden until they are fetched. While a node is unfetched its children can be added, removed and
 * sorted without signals, as the views know of none; fetchMore then lets onFetch fill it and
 * announces all of them together. Each node stores its own row, which must match its place in the
 * parent's kids after every change, because indexes are made from it. Names typed in a view go to
 * onRename, which decides about them.
 */
#include "uifw/widgets/tree/CGenTreeItemModel.h"

#include "uifw/tree/CGenTreeCtrlBase.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>

namespace QBUI {

CGenTreeItemModel::CGenTreeItemModel(QObject* parent) : QAbstractItemModel(parent)
{
    // The root counts as fetched from the start. canFetchMore refuses it, so top-level nodes would
    // otherwise stay hidden.
    m_root.fetched = true;
}

CGenTreeItemModel::SNode* CGenTreeItemModel::NodeOf(const QModelIndex& index) const
{
    // An invalid index stands for the root, as is usual in Qt models. The cast lets const methods
    // hand out a node that callers may change.
    return index.isValid() ? static_cast<SNode*>(index.internalPointer()) : const_cast<SNode*>(&m_root);
}

QModelIndex CGenTreeItemModel::IndexOf(SNode* node) const
{
    if (!node || node == &m_root) {
        return {};
    }
    // The index carries the node's address and its stored row, so a row that is out of date would
    // give a wrong index.
    return createIndex(node->row, 0, node);
}

CGenTreeItemModel::SNode* CGenTreeItemModel::Insert(SNode* parent, const QString& text, int image)
{
    auto node = std::make_unique<SNode>();
    node->text = text;
    node->image = image;
    node->parent = parent;
    node->row = static_cast<int>(parent->kids.size());
    // Taken before the move below, which leaves node empty.
    SNode* raw = node.get();
    // Rows are announced only under a fetched parent. For an unfetched one rowCount says 0, and
    // the view would be told of rows it cannot find.
    if (parent->fetched) {
        beginInsertRows(IndexOf(parent), raw->row, raw->row);
        parent->kids.push_back(std::move(node));
        endInsertRows();
    } else {
        parent->kids.push_back(std::move(node));
    }
    return raw;
}

void CGenTreeItemModel::Remove(SNode* node)
{
    // Parent and row are copied because the erase destroys the node with all its descendants. The
    // root has no parent and must not be passed.
    SNode* parent = node->parent;
    const int row = node->row;
    if (parent->fetched) {
        beginRemoveRows(IndexOf(parent), row, row);
    }
    parent->kids.erase(parent->kids.begin() + row);
    // Removing row 1 of four turns rows 2 and 3 into 1 and 2. This comes before endRemoveRows,
    // since views ask for the rows again at that point.
    for (std::size_t i = static_cast<std::size_t>(row); i < parent->kids.size(); ++i) {
        parent->kids[i]->row = static_cast<int>(i);
    }
    if (parent->fetched) {
        endRemoveRows();
    }
}

void CGenTreeItemModel::Clear()
{
    beginResetModel();
    // All nodes are destroyed, so pointers to them end here. The root stays fetched and can be
    // filled again at once.
    m_root.kids.clear();
    endResetModel();
}

void CGenTreeItemModel::SetText(SNode* node, const QString& text)
{
    // Stored without going through onRename, so a rename handler can accept a name by calling this
    // without starting another rename.
    node->text = text;
    const QModelIndex index = IndexOf(node);
    emit dataChanged(index, index);
}

void CGenTreeItemModel::SetState(SNode* node, unsigned state, unsigned mask)
{
    // Only the bits in mask change. From 5, a state of 2 with mask 6 keeps bit 1, drops bit 4 and
    // sets bit 2, which gives 3.
    node->state = (node->state & ~mask) | (state & mask);
    const QModelIndex index = IndexOf(node);
    emit dataChanged(index, index);
}

void CGenTreeItemModel::SetChildCount(SNode* node, int count)
{
    // Matters only until the node is fetched, when hasChildren uses it to promise children.
    // Afterwards the real list decides.
    node->childCount = count;
}

namespace {

// Rebuilds the list by taking each child from its old row, so the rows are renumbered only when
// all have been moved. The order must name each child exactly once: one left out is destroyed with
// the old list, and one named twice leaves an empty pointer.
void MoveInOrder(CGenTreeItemModel::SNode* node, const std::vector<CGenTreeItemModel::SNode*>& order)
{
    std::vector<std::unique_ptr<CGenTreeItemModel::SNode>> kids;
    kids.reserve(order.size());
    for (CGenTreeItemModel::SNode* n : order) {
        kids.push_back(std::move(node->kids[static_cast<std::size_t>(n->row)]));
    }
    node->kids = std::move(kids);
    for (std::size_t i = 0; i < node->kids.size(); ++i) {
        node->kids[i]->row = static_cast<int>(i);
    }
}

}  // namespace

void CGenTreeItemModel::Reorder(SNode* node, const std::vector<SNode*>& order)
{
    if (!node->fetched) {
        MoveInOrder(node, order);
        return;
    }
    const QModelIndex parentIndex = IndexOf(node);
    emit layoutAboutToBeChanged({QPersistentModelIndex(parentIndex)}, QAbstractItemModel::VerticalSortHint);
    // Read after the first signal, because views may make persistent indexes of their own in
    // answer to it.
    const QModelIndexList before = persistentIndexList();
    MoveInOrder(node, order);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        SNode* n = NodeOf(old);
        // The nodes kept their addresses, so an old index still leads to its node. Only direct
        // children have a new row; indexes deeper down or elsewhere stay valid as they are.
        after.push_back(n->parent == node ? createIndex(n->row, old.column(), n) : old);
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({QPersistentModelIndex(parentIndex)}, QAbstractItemModel::VerticalSortHint);
}

void CGenTreeItemModel::SetImages(const CIndexedImageList* images)
{
    // A full reset, as the picture of any node may change. The list is not copied and must live as
    // long as it is set here, and the icons made from the former list are dropped.
    beginResetModel();
    m_images = images;
    m_icons.clear();
    endResetModel();
}

QIcon CGenTreeItemModel::IconOf(int image) const
{
    // A number outside the list, such as -1, means no picture.
    if (!m_images || image < 0 || static_cast<std::size_t>(image) >= m_images->GetImages().size()) {
        return {};
    }
    if (m_icons.size() <= static_cast<std::size_t>(image)) {
        m_icons.resize(m_images->GetImages().size());
    }
    QIcon& icon = m_icons[static_cast<std::size_t>(image)];
    // Icons are made when first asked for and then kept. One that could not be loaded stays null
    // and is tried again at the next request.
    if (icon.isNull()) {
        const auto& res = m_images->GetImages()[static_cast<std::size_t>(image)];
        QPixmap pixmap;
        if (res && res->png && pixmap.loadFromData(res->png->data(), static_cast<uint>(res->png->size()), "PNG")) {
            icon = QIcon(pixmap);
            // A picture drawn from the icon theme keeps the theme's name of it after the
            // scheme ("theme:folder"). Where the theme has the same picture open
            // ("folder-open"), an expanded node shows that: the view draws an expanded
            // node's icon in its On state.
            const std::size_t scheme = res->path.find(L':');
            // For "theme:folder" the colon is at 5, the five characters before it match, and the
            // name starts at 6, which gives "folder-open".
            if (scheme != std::wstring::npos && res->path.compare(0, scheme, L"theme") == 0) {
                const QString open = QString::fromStdWString(res->path.substr(scheme + 1)) + QStringLiteral("-open");
                if (QIcon::hasThemeIcon(open))
                    icon.addPixmap(QIcon::fromTheme(open).pixmap(pixmap.size()), QIcon::Normal, QIcon::On);
            }
        }
    }
    return icon;
}

QModelIndex CGenTreeItemModel::index(int row, int column, const QModelIndex& parent) const
{
    SNode* p = NodeOf(parent);
    // Children not yet fetched are out of reach here as well, in step with rowCount.
    if (column != 0 || row < 0 || !p->fetched || static_cast<std::size_t>(row) >= p->kids.size()) {
        return {};
    }
    return createIndex(row, 0, p->kids[static_cast<std::size_t>(row)].get());
}

QModelIndex CGenTreeItemModel::parent(const QModelIndex& child) const
{
    // A top-level node has the root as parent, and that comes out as an invalid index.
    return child.isValid() ? IndexOf(NodeOf(child)->parent) : QModelIndex();
}

int CGenTreeItemModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0) {
        return 0;
    }
    const SNode* p = NodeOf(parent);
    return p->fetched ? static_cast<int>(p->kids.size()) : 0;
}

int CGenTreeItemModel::columnCount(const QModelIndex& /*parent*/) const
{
    return 1;
}

bool CGenTreeItemModel::hasChildren(const QModelIndex& parent) const
{
    const SNode* p = NodeOf(parent);
    // Before fetching, a promised count or children already added are enough for an expand mark.
    // If the fetch then brings none, the mark goes away.
    return p->fetched ? !p->kids.empty() : (p->childCount > 0 || !p->kids.empty());
}

bool CGenTreeItemModel::canFetchMore(const QModelIndex& parent) const
{
    return parent.isValid() && !NodeOf(parent)->fetched;
}

void CGenTreeItemModel::fetchMore(const QModelIndex& parent)
{
    SNode* p = NodeOf(parent);
    if (!parent.isValid() || p->fetched) {
        return;
    }
    if (onFetch) {
        // The node is still unfetched during this call, so the children it inserts cause no
        // signals of their own.
        onFetch(p);
    }
    if (p->kids.empty()) {
        // Marked even without children, so it is not asked again, and no empty range is announced.
        p->fetched = true;
        return;
    }
    beginInsertRows(parent, 0, static_cast<int>(p->kids.size()) - 1);
    // Switched between the two signals: with three children, rows 0 to 2 are announced and
    // rowCount goes from 0 to 3 just here.
    p->fetched = true;
    endInsertRows();
}

QVariant CGenTreeItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const SNode* n = NodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return n->text;
    case Qt::DecorationRole:
        return IconOf(n->image);
    case Qt::FontRole:
        if (n->state & QBUI::TVIS_BOLD) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::BackgroundRole:
        // Goes together with the text colour under ForegroundRole. Changing only one of the two
        // could leave the text hard to read.
        if (n->state & QBUI::TVIS_DROPHILITED) {
            return QGuiApplication::palette().brush(QPalette::Highlight);
        }
        return {};
    case Qt::ForegroundRole:
        if (n->state & QBUI::TVIS_DROPHILITED) {
            return QGuiApplication::palette().brush(QPalette::HighlightedText);
        }
        return {};
    default:
        return {};
    }
}

bool CGenTreeItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !onRename) {
        return false;
    }
    // Nothing is stored here and no signal is sent. The handler does both through SetText if it
    // accepts the name, and its result tells the view whether it did.
    return onRename(NodeOf(index), value.toString());
}

Qt::ItemFlags CGenTreeItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Every node is offered as editable; whether an edit may start is settled in the view, through
    // its edit triggers and OnBeginLabelEdit.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

}  // namespace QBUI
