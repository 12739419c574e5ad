#pragma once
// A view container for view-manager tests. It accepts the given states, keeps an entry per
// view (shown, state, pane), logs every call the manager makes ("Show 3", "Close 3", ...),
// writes a marker value plus its id as its layout bytes and checks them when reading, adds
// one context-menu item per view and can hold commands. As the dock container it gives
// each shown view a pane.

#include "testsupport/uifw/CTestDockPane.h"
#include "uifw/views/CAppViewContainerDockI.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CTestViewContainer : public RKUIMFC::CAppViewContainerDockI {
public:
    // Layout bytes: kLayoutMarker, then the container id.
    static constexpr DWORD kLayoutMarker = 0x4C59544B;

    CTestViewContainer(int containerId, std::set<int> states, CHostWndI* host = nullptr);

    struct SEntry {
        bool shown = false;
        int state = -1;
        std::unique_ptr<CTestDockPane> pane;
    };

    int GetContainerId() override { return m_id; }
    bool AcceptsState(int state) override { return m_states.count(state) != 0; }
    void AddView(const RKUIMFC::CAppViewPtr& view, CHostWndI* window) override;
    bool RemoveView(int viewId) override;
    void ShowView(int viewId) override;
    void CloseView(int viewId) override;
    void SetViewState(int viewId, int state) override;
    void ActivateView(int viewId) override;
    void HideView(int viewId) override;
    void UpdateView(int viewId) override;
    void RestoreShown(int viewId) override;
    void GetViewIds(std::vector<int>& ids) override;
    bool HasFrame(int viewId) override;
    bool HoldsView(int viewId) override;
    int GetViewState(int viewId) override;
    CHostWndI* GetHostWnd() override { return m_host; }
    void SaveLayout(CVQCADataWriteI& out) override;
    void LoadLayout(CVQCADataReadI& in) override;
    void BuildContextMenu(const RKUIMFC::CAppViewPtr& view, CMenuDesc& menu) override;
    bool FindCommand(UINT id, CVQCommandPtr& command) override;

    void CreatePaneFor(int viewId, const SRect& rect, int direction, RKUIMFC::CDockPaneI* neighbour) override;
    RKUIMFC::CDockPaneI* FindPaneOf(int viewId) override;
    RKUIMFC::CDockPaneI* GetClientPane() override { return &m_clientPane; }
    void HidePane(RKUIMFC::CDockPaneI* pane) override;
    void AttachPaneTo(int viewId, int targetViewId) override;
    void SetPaneAutoHide(int viewId) override;

    // The context-menu item this container adds for every view.
    void SetMenuItem(UINT id, std::wstring text);
    void AddCommand(UINT id, CVQCommandPtr command) { m_commands[id] = std::move(command); }
    // CloseView throws, as a container in trouble would.
    void SetFailOnClose(bool fail) { m_failOnClose = fail; }

    const std::vector<std::wstring>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    const SEntry* Entry(int viewId) const;
    int GetLayoutLoads() const { return m_layoutLoads; }
    // The neighbour given to the last CreatePaneFor.
    RKUIMFC::CDockPaneI* GetLastNeighbour() const { return m_lastNeighbour; }

private:
    SEntry& EntryOrThrow(int viewId);
    void Note(const wchar_t* what, int viewId);

    int m_id;
    std::set<int> m_states;
    CHostWndI* m_host;
    std::map<int, SEntry> m_entries;
    std::map<UINT, CVQCommandPtr> m_commands;
    std::vector<std::wstring> m_log;
    UINT m_menuId = 0;
    std::wstring m_menuText;
    bool m_failOnClose = false;
    int m_layoutLoads = 0;
    CTestDockPane m_clientPane{0};
    RKUIMFC::CDockPaneI* m_lastNeighbour = nullptr;
};
