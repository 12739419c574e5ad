/*
 * Keeps each item's check in the model under Qt::CheckStateRole and lets an event filter on the
 * open list turn clicks and the space bar into toggles. A toggle goes through SetCheck, which
 * drops the cached summary; Text builds it again when it is next asked for, as in painting.
 * Holders of the shared CCheckStates read the live combo until the destructor leaves them a copy
 * of the checks.
 */
#include "uifw/widgets/lists/CCheckComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace XTPExt {

bool CCheckComboBox::CCheckStates::GetCheck(int index) const
{
    if (m_combo)
        return m_combo->GetCheck(index);
    return index >= 0 && static_cast<size_t>(index) < m_saved.size() && m_saved[static_cast<size_t>(index)];
}

int CCheckComboBox::CCheckStates::Count() const
{
    return m_combo ? m_combo->count() : static_cast<int>(m_saved.size());
}

CCheckComboBox::CCheckComboBox(QWidget* parent, const QString& noneText, const QString& allText)
    : QComboBox(parent), m_noneText(noneText), m_allText(allText), m_states(std::make_shared<CCheckStates>())
{
    m_states->m_combo = this;
    setEditable(false);
    // The plain item delegate draws the check boxes (a style may give the list a menu look
    // without them).
    setItemDelegate(new QStyledItemDelegate(this));
    // view() makes the pop-up, whose filter on the list closes it on a click; ours, installed
    // after it, sees the click first.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
}

CCheckComboBox::~CCheckComboBox()
{
    // The checks are copied while the QComboBox base and its items still exist. Clearing m_combo
    // then switches the holders of the shared states to the saved copy.
    std::vector<bool> saved;
    saved.reserve(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i)
        saved.push_back(GetCheck(i));
    m_states->m_saved = std::move(saved);
    m_states->m_combo = nullptr;
}

int CCheckComboBox::AddItem(const QString& text)
{
    const int index = count();
    addItem(text);
    if (auto* model = qobject_cast<QStandardItemModel*>(this->model())) {
        // The list toggles the checks itself: the item is not user-checkable, or the view
        // would toggle it a second time.
        model->item(index)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    setItemData(index, Qt::Unchecked, Qt::CheckStateRole);
    // QComboBox makes the first item added to an empty list current. The combo is kept without a
    // current item, since it shows the summary and not one item.
    setCurrentIndex(-1);
    InvalidateText();
    return index;
}

bool CCheckComboBox::SetCheck(int index, bool checked)
{
    if (index < 0 || index >= count())
        return false;
    setItemData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    InvalidateText();
    return true;
}

bool CCheckComboBox::GetCheck(int index) const
{
    if (index < 0 || index >= count())
        return false;
    // An item without check data reads as 0, which is Qt::Unchecked; a partial check counts as
    // checked.
    return itemData(index, Qt::CheckStateRole).toInt() != Qt::Unchecked;
}

void CCheckComboBox::SetCheckAll(bool checked)
{
    // SetCheck emits no signal, so a bulk change gives no CheckChanged; only Toggle emits it.
    for (int i = 0; i < count(); ++i)
        SetCheck(i, checked);
}

bool CCheckComboBox::AreAllChecked() const
{
    for (int i = 0; i < count(); ++i)
        if (!GetCheck(i))
            return false;
    return true;
}

void CCheckComboBox::ToggleCheckAll()
{
    // A mixed list is completed before it is cleared: checks 1, 0, 1 become 1, 1, 1 on the first
    // call and 0, 0, 0 on the second.
    SetCheckAll(!AreAllChecked());
}

QString CCheckComboBox::ListSeparator(const QLocale& locale)
{
    return locale.decimalPoint() == QStringLiteral(",") ? QStringLiteral("; ") : QStringLiteral(", ");
}

QString CCheckComboBox::Text() const
{
    if (m_textValid)
        return m_text;
    // With A and C checked out of A, B and C, the text is "A, C" under a decimal point and "A; C"
    // under a decimal comma.
    const QString separator = ListSeparator(locale());
    QString text;
    for (int i = 0; i < count(); ++i) {
        if (!GetCheck(i))
            continue;
        if (!text.isEmpty())
            text += separator;
        text += itemText(i);
    }
    // Tested before AreAllChecked, which is true for a list without items: an empty list shows the
    // "none" text, not the "all" text.
    if (text.isEmpty())
        text = m_noneText;
    else if (AreAllChecked())
        text = m_allText;
    m_text = text;
    m_textValid = true;
    return m_text;
}

void CCheckComboBox::InvalidateText()
{
    m_textValid = false;
    update();
}

void CCheckComboBox::Toggle(int index)
{
    // An index without an item ends here, before the repaint and the signal.
    if (!SetCheck(index, !GetCheck(index)))
        return;
    view()->update(view()->model()->index(index, modelColumn(), rootModelIndex()));
    // Emitted after the check is stored and the cached text dropped, so a slot that calls GetCheck
    // or Text gets the new state.
    emit CheckChanged(index);
}

bool CCheckComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const QModelIndex index = view()->indexAt(mouse->position().toPoint());
                if (index.isValid())
                    Toggle(index.row());
            }
            // The press still goes on to the base filter; the release and the double click are the
            // mouse events held back.
            break;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // The pop-up would take the item and close: the list stays open instead.
            return true;
        default:
            break;
        }
    } else if (watched == view() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            const QModelIndex current = view()->currentIndex();
            if (current.isValid())
                Toggle(current.row());
            // Taken even when no row is current, so a plain space does not reach the base class;
            // with a modifier held it does.
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void CCheckComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style option is filled from the current item, and there is normally none, so the summary
    // has to be put in before the label is drawn.
    option.currentText = Text();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void CCheckComboBox::changeEvent(QEvent* event)
{
    // The separator comes from the locale, so a summary cached earlier could still carry the old
    // one.
    if (event->type() == QEvent::LocaleChange)
        InvalidateText();
    QComboBox::changeEvent(event);
}

} // namespace XTPExt
