/*
 * Shows a folder hierarchy whose nodes each carry a check state as item data, drawn by a custom
 * delegate in front of the folder icon. SetRootPath builds the root and reads its first level;
 * deeper levels are read through the itemExpanded signal, and LoadChildren gives new nodes the
 * state of their parent. Mouse and space bar both end in SetCheckState, which pushes a state down
 * over loaded nodes and then recomputes the ancestors. GetCheckedFolders relies on that result: it
 * descends only below partly checked nodes.
 */
#include "uifw/widgets/tree/CShellSelectTreeCtrl.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"

#include <QFileIconProvider>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace XTPExt {

namespace {

// A role of its own rather than Qt::CheckStateRole, so the plain delegate draws no check box
// beside the state image.
constexpr int kStateRole = Qt::UserRole + 1;
constexpr int kFolderItemType = QTreeWidgetItem::UserType + 1;
// Room of the state image in front of the folder's own icon.
constexpr int kStateSpace = CShellSelectTreeCtrl::kStateImageWidth + 2;

class CFolderItem : public QTreeWidgetItem {
public:
    explicit CFolderItem(std::wstring folder) : QTreeWidgetItem(kFolderItemType), path(std::move(folder)) {}

    std::wstring path;
    bool loaded = false;
};

CFolderItem* FolderOf(QTreeWidgetItem* item)
{
    // The type tag is what makes the static_cast valid: only CFolderItem is created with
    // kFolderItemType. Null and items of other types give null.
    return item && item->type() == kFolderItemType ? static_cast<CFolderItem*>(item) : nullptr;
}

const CFolderItem* FolderOf(const QTreeWidgetItem* item)
{
    return item && item->type() == kFolderItemType ? static_cast<const CFolderItem*>(item) : nullptr;
}

// Draws the state image in front of what the plain delegate draws.
class CStateImageDelegate : public QStyledItemDelegate {
public:
    explicit CStateImageDelegate(CShellSelectTreeCtrl* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (const QPixmap* image = m_tree->StateImage(index.data(kStateRole).toInt())) {
            // Centres the image in the row: in a row 20 pixels high, a 16-pixel image starts 2
            // pixels below the top.
            const int top = option.rect.top() + (option.rect.height() - image->height()) / 2;
            painter->drawPixmap(option.rect.left() + 1, top, *image);
        }
        QStyleOptionViewItem rest(option);
        // Text and icon move right by the same kStateSpace that sizeHint adds and IsOnStateImage
        // tests, so the three must change together.
        rest.rect.setLeft(option.rect.left() + kStateSpace);
        QStyledItemDelegate::paint(painter, rest, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return QSize(size.width() + kStateSpace, std::max(size.height(), CShellSelectTreeCtrl::kStateImageWidth));
    }

private:
    CShellSelectTreeCtrl* m_tree;
};

std::wstring ChildPath(const std::wstring& parent, const std::wstring& name)
{
    // The root directory already ends in a slash: "/" and "usr" give "/usr", while "/home" and
    // "data" give "/home/data".
    if (!parent.empty() && parent.back() == L'/') {
        return parent + name;
    }
    return parent + L'/' + name;
}

// The subfolders of a folder (not links to folders), sorted by name without regard to case;
// an unreadable folder has none.
std::vector<std::wstring> ListSubfolders(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(std::filesystem::path(qbwin::WideToUtf8(folder)),
                                           std::filesystem::directory_options::skip_permission_denied, ec);
    // A failure to open leaves the iterator at the end, and one while advancing sets ec; either
    // way the loop stops without throwing and the names found so far are kept.
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        // symlink_status looks at the entry itself, so a link to a folder is not a directory here
        // and a link cycle cannot make the tree endless.
        if (it->symlink_status(statError).type() == std::filesystem::file_type::directory && !statError) {
            names.push_back(qbwin::Utf8ToWide(it->path().filename().string()));
        }
    }
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        const int order = QString::fromStdWString(a).compare(QString::fromStdWString(b), Qt::CaseInsensitive);
        // Names that differ only in case compare equal above; the plain comparison then puts
        // "Docs" before "docs", so the order does not depend on the directory listing.
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

}  // namespace

CShellSelectTreeCtrl::CShellSelectTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The view does not own its delegate; the tree passed as parent to the delegate deletes it.
    setItemDelegate(new CStateImageDelegate(this));
    m_folderIcon = QFileIconProvider().icon(QAbstractFileIconProvider::Folder);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { LoadChildren(item); });
}

void CShellSelectTreeCtrl::SetCheckBitmap(UINT id)
{
    const auto bitmap = LoadBitmapFromCommonRC(id);
    QPixmap strip;
    // Throws before m_stateImages is touched, so a failed load leaves the earlier images in use.
    if (!bitmap->png || !strip.loadFromData(bitmap->png->data(), static_cast<uint>(bitmap->png->size()), "PNG")) {
        throw CVQRCError();
    }
    strip.setMask(strip.createMaskFromColor(QColor(0xFF, 0x00, 0xFF), Qt::MaskInColor));
    m_stateImages.clear();
    // Only whole images are cut: a strip 70 pixels wide gives four, at 0, 16, 32 and 48, and the
    // last 6 pixels are ignored. The position in the strip is the state number.
    for (int x = 0; x + kStateImageWidth <= strip.width(); x += kStateImageWidth) {
        m_stateImages.push_back(strip.copy(x, 0, kStateImageWidth, strip.height()));
    }
    viewport()->update();
}

const QPixmap* CShellSelectTreeCtrl::StateImage(int state) const
{
    // Image 0 stands for "no state" and is never drawn.
    if (state <= kStateNone || static_cast<std::size_t>(state) >= m_stateImages.size()) {
        return nullptr;
    }
    // Points into m_stateImages, so it is valid only until the next SetCheckBitmap.
    return &m_stateImages[static_cast<std::size_t>(state)];
}

QTreeWidgetItem* CShellSelectTreeCtrl::AddFolder(QTreeWidgetItem* parent, std::wstring path, const QString& text)
{
    auto* item = new CFolderItem(std::move(path));
    item->setText(0, text);
    item->setIcon(0, m_folderIcon);
    item->setData(0, kStateRole, kStateNone);
    // An expand button until the folder is read.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (parent) {
        parent->addChild(item);
    } else {
        addTopLevelItem(item);
    }
    return item;
}

void CShellSelectTreeCtrl::SetRootPath(const std::wstring& path)
{
    // Deletes all items, so item pointers obtained earlier are no longer valid.
    clear();
    m_hiddenBelowRoot = false;
    QTreeWidgetItem* root = AddFolder(nullptr, path, QString::fromStdWString(path));
    // The root must already be in the tree, because LoadChildren recognises it through RootItem().
    // Expanding it afterwards emits itemExpanded, which finds the folder loaded and returns.
    LoadChildren(root);
    root->setExpanded(true);
}

bool CShellSelectTreeCtrl::IsLoaded(const QTreeWidgetItem* item) const
{
    const CFolderItem* folder = FolderOf(item);
    return folder && folder->loaded;
}

void CShellSelectTreeCtrl::LoadChildren(QTreeWidgetItem* item)
{
    CFolderItem* folder = FolderOf(item);
    if (!folder || folder->loaded) {
        return;
    }
    // Each folder is read once, even when the listing comes back empty; later changes on disk
    // appear only after a new SetRootPath.
    folder->loaded = true;
    // The root has no parent to take a state from, so it starts unchecked here, before its state
    // is read for the children.
    if (item == RootItem()) {
        SetCheckState(item, kStateUnchecked);
    }
    // Every new folder takes its parent's state, so the parent keeps it and nothing above
    // changes.
    const int state = GetCheckState(item);
    for (const std::wstring& name : ListSubfolders(folder->path)) {
        std::wstring path = ChildPath(folder->path, name);
        if (m_shown && !m_shown(path)) {
            m_hiddenBelowRoot = m_hiddenBelowRoot || item == RootItem();
            continue;
        }
        QTreeWidgetItem* child = AddFolder(item, std::move(path), QString::fromStdWString(name));
        SetStateOnly(child, state);
    }
    // From now on the expand button depends on real children, so a folder with no visible
    // subfolders loses it.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

int CShellSelectTreeCtrl::GetCheckState(const QTreeWidgetItem* item) const
{
    return item ? item->data(0, kStateRole).toInt() : kStateNone;
}

void CShellSelectTreeCtrl::SetStateOnly(QTreeWidgetItem* item, int state)
{
    item->setData(0, kStateRole, state);
}

void CShellSelectTreeCtrl::SetCheckState(QTreeWidgetItem* item, int state)
{
    if (!item) {
        return;
    }
    // An explicit stack instead of recursion, so the depth of the folder tree does not matter.
    std::vector<QTreeWidgetItem*> pending{item};
    while (!pending.empty()) {
        QTreeWidgetItem* node = pending.back();
        pending.pop_back();
        SetStateOnly(node, state);
        for (int i = 0; i < node->childCount(); ++i) {
            pending.push_back(node->child(i));
        }
    }
    // Walks up while all siblings agree. With A and B unchecked below the root, checking A finds B
    // different and makes the root partly checked; checking B as well finds both equal and makes
    // the root checked.
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) {
        bool differs = false;
        for (int i = 0; i < parent->childCount() && !differs; ++i) {
            differs = GetCheckState(parent->child(i)) != state;
        }
        if (differs) {
            // A partly checked node makes every node above it partly checked too, so no further
            // siblings need comparing.
            for (QTreeWidgetItem* above = parent; above; above = above->parent()) {
                SetStateOnly(above, kStatePartial);
            }
            return;
        }
        SetStateOnly(parent, state);
    }
}

void CShellSelectTreeCtrl::ToggleCheck(QTreeWidgetItem* item)
{
    SetCheckState(item, GetCheckState(item) == kStateChecked ? kStateUnchecked : kStateChecked);
}

std::wstring CShellSelectTreeCtrl::GetFolderPath(const QTreeWidgetItem* item) const
{
    const CFolderItem* folder = FolderOf(item);
    return folder ? folder->path : std::wstring();
}

void CShellSelectTreeCtrl::GetCheckedFolders(std::vector<std::wstring>& folders) const
{
    folders.clear();
    std::vector<const QTreeWidgetItem*> pending;
    if (const QTreeWidgetItem* root = RootItem()) {
        pending.push_back(root);
    }
    while (!pending.empty()) {
        const QTreeWidgetItem* node = pending.back();
        pending.pop_back();
        const int state = GetCheckState(node);
        // Nothing below a checked node is visited. With A checked, and B partly checked because
        // only its child C is, the result is A and B/C; unchecked nodes drop out with all below
        // them.
        if (state == kStateChecked) {
            folders.push_back(GetFolderPath(node));
        } else if (state == kStatePartial) {
            // Reversed onto the stack, so that the folders come out in tree order.
            for (int i = node->childCount() - 1; i >= 0; --i) {
                pending.push_back(node->child(i));
            }
        }
    }
}

bool CShellSelectTreeCtrl::IsRootChecked() const
{
    return GetCheckState(RootItem()) == kStateChecked;
}

bool CShellSelectTreeCtrl::IsOnStateImage(const QTreeWidgetItem* item, QPoint point) const
{
    if (!item) {
        return false;
    }
    const QRect rect = visualItemRect(item);
    // The clickable strip is the full 18 pixels reserved by the delegate, including the gaps
    // beside the 16-pixel image.
    return rect.contains(point) && point.x() < rect.left() + kStateSpace;
}

void CShellSelectTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(point);
    // A press on the state image stops here, so it toggles the folder without changing the
    // selection or the current item.
    if (event->button() == Qt::LeftButton && IsOnStateImage(item, point)) {
        ToggleCheck(item);
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CShellSelectTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        // Without a current item this does nothing: GetCheckState answers kStateNone for null and
        // SetCheckState returns at once.
        ToggleCheck(currentItem());
    }
    QTreeWidget::keyPressEvent(event);
}

}  // namespace XTPExt
