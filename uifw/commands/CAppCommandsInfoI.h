#pragma once
// Describes commands and their groups for context menus computed from a selection.

#include "platform/win/WinTypes.h"

#include <cstddef>

namespace RKUIMFC {

// One command: its id, the string id of the submenu it goes in (0: the menu itself), its
// group, and its order within the group (the smallest order of a set is the default item).
struct SAppCommandInfo {
    DWORD commandId = 0;
    DWORD submenuTitleId = 0;
    DWORD groupId = 0;
    DWORD order = 0;

    bool operator==(const SAppCommandInfo&) const = default;
};

struct SAppCommandGroupInfo {
    DWORD groupId = 0;
    DWORD order = 0;
};

// Static tables end with a row whose first word is this.
inline constexpr DWORD kAppCommandTableEnd = 0xFFFFFFFF;

class CAppCommandsInfoI {
public:
    virtual ~CAppCommandsInfoI() = default;
    virtual std::size_t GetCommandCount() = 0;
    virtual bool GetCommand(std::size_t index, SAppCommandInfo& command) = 0;
    virtual std::size_t GetGroupCount() = 0;
    virtual bool GetGroup(std::size_t index, SAppCommandGroupInfo& group) = 0;
    // The first group with the id; false when there is none.
    virtual bool FindGroup(DWORD groupId, SAppCommandGroupInfo& group) = 0;
};

} // namespace RKUIMFC
