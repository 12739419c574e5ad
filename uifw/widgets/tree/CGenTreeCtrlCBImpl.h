#pragma once
// The generic tree as the drop-down of a combo box: a pop-up window that follows the mouse,
// the node under it becoming the selected node (hot tracking).

#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"

class CGenTreeCtrlCBImpl : public CGenTreeCtrlMFCImpl {
public:
    explicit CGenTreeCtrlCBImpl(QWidget* owner);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    // Presses outside the pop-up come to the view itself, not to its viewport.
    bool event(QEvent* event) override;
};
