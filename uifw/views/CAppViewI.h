#pragma once
// An application view as the view manager and its containers see it: an id, a title, an
// icon, a tooltip, a window, a close veto, a lock count and its own bytes in the layout.

#include "core/archive/CVQCADataReadI.h"
#include "core/archive/CVQCADataWriteI.h"
#include "core/errors/VQError.h"
#include "uifw/mvc/CHostWndI.h"

#include <memory>
#include <string>
#include <vector>

// {20EFE8F7-4DEE-40DA-AA1A-677B411DA421}
inline constexpr GUID IID_CAppViewI =
    qbwin::MakeGuid(0x20EFE8F7, 0x4DEE, 0x40DA, {0xAA, 0x1A, 0x67, 0x7B, 0x41, 0x1D, 0xA4, 0x21});

namespace RKUIMFC {

class CAppViewI : public CVQQIntI {
public:
    virtual int GetId() = 0;
    // Once, right after the factory created the view and before the containers learn of it.
    virtual void OnCreated() = 0;
    // False vetoes a close that is not forced.
    virtual bool CanClose() = 0;
    // Caption of the tab, the frame and the docking pane.
    virtual std::wstring GetTitle() = 0;
    // Image id of the tab and pane icon; 0 for none.
    virtual UINT GetIcon() = 0;
    virtual std::wstring GetTooltip() = 0;
    // Window style of a frame around the view.
    virtual DWORD GetFrameStyle() = 0;
    // True for the view most recently activated among the open views of its kind.
    virtual void SetFrontOfKind(bool front) = 0;
    virtual bool IsFrontOfKind() = 0;
    virtual CHostWndI* GetWnd() = 0;
    // Whether the context menu offers other container states, and which.
    virtual bool CanSwitchState() = 0;
    virtual void GetSwitchableStates(std::vector<int>& states) = 0;
    // The view's own bytes in the layout block; what SaveState writes LoadState reads.
    virtual void LoadState(CVQCADataReadI& in) = 0;
    virtual void SaveState(CVQCADataWriteI& out) = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual bool IsLocked() = 0;
    virtual void OnActivated() = 0;
};

using CAppViewPtr = std::shared_ptr<CAppViewI>;

} // namespace RKUIMFC
