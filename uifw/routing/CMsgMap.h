#pragma once
// The message map of one object: which of its handlers a command, a command range, a state
// query, a control notification (id, code) or a window message goes to. Entries are searched
// in the order they were added; the first that matches wins.

#include "uifw/routing/CCmdUI.h"
#include "uifw/routing/VQUITypes.h"

#include <functional>
#include <vector>

class CMsgMap {
public:
    using CommandFn = std::function<void()>;
    using CommandRangeFn = std::function<void(UINT id)>;
    using UpdateFn = std::function<void(CCmdUI& cmdUI)>;
    using MessageFn = std::function<LRESULT(WPARAM wparam, LPARAM lparam)>;

    void AddCommand(UINT id, CommandFn fn);
    void AddCommandRange(UINT firstId, UINT lastId, CommandRangeFn fn);
    void AddUpdate(UINT id, UpdateFn fn);
    void AddUpdateRange(UINT firstId, UINT lastId, UpdateFn fn);
    // A control's notification code arriving with WM_COMMAND (code 0 is the plain command).
    void AddNotify(UINT id, int code, CommandFn fn);
    void AddMessage(UINT message, MessageFn fn);

    struct SEntry {
        enum class Kind { Command, Update, Message };
        Kind kind;
        int code;      // command path: notification code, CN_UPDATE_COMMAND_UI for updates
        UINT firstId;  // message number for Kind::Message
        UINT lastId;
        CommandRangeFn command;
        UpdateFn update;
        MessageFn message;
    };

    // The handler of (id, code) on the command path; code CN_UPDATE_COMMAND_UI finds updates.
    const SEntry* FindCommand(UINT id, int code) const;
    const SEntry* FindMessage(UINT message) const;
    bool IsEmpty() const { return m_entries.empty(); }

private:
    std::vector<SEntry> m_entries;
};
