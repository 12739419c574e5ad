#pragma once
// What the drag-and-drop controller asks of the window system: the mouse capture of the
// hooked window (the hooked messages flow while it is held), the window under a point, the
// drag image and the cursor. The window binding implements it. Points are screen points.

#include "uifw/dnd/CDragImageI.h"
#include "uifw/routing/VQUITypes.h"

class CHostWndI;

namespace RKUIMFC {

enum class EDragCursor { Arrow, NoDrop };

class CDragDropWndOpsI {
public:
    virtual ~CDragDropWndOpsI() = default;

    virtual void CaptureMouse() = 0;
    // Also gives the cursor back as it was before the drag.
    virtual void ReleaseMouse() = 0;
    virtual SPoint GetCursorPos() = 0;
    // The window under the point as the toolkit-free UI knows it; null for none.
    virtual CHostWndI* WindowFromPoint(SPoint point) = 0;
    // False when the window is gone or not shown.
    virtual bool GetWindowRect(CHostWndI* window, SRect& rect) = 0;
    // Erases, invalidates and repaints the window at once.
    virtual void RedrawWindow(CHostWndI* window) = 0;

    // The drag image: begun once per drag, shown while over a target's window, ended once.
    virtual void BeginDragImage(const CDragImagePtr& image) = 0;
    virtual void DragImageEnter(CHostWndI* window, SPoint point) = 0;
    virtual void DragImageMove(SPoint point) = 0;
    virtual void DragImageLeave(CHostWndI* window) = 0;
    virtual void EndDragImage() = 0;

    virtual void SetCursor(EDragCursor cursor) = 0;
};

} // namespace RKUIMFC
