#pragma once
// A popup menu as data: what the views and command sets build and the window binding shows.
// Items are commands (id and caption), separators and submenus.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <string>
#include <vector>

struct SMenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    UINT id = 0;
    std::wstring text;
    std::vector<SMenuItem> items;  // the submenu's items
    bool hidden = false;

    bool operator==(const SMenuItem&) const = default;
};

class CMenuDesc {
public:
    std::vector<SMenuItem>& Items() { return m_items; }
    const std::vector<SMenuItem>& Items() const { return m_items; }
    bool IsEmpty() const { return m_items.empty(); }

    // Each appends to items (the menu itself or a submenu's items).
    static void AppendCommand(std::vector<SMenuItem>& items, UINT id, std::wstring text);
    static void AppendSeparator(std::vector<SMenuItem>& items);
    // Answers the index of the new submenu in items.
    static std::size_t AppendPopup(std::vector<SMenuItem>& items, std::wstring text);

    void AppendCommand(UINT id, std::wstring text) { AppendCommand(m_items, id, std::move(text)); }
    void AppendSeparator() { AppendSeparator(m_items); }

    // The command shown as the menu's default item; 0 for none.
    UINT GetDefaultCommand() const { return m_defaultCommand; }
    void SetDefaultCommand(UINT id) { m_defaultCommand = id; }

private:
    std::vector<SMenuItem> m_items;
    UINT m_defaultCommand = 0;
};
