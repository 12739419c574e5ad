#pragma once
// A window for tests of the toolkit-free UI: a tree of windows with ids and texts, its own
// message map (what "the host handles itself"), and a record of show and focus calls.

#include "uifw/mvc/CHostWndI.h"
#include "uifw/routing/CMsgTarget.h"

#include <string>
#include <vector>

class CTestWnd : public CMsgTarget, public CHostWndI {
public:
    explicit CTestWnd(UINT id = 0, std::wstring text = {}) : m_id(id), m_text(std::move(text)) {}

    // Appends child as the last child in Z order.
    void AddChild(CHostWndI& child);
    void SetText(std::wstring text) { m_text = std::move(text); }

    // What the window system does with a message: the window's own OnWndMsg (a viewport
    // window offers it to its controller first).
    BOOL Send(const SMsg& msg, LRESULT* result = nullptr);

    CHostWndI* GetParent() override { return m_parent; }
    std::vector<CHostWndI*> GetChildren() override { return m_children; }
    UINT GetDlgCtrlID() override { return m_id; }
    std::wstring GetWindowText() override { return m_text; }
    void ShowWindow(bool show) override { m_visible = show; }
    void SetFocus() override { ++m_focusCount; }

    bool IsVisible() const { return m_visible; }
    int GetFocusCount() const { return m_focusCount; }

private:
    UINT m_id;
    std::wstring m_text;
    CHostWndI* m_parent = nullptr;
    std::vector<CHostWndI*> m_children;
    bool m_visible = true;
    int m_focusCount = 0;
};
