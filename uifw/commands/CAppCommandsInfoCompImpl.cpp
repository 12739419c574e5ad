/*
 * Presents a list of providers as one, walking them in the order they were added. Group queries go
 * to the first provider alone, so a later provider's commands rely on groups described there.
 */
#include "uifw/commands/CAppCommandsInfoCompImpl.h"

#include "core/errors/VQError.h"

namespace RKUIMFC {

CAppCommandsInfoCompImpl::CAppCommandsInfoCompImpl(CAppCommandsInfoI* first)
{
    // Puts a first entry in the list, which the group methods need because they call front()
    // without an empty check.
    AddProvider(first);
}

void CAppCommandsInfoCompImpl::AddProvider(CAppCommandsInfoI* provider)
{
    VQVerifyPtr(provider);
    m_providers.push_back(provider);
}

std::size_t CAppCommandsInfoCompImpl::GetCommandCount()
{
    std::size_t count = 0;
    for (CAppCommandsInfoI* p : m_providers)
        count += p->GetCommandCount();
    return count;
}

bool CAppCommandsInfoCompImpl::GetCommand(std::size_t index, SAppCommandInfo& command)
{
    for (CAppCommandsInfoI* p : m_providers) {
        const std::size_t count = p->GetCommandCount();
        if (index < count)
            return p->GetCommand(index, command);
        // Makes the index relative to the next provider: with counts 3 and 2, index 4 becomes 1 in
        // the second.
        index -= count;
    }
    return false;
}

std::size_t CAppCommandsInfoCompImpl::GetGroupCount()
{
    return m_providers.front()->GetGroupCount();
}

bool CAppCommandsInfoCompImpl::GetGroup(std::size_t index, SAppCommandGroupInfo& group)
{
    return m_providers.front()->GetGroup(index, group);
}

bool CAppCommandsInfoCompImpl::FindGroup(DWORD groupId, SAppCommandGroupInfo& group)
{
    return m_providers.front()->FindGroup(groupId, group);
}

} // namespace RKUIMFC
