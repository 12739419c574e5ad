#pragma once
// A controller made of controllers: offers every message and command to its children in
// turn until one handles it. Children are kept once each, in the order of their owner
// identity (the address of each one's ownership record), not in the order of adding; no
// two children of a chain may handle the same message, so that order never decides which
// handler runs.

#include "uifw/mvc/CController.h"

#include <memory>
#include <set>
#include <vector>

namespace RKMVC {

class CChainControllerBase : public CController {
public:
    // False for an empty pointer and for a controller that is already a child.
    virtual bool AddController(const CControllerPtr& controller);
    // False when the controller is not a child.
    virtual bool RemoveController(const CControllerPtr& controller);

    // Each child applies its own filter; the first non-zero answer ends the walk (TRUE).
    BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info) override;
    bool Query(DWORD what) override;
    // The base plugs nothing in; the chain itself always stays unplugged.
    void PlugIn(CHostWndI* host) override;

    std::size_t GetControllerCount() const { return m_children.size(); }

protected:
    // The children in offering order; a copy, so a handler may change the chain.
    std::vector<CControllerPtr> GetChildren() const;

private:
    std::set<CControllerPtr, std::owner_less<CControllerPtr>> m_children;
};

} // namespace RKMVC
