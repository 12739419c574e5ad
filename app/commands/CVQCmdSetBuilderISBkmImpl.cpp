/*
 * Answers, for one item and one command at a time, whether the command applies, looking at the
 * group id first and the command id second. The shared collection is read-only here and must not
 * be null.
 */
#include "app/commands/CVQCmdSetBuilderISBkmImpl.h"

#include "app/commands/VQItemCommandTables.h"
#include "core/errors/VQError.h"
#include "model/helpers/ISTreeHelpers.h"

using namespace VQItemCmd;

CVQCmdSetBuilderISBkmImpl::CVQCmdSetBuilderISBkmImpl(std::shared_ptr<const CVQISCol> items) : m_items(std::move(items))
{
    VQVerifyNotNull(m_items);
}

std::size_t CVQCmdSetBuilderISBkmImpl::GetItemCount()
{
    return m_items->GetCount();
}

bool CVQCmdSetBuilderISBkmImpl::IsCommandApplicable(std::size_t item, const RKUIMFC::SAppCommandGroupInfo& group,
                                                    const RKUIMFC::SAppCommandInfo& command)
{
    switch (group.groupId) {
    case kGroupOpen:
        return command.commandId == kShowListFolder;
    case kGroupEdit:
        // Short-circuiting fetches the item only for a delete; the other edit commands pass
        // without looking at it.
        return command.commandId != kDelete || !IsStoredRootIS(m_items->GetAt(item));
    default:
        return false;
    }
}
