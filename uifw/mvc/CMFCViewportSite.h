#pragma once
// A window class T that is its own viewport: its messages and commands go to the controller
// first and to T's own processing when the controller declines. T provides the virtual
// OnWndMsg and OnCmdMsg of a message target.

#include "uifw/mvc/CViewportImpl.h"

#include <utility>

namespace RKMVC {

template <class T>
class CMFCViewportSite : public T, public CObserverI, public CViewportImpl {
public:
    template <class... Args>
    explicit CMFCViewportSite(Args&&... args)
        : T(std::forward<Args>(args)...), CViewportImpl(static_cast<CObserverI&>(*this))
    {
    }

    BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override
    {
        if (const CControllerPtr& controller = Controller()) {
            if (BOOL answer = controller->OnWndMsg(message, wparam, lparam, result))
                return answer;
        }
        return T::OnWndMsg(message, wparam, lparam, result);
    }

    BOOL OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info) override
    {
        if (const CControllerPtr& controller = Controller()) {
            if (BOOL answer = controller->OnCmdMsg(id, code, extra, info))
                return answer;
        }
        return T::OnCmdMsg(id, code, extra, info);
    }

    void Update(CSubjectI*, int, CMessageI*) override {}
};

} // namespace RKMVC
