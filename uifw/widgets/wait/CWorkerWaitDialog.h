#pragma once
// The base of the dialogs shown while a worker runs that the user cannot end: Enter, Escape,
// the close box (hidden too), accept and reject do nothing. Only its owner ends it, with
// done(), once the worker has ended. GUI thread.

#include "uifw/widgets/dialogs/CRKDialog.h"

class CWorkerWaitDialog : public CRKDialog {
    Q_OBJECT
public:
    explicit CWorkerWaitDialog(UINT templateId, QWidget* parent = nullptr);

    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
