/*
 * Adds the file actions for the current selection, asking for the model on each call and adding
 * nothing when the model, the item or its file is missing.
 */
#include "app/shell/menus/CDynamicMenuItemsShell.h"

#include "app/models/CVQAppModelISViewImpl.h"
#include "core/resources/VQResources.h"
#include "model/access/ISLocate.h"

#include <exception>

namespace QBUI {

void CDynamicMenuItemsShell::operator()(std::vector<SMenuItem>& menu) const
{
    try {
        const std::shared_ptr<CVQAppModelISViewImpl> model = m_model ? m_model() : nullptr;
        CVQISPtr item;
        if (!model || !model->GetSelectionIS(item) || !item)
            return;
        if (!LocateISFile(item))
            return;
        CMenuDesc::AppendCommand(menu, kOpen, LoadResStringOrThrow(kOpenText));
        // These two ids serve both as command and as string id, unlike kOpen.
        for (UINT id : {kOpenContainingFolder, kCopyPath})
            CMenuDesc::AppendCommand(menu, id, LoadResStringOrThrow(id));
    } catch (const std::exception&) {
        // The run keeps what was added.
    }
}

} // namespace QBUI
