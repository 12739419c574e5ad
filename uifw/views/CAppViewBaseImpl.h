#pragma once
// What most views share: the title from the language string of the view id (up to its first
// line feed) or else the window text, cached once found; no icon, no tooltip, no state
// bytes, no container states to switch to, and a lock count.

#include "uifw/views/CAppViewI.h"

namespace RKUIMFC {

class CAppViewBaseImpl : public CAppViewI {
public:
    explicit CAppViewBaseImpl(int viewId) : m_viewId(viewId) {}

    int GetId() override { return m_viewId; }
    void OnCreated() override {}
    bool CanClose() override { return true; }
    std::wstring GetTitle() override;
    UINT GetIcon() override { return 0; }
    std::wstring GetTooltip() override { return {}; }
    // WS_CAPTION | WS_SYSMENU.
    DWORD GetFrameStyle() override { return 0x00C80000; }
    void SetFrontOfKind(bool front) override { m_frontOfKind = front; }
    bool IsFrontOfKind() override { return m_frontOfKind; }
    bool CanSwitchState() override { return false; }
    void GetSwitchableStates(std::vector<int>& states) override { states.clear(); }
    void LoadState(CVQCADataReadI&) override {}
    void SaveState(CVQCADataWriteI&) override {}
    void Lock() override { ++m_lockCount; }
    void Unlock() override { --m_lockCount; }
    bool IsLocked() override { return m_lockCount != 0; }
    void OnActivated() override {}

private:
    bool m_frontOfKind = false;
    LONG m_lockCount = 0;
    int m_viewId;
    std::wstring m_title;
};

} // namespace RKUIMFC
