/*
 * Decides by message number, ranges first and then single messages, whether a controller sees a
 * message.
 */
#include "uifw/mvc/ControllerMessageFilter.h"

#include "uifw/routing/VQUITypes.h"

bool ControllerMessageFilter(UINT message)
{
    if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL)
        return true;
    // Takes in WM_KEYUP, which lies between; the system key messages start above WM_CHAR.
    if (message >= WM_KEYDOWN && message <= WM_CHAR)
        return true;
    if (message >= WM_USER && message < WM_REGISTERED_FIRST)
        return true;
    switch (message) {
    case WM_COMMAND:
    case WM_SETCURSOR:
    case WM_TIMER:
    case WM_CONTEXTMENU:
    case WM_CTLCOLOR:
        return true;
    default:
        return false;
    }
}
