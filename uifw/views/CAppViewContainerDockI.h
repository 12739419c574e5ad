#pragma once
// What the dock container offers beyond a view container: panes placed by rectangle,
// direction and neighbour, the pane of a view, and the docking manager's client pane.

#include "uifw/routing/VQUITypes.h"
#include "uifw/views/CAppViewContainerI.h"
#include "uifw/views/CDockPaneI.h"

namespace RKUIMFC {

class CAppViewContainerDockI : public CAppViewContainerI {
public:
    // Shows the view in a pane: re-attaches an existing one, else creates it at rect,
    // docked in direction beside neighbour (none: beside the frame).
    virtual void CreatePaneFor(int viewId, const SRect& rect, int direction, CDockPaneI* neighbour) = 0;
    // The view's pane; one must exist (VQVerify).
    virtual CDockPaneI* FindPaneOf(int viewId) = 0;
    virtual CDockPaneI* GetClientPane() = 0;
    virtual void HidePane(CDockPaneI* pane) = 0;
    // Puts the view's pane into the target view's pane: the two share one pane, one tab
    // each. Both panes must exist (VQVerify).
    virtual void AttachPaneTo(int viewId, int targetViewId) = 0;
    // Auto-hides the view's pane: it stays out of sight until the view is shown again.
    // The pane must exist (VQVerify).
    virtual void SetPaneAutoHide(int viewId) = 0;
};

} // namespace RKUIMFC
