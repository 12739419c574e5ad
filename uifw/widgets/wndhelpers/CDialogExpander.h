#pragma once
// The More/Less expander of a dialog: a toggle button collapses the dialog to just below a
// marker control and expands it back to its full size. The button shows its own text while
// the dialog is collapsed and the (hidden) label control's text while it is expanded.

#include <QSize>
#include <QString>

class QWidget;

class CDialogExpander {
public:
    // Controls are found by their ids. False when one of them is missing.
    bool Init(QWidget* dialog, bool startExpanded, int buttonId, int markerId, int labelId);
    void Toggle();
    bool IsExpanded() const { return m_expanded; }

private:
    QWidget* m_dialog = nullptr;
    QWidget* m_button = nullptr;
    QWidget* m_marker = nullptr;
    bool m_expanded = true;
    QSize m_fullSize;
    QString m_collapsedText;
    QString m_expandedText;
};
