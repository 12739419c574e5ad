#include "uifw/commands/CAppCommandSetBuilderBaseImpl.h"

#include <algorithm>
#include <tuple>

namespace RKUIMFC {

namespace {

struct SRow {
    SAppCommandGroupInfo group;
    SAppCommandInfo command;
};

bool MenuOrderLess(const SRow& a, const SRow& b)
{
    return std::tie(a.group.order, a.command.groupId, a.command.order, a.command.commandId) <
           std::tie(b.group.order, b.command.groupId, b.command.order, b.command.commandId);
}

} // namespace

bool CAppCommandSetBuilderBaseImpl::BuildCommandSet(CAppCommandsInfoI& info, CAppCommandSet& set)
{
    const std::size_t itemCount = GetItemCount();
    if (itemCount == 0)
        return false;

    // The first item's commands, in menu order.
    std::vector<SRow> rows;
    const std::size_t commandCount = info.GetCommandCount();
    for (std::size_t i = 0; i < commandCount; ++i) {
        SRow row;
        if (!info.GetCommand(i, row.command))
            continue;
        if (m_filter && !m_filter->IsAllowed(row.command.commandId))
            continue;
        // A command of an undescribed group sorts as group order 0.
        if (!info.FindGroup(row.command.groupId, row.group))
            row.group = SAppCommandGroupInfo{row.command.groupId, 0};
        if (IsCommandApplicable(0, row.group, row.command))
            rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), MenuOrderLess);

    // Intersecting with each further item's commands keeps exactly the rows that apply to
    // that item too, so only the rows still in the set need asking.
    for (std::size_t item = 1; item < itemCount && !rows.empty(); ++item) {
        std::erase_if(rows, [&](const SRow& r) { return !IsCommandApplicable(item, r.group, r.command); });
    }
    if (rows.empty())
        return false;
    set.clear();
    set.reserve(rows.size());
    for (const SRow& r : rows)
        set.push_back(r.command);
    return true;
}

bool CAppCommandSetBuilderBaseImpl::HasCommand(CAppCommandsInfoI& info, DWORD commandId)
{
    CAppCommandSet set;
    if (!BuildCommandSet(info, set))
        return false;
    return std::any_of(set.begin(), set.end(), [&](const SAppCommandInfo& c) { return c.commandId == commandId; });
}

} // namespace RKUIMFC
