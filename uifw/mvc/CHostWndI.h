#pragma once
// A window as the toolkit-free half of the UI sees it: the window binding implements it
// for each of its windows. Controllers borrow one; views live in one.

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

namespace RKMVC {
class CViewportI;
}

class CHostWndI {
public:
    virtual ~CHostWndI() = default;
    virtual CHostWndI* GetParent() = 0;
    // The direct children, first to last in Z order.
    virtual std::vector<CHostWndI*> GetChildren() = 0;
    virtual UINT GetDlgCtrlID() = 0;
    virtual std::wstring GetWindowText() = 0;
    virtual void ShowWindow(bool show) = 0;
    virtual void SetFocus() = 0;
    // The viewport this window is, or none (a plain control is none).
    virtual RKMVC::CViewportI* GetViewport();
};
