/*
 * Runs one drag at a time, from BeginDrag through hooked mouse and key messages to a drop or a
 * cancel. HookWindow has to supply the window before BeginDrag. DragMove picks the target among
 * the registered supports, and every normal ending goes through EndDrag. Supports are called in
 * the middle of these steps and may end the drag themselves, so the methods hold their own
 * reference to the task and compare it with m_task after such calls.
 */
#include "uifw/dnd/CDragDropController.h"

#include "core/errors/VQError.h"
#include "uifw/mvc/CHostWndI.h"

#include <algorithm>

namespace RKUIMFC {

CDragDropController::~CDragDropController()
{
    // Supports outlive nothing here: a drag still running only gives its capture back.
    if (m_captured && m_window) {
        // An exception leaving a destructor would terminate the program.
        try {
            m_window->EndDragImage();
            m_window->ReleaseMouse();
        } catch (...) {
            // Going away: nothing is left to tell.
        }
    }
}

void CDragDropController::HookWindow(std::unique_ptr<CDragDropWndOpsI> window)
{
    VQVerifyNotNull(window);
    // Runs before the window is replaced, because EndDrag gives back the capture and drag image
    // through the window that took them.
    CancelDrag();
    m_window = std::move(window);
}

void CDragDropController::Register(CDragFeatureSupportI* support)
{
    VQVerifyPtr(support);
    // Registration order matters: DragMove takes the first support whose window matches.
    m_supports.push_back(support);
}

void CDragDropController::Unregister(CDragFeatureSupportI* support)
{
    auto it = std::find(m_supports.begin(), m_supports.end(), support);
    if (it != m_supports.end())
        m_supports.erase(it);
    if (m_task && (m_task->m_source == support || m_task->m_target == support)) {
        // The support is going: the drag ends without asking it anything more.
        if (m_task->m_target == support) {
            // With the target cleared, EndDrag skips its OnDragLeave and Drop calls.
            m_task->m_target = nullptr;
            m_task->m_targetWindow = nullptr;
        }
        if (m_task->m_source == support)
            m_task->m_source = nullptr;
        CancelDrag();
    }
}

void CDragDropController::BeginDrag(const CDragFeaturePtr& data, UINT mode, CDragFeatureSupportI* source)
{
    VQVerifyNotNull(data);
    VQVerifyPtr(source);
    VQVerify(m_window != nullptr);
    CancelDrag();

    // The local reference keeps the task alive and shows, by comparison with m_task, whether a
    // callback has ended or replaced this drag.
    auto task = std::make_shared<CDragTask>(data, mode, source);
    m_task = task;
    try {
        m_window->CaptureMouse();
        m_captured = true;
        source->OnDragEnter();
        m_window->BeginDragImage(data->CreateDragImage());
        if (m_task == task)
            m_window->DragImageEnter(task->m_targetWindow, m_window->GetCursorPos());
        if (m_task == task && task->m_targetWindow)
            m_window->RedrawWindow(task->m_targetWindow);
    } catch (...) {
        // A drag that could not start must not keep the mouse.
        if (m_task == task)
            CancelDrag();
        throw;
    }
}

void CDragDropController::OnKey(UINT key)
{
    if (key == kKeyEscape)
        CancelDrag();
}

void CDragDropController::CancelDrag()
{
    // Point and key state are only read for a drop, so placeholders do here.
    SPoint point;
    EndDrag(false, point, 0);
}

void CDragDropController::OnHookedMessage(UINT message, WPARAM wparam, SPoint point)
{
    if (!m_task)
        return;
    const UINT mode = m_task->m_mode;
    switch (message) {
    case WM_MOUSEMOVE:
        DragMove(point, static_cast<UINT>(wparam));
        break;
    case WM_LBUTTONUP:
        EndDrag(true, point, static_cast<UINT>(wparam));
        break;
    case WM_LBUTTONDOWN:
        // Pressing the button that is not dragging cancels: the left one during a right drag, and
        // the reverse below.
        if (mode & kDragModeRight)
            CancelDrag();
        break;
    case WM_RBUTTONDOWN:
        if (mode & kDragModeLeft)
            CancelDrag();
        break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        CancelDrag();
        break;
    case WM_KEYDOWN:
        OnKey(static_cast<UINT>(wparam));
        break;
    default:
        break;
    }
}

bool CDragDropController::IsInWindow(CHostWndI* window, SPoint point)
{
    SRect rect;
    if (!window || !m_window->GetWindowRect(window, rect))
        return false;
    // Right and bottom edges are outside: with left 10 and right 20, x from 10 to 19 counts.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

void CDragDropController::DragMove(SPoint point, UINT keyState)
{
    const CDragTaskPtr task = m_task;
    // A new target is looked for only when there is none or the pointer has left its rectangle.
    // Until then another registered window lying over the target is not noticed.
    if (!task->m_target || !IsInWindow(task->m_targetWindow, point)) {
        CDragFeatureSupportI* found = nullptr;
        if (CHostWndI* under = m_window->WindowFromPoint(point)) {
            for (CDragFeatureSupportI* support : m_supports) {
                if (support->GetWindow() == under) {
                    found = support;
                    break;
                }
            }
        }
        // Moving from no target to no target changes nothing, so image, cursor and focus are left
        // alone.
        if (task->m_target || found) {
            m_window->DragImageLeave(task->m_targetWindow);
            task->m_cursor = found ? EDragCursor::Arrow : EDragCursor::NoDrop;
            CDragFeatureSupportI* old = task->m_target;
            CHostWndI* oldWindow = task->m_targetWindow;
            // Cleared before OnDragLeave, so that a cancel from inside that call does not notify
            // the old target again.
            task->m_target = nullptr;
            task->m_targetWindow = nullptr;
            if (old)
                old->OnDragLeave();
            if (m_task != task)
                return;
            if (found) {
                task->m_target = found;
                task->m_targetWindow = found->GetWindow();
                found->OnDragEnter();
                if (m_task != task)
                    return;
                m_window->DragImageEnter(task->m_targetWindow, point);
            }
            // Focus goes to the new target's window, or to the one just left when nothing was
            // found.
            if (CHostWndI* focus = found ? task->m_targetWindow : oldWindow)
                focus->SetFocus();
        }
    }
    if (task->m_target) {
        // Asked on every move, since the answer may depend on the position and keys within the
        // same window.
        const bool can = task->m_target->CanDrop(*task, point, keyState);
        if (m_task != task)
            return;
        task->m_cursor = can ? EDragCursor::Arrow : EDragCursor::NoDrop;
        m_window->DragImageMove(point);
    }
    m_window->SetCursor(task->m_cursor);
}

void CDragDropController::EndDrag(bool drop, SPoint point, UINT keyState)
{
    // m_ending stops a nested call, such as a CancelDrag from a support's callback, from ending
    // the same drag twice.
    if (!m_task || m_ending)
        return;
    m_ending = true;
    const CDragTaskPtr task = m_task;
    try {
        m_window->DragImageLeave(task->m_targetWindow);
        m_window->EndDragImage();
        if (task->m_target) {
            task->m_target->OnDragLeave();
            m_window->RedrawWindow(task->m_targetWindow);
        }
        // Reset before the call, so that the catch block does not release again if ReleaseMouse
        // itself throws. The mouse is free by the time Drop runs.
        m_captured = false;
        m_window->ReleaseMouse();
        if (drop && task->m_target) {
            task->m_target->Drop(task->m_data, point, keyState);
            task->m_target->OnDragLeave();
        }
    } catch (...) {
        // The drag is over whatever failed: no capture and no task stay behind.
        m_ending = false;
        // Dropping the task first means that a throwing ReleaseMouse still leaves no drag behind.
        m_task.reset();
        if (m_captured) {
            m_captured = false;
            m_window->ReleaseMouse();
        }
        throw;
    }
    m_task.reset();
    m_ending = false;
}

} // namespace RKUIMFC
