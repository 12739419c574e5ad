#pragma once
// The in-program drag and drop: windows register their drag supports; a support starts a
// drag with BeginDrag; while it runs the hooked window (the main frame) holds the mouse and
// its messages move the drag from target to target, drop it or cancel it. The window
// binding hooks the window and hands its messages to OnHookedMessage. GUI thread only.

#include "uifw/dnd/CDragDropWndOpsI.h"
#include "uifw/dnd/CDragTask.h"

#include <memory>
#include <vector>

namespace RKUIMFC {

class CDragDropController {
public:
    static constexpr UINT kKeyEscape = 0x1B;

    CDragDropController() = default;
    ~CDragDropController();
    CDragDropController(const CDragDropController&) = delete;
    CDragDropController& operator=(const CDragDropController&) = delete;

    // Hooks the window whose operations these are; a drag can start only once hooked.
    void HookWindow(std::unique_ptr<CDragDropWndOpsI> window);
    bool IsHooked() const { return m_window != nullptr; }

    // Supports own themselves; they register while their window lives. Unregistering the
    // source or target of a running drag ends that drag without a drop and without calling
    // the support again.
    void Register(CDragFeatureSupportI* support);
    void Unregister(CDragFeatureSupportI* support);

    // Starts a drag of data from source (a registered support); a drag that still runs ends
    // first without a drop. Throws the internal error when not hooked or an argument is null.
    void BeginDrag(const CDragFeaturePtr& data, UINT mode, CDragFeatureSupportI* source);
    // Escape cancels the running drag.
    void OnKey(UINT key);
    // Ends the running drag without a drop.
    void CancelDrag();

    // A message of the hooked window, with the cursor's screen point; only acted on while a
    // drag runs: WM_MOUSEMOVE (wparam: key state), WM_LBUTTONUP, WM_LBUTTONDOWN,
    // WM_RBUTTONDOWN, WM_RBUTTONUP, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KEYDOWN (wparam: key).
    void OnHookedMessage(UINT message, WPARAM wparam, SPoint point);

    // The running drag; empty between drags.
    CDragTaskPtr GetDragTask() const { return m_task; }
    const std::vector<CDragFeatureSupportI*>& GetSupports() const { return m_supports; }

private:
    void DragMove(SPoint point, UINT keyState);
    void EndDrag(bool drop, SPoint point, UINT keyState);
    bool IsInWindow(CHostWndI* window, SPoint point);

    CDragTaskPtr m_task;
    std::unique_ptr<CDragDropWndOpsI> m_window;
    std::vector<CDragFeatureSupportI*> m_supports;
    bool m_ending = false;
    bool m_captured = false;
};

using CDragDropControllerPtr = std::shared_ptr<CDragDropController>;

} // namespace RKUIMFC
