#pragma once
// The state query for one command: an update handler answers it with Enable and SetCheck.

#include "platform/win/WinTypes.h"

class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_id(id) {}

    UINT GetID() const { return m_id; }
    void Enable(bool on = true)
    {
        m_enabled = on;
        m_enableChanged = true;
    }
    // 0 unchecked, 1 checked (2, indeterminate, shows as checked).
    void SetCheck(int check = 1) { m_checked = check != 0; }

    bool IsEnabled() const { return m_enabled; }
    bool IsChecked() const { return m_checked; }
    // Whether a handler decided the enabled state.
    bool EnableChanged() const { return m_enableChanged; }

private:
    UINT m_id;
    bool m_enabled = false;
    bool m_checked = false;
    bool m_enableChanged = false;
};
