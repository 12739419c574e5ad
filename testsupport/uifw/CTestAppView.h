#pragma once
// An application view for view-manager tests: a veto switch, counters of the calls the
// manager makes, a window, and optional own bytes in the layout (one 32-bit value).

#include "uifw/views/CAppViewBaseImpl.h"

#include <optional>

class CTestAppView : public RKUIMFC::CAppViewBaseImpl {
public:
    CTestAppView(int viewId, CHostWndI* window) : CAppViewBaseImpl(viewId), m_window(window) {}

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    CHostWndI* GetWnd() override { return m_window; }
    bool CanClose() override { return m_canClose; }
    void OnCreated() override { ++m_createdCalls; }
    void OnActivated() override { ++m_activatedCalls; }
    bool CanSwitchState() override { return !m_switchStates.empty(); }
    void GetSwitchableStates(std::vector<int>& states) override { states = m_switchStates; }
    void SaveState(CVQCADataWriteI& out) override;
    void LoadState(CVQCADataReadI& in) override;

    void SetCanClose(bool canClose) { m_canClose = canClose; }
    void SetSwitchableStates(std::vector<int> states) { m_switchStates = std::move(states); }
    // The view writes value as its own bytes and expects to read one value back.
    void SetStateValue(DWORD value) { m_stateValue = value; }
    std::optional<DWORD> GetLoadedStateValue() const { return m_loadedState; }
    int GetCreatedCalls() const { return m_createdCalls; }
    int GetActivatedCalls() const { return m_activatedCalls; }

private:
    CHostWndI* m_window;
    bool m_canClose = true;
    std::vector<int> m_switchStates;
    std::optional<DWORD> m_stateValue;
    std::optional<DWORD> m_loadedState;
    int m_createdCalls = 0;
    int m_activatedCalls = 0;
};
