#pragma once
// The commands that apply to every item of a selection, in menu order: sorted by group
// order, group id, order within the group and command id. A derived builder says how many
// items there are and whether a command applies to one of them.

#include "uifw/commands/CAppCommandsInfoI.h"
#include "uifw/commands/CContextCmdFilterI.h"

#include <vector>

namespace RKUIMFC {

using CAppCommandSet = std::vector<SAppCommandInfo>;

class CAppCommandSetBuilderBaseImpl {
public:
    virtual ~CAppCommandSetBuilderBaseImpl() = default;

    // False for no items or when no command applies to all of them; set is then untouched.
    virtual bool BuildCommandSet(CAppCommandsInfoI& info, CAppCommandSet& set);
    virtual bool HasCommand(CAppCommandsInfoI& info, DWORD commandId);
    virtual std::size_t GetItemCount() = 0;
    virtual bool IsCommandApplicable(std::size_t item, const SAppCommandGroupInfo& group,
                                     const SAppCommandInfo& command) = 0;

protected:
    // Commands the filter does not allow are never offered; none: all are.
    void SetFilter(CContextCmdFilterI* filter) { m_filter = filter; }

private:
    CContextCmdFilterI* m_filter = nullptr;
};

} // namespace RKUIMFC
