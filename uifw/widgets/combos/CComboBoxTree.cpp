/*
 * Keeps the picked item as a model and key of its own, apart from the selection inside the
 * drop-down tree, so moving over nodes does not change the closed face. Clicks, Enter, arrow keys
 * and SelectItem all end in SetCurrent, which stores the pair and schedules a repaint.
 * CreateDropDownTree has to run before SetRootItem or SelectItem, which verify that the tree
 * exists. The tree reports its events back through the callback interface, and CloseDropDown
 * returns the focus to the combo.
 */
#include "uifw/widgets/combos/CComboBoxTree.h"

#include "core/errors/VQError.h"
#include "platform/ui/events/CWidgetMsgFilter.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/tree/CGenTreeCtrlCBImpl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <deque>

namespace {

// Tree messages carry Windows virtual-key codes, not Qt::Key values.
constexpr UINT kVkReturn = 0x0D;
constexpr UINT kVkEscape = 0x1B;

// Gives a null pixmap when the image is absent or its bytes do not decode; paintEvent tests for
// that and then draws no icon.
QPixmap PixmapOf(const QBUI::CGenUITreeItemI::ImagePtr& image)
{
    QPixmap pixmap;
    if (image && image->png) {
        pixmap.loadFromData(image->png->data(), static_cast<uint>(image->png->size()), "PNG");
    }
    return pixmap;
}

}  // namespace

CComboBoxTree::CComboBoxTree(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(kItemHeight, kItemHeight));
}

CComboBoxTree::~CComboBoxTree()
{
    // The callback goes first, so that the tree cannot call into a half-destroyed combo while it
    // is being deleted.
    if (m_tree) {
        m_tree->SetCallback(nullptr);
        delete m_tree;
    }
}

void CComboBoxTree::CreateDropDownTree(int width, int height)
{
    // The sizes are stored before the early return because ShowDropDown reads them at each
    // opening; a drop-down already open keeps its size.
    m_dropWidth = width;
    m_dropHeight = height > 0 ? height : kDefaultDropDownHeight;
    if (m_tree) {
        return;
    }
    m_tree = new CGenTreeCtrlCBImpl(this);
    m_tree->InitImageList();
    m_tree->SetCallback(this);
}

void CComboBoxTree::SetRootItem(const QBUI::CGenUITreePtr& model)
{
    VQVerifyNotNull(m_tree);
    m_tree->SetRootItem(model);
    m_model = model;
}

void CComboBoxTree::SelectItem(const QBUI::CGenUITreeItemPtr& item)
{
    VQVerifyNotNull(m_tree);
    m_tree->SelectItem(item);
    QBUI::CGenUITreePtr model;
    QBUI::SGenTreeKey key;
    // The tree's answer is what gets stored, not the argument; if the tree reports no selection,
    // the current item stays as it was.
    if (m_tree->GetSelection(model, key)) {
        SetCurrent(model, key);
    }
}

bool CComboBoxTree::GetSelection(QBUI::CGenUITreePtr& model, QBUI::SGenTreeKey& key) const
{
    // A null model stands for "nothing picked"; the output arguments are then left untouched.
    if (!m_currentModel) {
        return false;
    }
    model = m_currentModel;
    key = m_currentKey;
    return true;
}

void CComboBoxTree::ExpandTree(const QBUI::CGenUITreePtr& model, bool rootOnly)
{
    if (!m_tree || !model) {
        return;
    }
    RunHandlerGuarded(L"CComboBoxTree::ExpandTree", [&] {
        std::deque<QBUI::CGenUITreeItemPtr> queue;
        QBUI::CGenUITreeItemPtr root;
        model->GetRootItem(root);
        queue.push_back(root);
        // A parent is handled before its children: for a root R with children A and B, and A1
        // under A, the order is R, A, B, A1. A null root or child is skipped.
        while (!queue.empty()) {
            const QBUI::CGenUITreeItemPtr item = std::move(queue.front());
            queue.pop_front();
            if (!item) {
                continue;
            }
            m_tree->EnsureItemNode(item, true);
            if (!rootOnly) {
                std::vector<QBUI::CGenUITreeItemPtr> children;
                item->GetChildren(children);
                queue.insert(queue.end(), children.begin(), children.end());
            }
        }
    });
}

void CComboBoxTree::SetCurrent(const QBUI::CGenUITreePtr& model, const QBUI::SGenTreeKey& key)
{
    m_currentModel = model;
    m_currentKey = key;
    update();
}

bool CComboBoxTree::IsDroppedDown() const
{
    return m_tree && m_tree->isVisible();
}

void CComboBoxTree::ShowDropDown()
{
    if (!m_tree || m_tree->isVisible()) {
        return;
    }
    // Right under the combo, from its left edge.
    const QPoint below = mapToGlobal(QPoint(0, height()));
    // The combo's width is read at opening, so the drop-down follows a resized combo: one 180 wide
    // with no width set opens a tree 180 by 100.
    m_tree->setGeometry(below.x(), below.y(), m_dropWidth < 1 ? width() : m_dropWidth, m_dropHeight);
    m_tree->show();
    m_tree->setFocus(Qt::PopupFocusReason);
}

void CComboBoxTree::HideDropDown()
{
    if (m_tree && m_tree->isVisible()) {
        m_tree->hide();
    }
}

void CComboBoxTree::showPopup()
{
    ShowDropDown();
}

void CComboBoxTree::hidePopup()
{
    HideDropDown();
}

void CComboBoxTree::CloseDropDown(bool pickSelection)
{
    if (pickSelection && m_tree) {
        QBUI::CGenUITreePtr model;
        QBUI::SGenTreeKey key;
        if (m_tree->GetSelection(model, key)) {
            SetCurrent(model, key);
        }
    }
    // Hiding and focus come before the repaint because the face is highlighted only when the combo
    // has the focus and the drop-down is closed.
    HideDropDown();
    setFocus(Qt::PopupFocusReason);
    repaint();
}

void CComboBoxTree::OnKillFocus()
{
    // With the mouse over the combo, the press that took the focus is left to mousePressEvent.
    // Hiding here would make that handler find the drop-down closed and open it again.
    if (QApplication::widgetAt(QCursor::pos()) != this) {
        HideDropDown();
        setFocus(Qt::OtherFocusReason);
    }
}

void CComboBoxTree::OnLButtonDown(UINT /*flags*/, SPoint point)
{
    QBUI::CGenUITreePtr model;
    QBUI::SGenTreeKey key;
    UINT hit = 0;
    if (!m_tree->HitTestItem(point, model, key, hit) || (hit & QBUI::TVHT_ONITEMBUTTON)) {
        return;  // the tree's own handling expands or collapses
    }
    SetCurrent(model, key);
    // The clicked node is already stored, so the tree's selection, which may be another node, is
    // not read again.
    CloseDropDown(false);
}

bool CComboBoxTree::PreTranslateMessage(const SMsg& msg)
{
    if (msg.id != QBUI::kMsgKeyDown) {
        return false;
    }
    if (msg.wparam == kVkEscape) {
        // Escape keeps the earlier pick, even if the mouse has since moved the tree's selection.
        CloseDropDown(false);
        return true;
    }
    if (msg.wparam == kVkReturn) {
        CloseDropDown(true);
        return true;
    }
    return false;
}

void CComboBoxTree::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QComboBox::mousePressEvent(event);
        return;
    }
    // Focus is set before ShowDropDown, which passes it on to the tree; the reverse order would
    // take it back. The base class is not called for the left button.
    if (IsDroppedDown()) {
        HideDropDown();
        setFocus(Qt::MouseFocusReason);
    } else {
        setFocus(Qt::MouseFocusReason);
        ShowDropDown();
    }
    event->accept();
}

void CComboBoxTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click as this event; handled as a press, it closes
    // what the first one opened.
    mousePressEvent(event);
}

void CComboBoxTree::StepSelection(bool forward)
{
    if (!m_tree) {
        return;
    }
    const QModelIndex current = m_tree->currentIndex();
    QModelIndex next;
    // Without a current node either direction starts at the first top-level node. At the ends the
    // next index is invalid and the selection stays, with no wrap-around.
    if (!current.isValid()) {
        next = m_tree->model()->index(0, 0);
    } else {
        next = forward ? m_tree->indexBelow(current) : m_tree->indexAbove(current);
    }
    if (!next.isValid()) {
        return;
    }
    m_tree->SelectNode(m_tree->NodeOfIndex(next));
    QBUI::CGenUITreePtr model;
    QBUI::SGenTreeKey key;
    if (m_tree->GetSelection(model, key)) {
        SetCurrent(model, key);
    }
}

void CComboBoxTree::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Tested before plain Down, which would otherwise take Alt+Down as a step.
    if (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        ShowDropDown();
    } else if (key == Qt::Key_Down || key == Qt::Key_Right) {
        StepSelection(true);
    } else if (key == Qt::Key_Up || key == Qt::Key_Left) {
        StepSelection(false);
    } else {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
}

QBUI::CGenUITreeItemPtr CComboBoxTree::FaceItem() const
{
    QBUI::CGenUITreePtr model = m_currentModel;
    QBUI::SGenTreeKey key = m_currentKey;
    // The fallback fills local copies only, so showing the tree's selection does not make it the
    // picked item.
    if (!model && (!m_tree || !m_tree->GetSelection(model, key))) {
        return nullptr;
    }
    QBUI::CGenUITreeItemPtr item;
    if (!model->GetItem(key, item)) {
        return nullptr;
    }
    return item;
}

void CComboBoxTree::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are emptied here because both are drawn by hand below.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    std::wstring text;
    QPixmap icon;
    try {
        if (const auto item = FaceItem()) {
            item->GetText(text);
            icon = PixmapOf(item->GetIcon());
        }
    } catch (const CVQError&) {
        return;  // an item that fails shows nothing
    }
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!icon.isNull()) {
        // Centred vertically and scaled to 16 by 16: a combo 22 high puts the icon at y = 3.
        painter.drawPixmap(QRect(4, (height() - kItemHeight) / 2, kItemHeight, kItemHeight), icon);
    }
    if (text.empty()) {
        return;
    }
    const QString label = QString::fromStdWString(text);
    const int textWidth = painter.fontMetrics().horizontalAdvance(label) + 4;
    // Room for the icon is kept even without one, so labels line up. With field.left() at 3 and a
    // label 60 wide, the rectangle runs from x = 21 to 84, then is cut at the field's right edge.
    QRect textRect(field.left() + kItemHeight + 2, field.top() + 1, textWidth, field.height() - 2);
    textRect.setRight(std::min(textRect.right(), field.right()));
    const bool selected = hasFocus() && !IsDroppedDown();
    if (selected) {
        painter.fillRect(textRect, palette().color(QPalette::Highlight));
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = textRect;
        focus.backgroundColor = palette().color(QPalette::Highlight);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        // The inverse of the text colour stands out on the highlight.
        painter.setPen(QColor::fromRgb(~palette().color(QPalette::WindowText).rgb() & 0xFFFFFFu));
    } else {
        painter.setPen(palette().color(QPalette::WindowText));
    }
    painter.drawText(textRect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
}
