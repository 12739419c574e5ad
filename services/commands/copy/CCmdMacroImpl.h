#pragma once
// A list of commands run one after another under one UI context; it stops when the
// context's breaker is broken (not a failure) or a command fails.

#include "core/uicontext/CVQCommandI.h"

#include <memory>
#include <vector>

class CCmdMacroImpl : public CVQCommandI, public std::enable_shared_from_this<CCmdMacroImpl> {
public:
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void Add(const CVQCommandPtr& command) { m_commands.push_back(command); }
    // True when every command ran or the breaker stopped the list; false at the first
    // command that returned false.
    bool Execute(const CVQUICntxPtr& uiContext) override;

private:
    std::vector<CVQCommandPtr> m_commands;
};
