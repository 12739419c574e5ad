/*
 * Makes a dialog modal and blocks the user's ways of closing it: the title-bar buttons are
 * switched off, Escape and both Enter keys are swallowed, and close requests are ignored.
 */
#include "uifw/widgets/wait/CWorkerWaitDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

CWorkerWaitDialog::CWorkerWaitDialog(UINT templateId, QWidget* parent) : CRKDialog(templateId, parent)
{
    setModal(true);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void CWorkerWaitDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // An accepted key event is not passed on to the parent widget.
        event->accept();
        return;
    default:
        CRKDialog::keyPressEvent(event);
    }
}

void CWorkerWaitDialog::closeEvent(QCloseEvent* event)
{
    // Only the worker's end closes the dialog.
    event->ignore();
}
