#pragma once
// The window-message record and the few geometry values that the routing, the views and
// the menus exchange with the window binding. Message numbers keep the values the
// program's controllers and views are written against.

#include "platform/win/WinTypes.h"

#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// One window message as the binding hands it to the routing.
struct SMsg {
    UINT id = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
};

struct SPoint {
    int x = 0;
    int y = 0;
};

struct SRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

enum : UINT {
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_CTLCOLOR = 0x0019,
    WM_ACTIVATEAPP = 0x001C,
    WM_SETCURSOR = 0x0020,
    WM_NOTIFY = 0x004E,
    WM_CONTEXTMENU = 0x007B,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_COMMAND = 0x0111,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MOUSEWHEEL = 0x020A,
    WM_USER = 0x0400,
    WM_APP = 0x8000,
    // Registered window messages start here.
    WM_REGISTERED_FIRST = 0xC000,
};

// Key-state flags of mouse messages.
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

// Codes of the command path: a command, and the query for a command's state.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// Flags of a tracked popup menu.
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;

constexpr WORD LoWord(WPARAM v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HiWord(WPARAM v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }

// WM_COMMAND from a menu item, a button of a command bar or an accelerator.
constexpr SMsg MakeCommandMsg(UINT id) { return SMsg{WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), 0}; }

// WM_COMMAND carrying a control's notification code; control is the sending control
// (any non-zero value: the routing only tells it apart from a menu command).
constexpr SMsg MakeControlNotifyMsg(UINT id, WORD code, LPARAM control)
{
    return SMsg{WM_COMMAND, static_cast<WPARAM>((id & 0xFFFF) | (static_cast<WPARAM>(code) << 16)), control};
}
