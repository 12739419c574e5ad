/*
 * Serves lookups from two caller-owned tables whose lengths are counted once, in the constructor.
 * Results are copied out, and a failed lookup leaves the caller's struct unchanged.
 */
#include "uifw/commands/CAppCommandsInfoImpl.h"

namespace RKUIMFC {

CAppCommandsInfoImpl::CAppCommandsInfoImpl(const SAppCommandGroupInfo* groups, const SAppCommandInfo* commands)
    : m_groups(groups), m_commands(commands)
{
    // A null table counts as empty. The end row is not counted, and without it the scan would run
    // past the array.
    while (m_groups && m_groups[m_groupCount].groupId != kAppCommandTableEnd)
        ++m_groupCount;
    while (m_commands && m_commands[m_commandCount].commandId != kAppCommandTableEnd)
        ++m_commandCount;
}

bool CAppCommandsInfoImpl::GetCommand(std::size_t index, SAppCommandInfo& command)
{
    if (index >= m_commandCount)
        return false;
    command = m_commands[index];
    return true;
}

bool CAppCommandsInfoImpl::GetGroup(std::size_t index, SAppCommandGroupInfo& group)
{
    if (index >= m_groupCount)
        return false;
    group = m_groups[index];
    return true;
}

bool CAppCommandsInfoImpl::FindGroup(DWORD groupId, SAppCommandGroupInfo& group)
{
    // Table order decides between rows with the same id: the first wins.
    for (std::size_t i = 0; i < m_groupCount; ++i) {
        if (m_groups[i].groupId == groupId) {
            group = m_groups[i];
            return true;
        }
    }
    return false;
}

} // namespace RKUIMFC
