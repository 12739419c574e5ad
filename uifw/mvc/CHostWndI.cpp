/*
 * Cross-casts a window to its viewport side, null when it has none.
 */
#include "uifw/mvc/CHostWndI.h"

#include "uifw/mvc/CViewportI.h"

RKMVC::CViewportI* CHostWndI::GetViewport()
{
    return dynamic_cast<RKMVC::CViewportI*>(this);
}
