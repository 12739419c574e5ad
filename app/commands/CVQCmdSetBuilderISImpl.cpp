/*
 * Decides for one item and one command whether the command applies. The group id picks the rule,
 * and the open group goes on to a second switch that asks about the item's kind, accessors and
 * path. An id without a case is refused in the open group but accepted in the edit and item-view
 * groups, where just one command each is restricted. Only the update answer is kept between calls.
 */
#include "app/commands/CVQCmdSetBuilderISImpl.h"

#include "app/commands/ISCommandConditions.h"
#include "app/commands/VQItemCommandTables.h"
#include "core/errors/VQError.h"
#include "model/access/ISAccessHelpers.h"
#include "model/access/ISPhysicalPath.h"
#include "model/collections/ISDriverLookups.h"
#include "model/helpers/ISTreeHelpers.h"
#include "model/vfolders/ISVirtualItems.h"

using namespace VQItemCmd;

CVQCmdSetBuilderISImpl::CVQCmdSetBuilderISImpl(std::shared_ptr<const CVQISCol> items) : m_items(std::move(items))
{
    VQVerifyNotNull(m_items);
}

std::size_t CVQCmdSetBuilderISImpl::GetItemCount()
{
    return m_items->GetCount();
}

bool CVQCmdSetBuilderISImpl::IsCommandApplicable(std::size_t item, const RKUIMFC::SAppCommandGroupInfo& group,
                                                 const RKUIMFC::SAppCommandInfo& command)
{
    const CVQISPtr& is = m_items->GetAt(item);
    switch (group.groupId) {
    case kGroupOpen:
        return IsOpenCommandApplicable(is, command.commandId);
    case kGroupEdit:
        return command.commandId != kDelete || !IsStoredRootIS(is);
    case kGroupItemViews:
        if (command.commandId != kSaveStoredPreview)
            return true;
        // A catalogue opened without its preview module has no stored previews to save;
        // that must not take the whole menu away.
        try {
            // A null item fails a check in the callee too, so it also ends as not applicable.
            return HasStoredPreview(is);
        } catch (const CVQError&) {
            return false;
        }
    case kGroupView:
        return true;
    default:
        return false;
    }
}

bool CVQCmdSetBuilderISImpl::IsOpenCommandApplicable(const CVQISPtr& item, DWORD command)
{
    switch (command) {
    case kNewVirtualFolder:
    case kNewWebLink:
    case kScan:
        return IsVirtualFolderIS(item);
    case kUpdate:
        return CanUpdate();
    case kOpenFile:
        return IsISDirectFile(item);
    case kOpenFolder:
        return HasDirectAccessorUpChain(item, true);
    case kOpenWebLinks:
        return IsWebLinkIS(item);
    case kCopyFiles:
        return IsVirtualFolderIS(item) || HasDirectAccessorUpChain(item, false);
    case kShowInList:
    case kShowInNewList:
        return FindContainerISPD(item);
    case kAddToBkmFolder:
    case kAddToRememberedBkmFolder:
        return true;
    // The shell menu is for a single item, and the count is tested first so that a larger
    // selection is refused without resolving a path. The path text is dropped; only the success of
    // the lookup matters.
    case kShellMenu: {
        if (m_items->GetCount() != 1 || !HasDirectAccessorUpChain(item, false))
            return false;
        std::wstring path;
        return SUCCEEDED(GetISPhysicalPath(item, nullptr, path));
    }
    default:
        return false;
    }
}

bool CVQCmdSetBuilderISImpl::CanUpdate()
{
    // An empty optional means not judged yet, so a false answer is kept just like a true one. The
    // answer is not refreshed afterwards; a changed selection needs a new builder.
    if (!m_canUpdate) {
        bool fileUpdate = false;
        m_canUpdate = CanUpdateSelection(*m_items, fileUpdate);
    }
    return *m_canUpdate;
}
