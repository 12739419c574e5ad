#pragma once
// A controller made of controllers: offers every message and command to its children in
// the order they were added until one handles it, so that where two children handle the
// same message the one added first runs, in every build. Each child is kept once.

#include "uifw/mvc/CController.h"

#include <memory>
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
    // The children in offering order; a copy, so a handler may change the chain.
    std::vector<CControllerPtr> GetChildren() const;

private:
    std::vector<CControllerPtr>::iterator Find(const CControllerPtr& controller);

    std::vector<CControllerPtr> m_children;
};

} // namespace RKMVC
