/*
 * Switches a dialog between its full height and a shorter one that ends at a marker widget. Init
 * finds the widgets and records the full size and both button texts, which Toggle then uses for
 * each change. Until Init has succeeded, m_dialog is null and Toggle does nothing.
 */
#include "uifw/widgets/wndhelpers/CDialogExpander.h"

#include "platform/ui/widgets/WidgetIds.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace {

QString TextOf(const QWidget* w)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    return QString();
}

} // namespace

bool CDialogExpander::Init(QWidget* dialog, bool startExpanded, int buttonId, int markerId, int labelId)
{
    if (!dialog)
        return false;
    QWidget* label = QBUI::FindWidgetById(dialog, labelId);
    m_button = QBUI::FindWidgetById(dialog, buttonId);
    m_marker = QBUI::FindWidgetById(dialog, markerId);
    // Checking the button's type here is what makes the later static_casts to QAbstractButton
    // valid.
    if (!label || !qobject_cast<QAbstractButton*>(m_button) || !m_marker)
        return false;
    m_dialog = dialog;
    m_fullSize = dialog->size();
    m_collapsedText = TextOf(m_button);
    m_expandedText = TextOf(label);
    label->hide();
    m_marker->hide();
    // Toggle flips this state, so it must be true for the call below to collapse the dialog.
    m_expanded = true;
    if (startExpanded)
        static_cast<QAbstractButton*>(m_button)->setText(m_expandedText);
    else
        Toggle();
    return true;
}

void CDialogExpander::Toggle()
{
    if (!m_dialog)
        return;
    if (m_expanded) {
        // Just below the marker, in the dialog's own coordinates.
        const int bottom = m_marker->mapTo(m_dialog, QPoint(0, m_marker->height())).y();
        // A marker 2 high at y 180 gives a height of 182. This fixes both the minimum and the
        // maximum height.
        m_dialog->setFixedHeight(bottom);
    } else {
        // Both limits must be lifted before the resize, which would otherwise be held at the
        // collapsed height. The current width is kept.
        m_dialog->setMinimumHeight(0);
        m_dialog->setMaximumHeight(QWIDGETSIZE_MAX);
        m_dialog->resize(m_dialog->width(), m_fullSize.height());
    }
    m_expanded = !m_expanded;
    static_cast<QAbstractButton*>(m_button)->setText(m_expanded ? m_expandedText : m_collapsedText);
}
