#pragma once
// The interface of the bookmark-folder list view: other views and the list helpers tell it
// which bookmark folder of the open catalogue to list.

#include "core/errors/VQError.h"
#include "platform/win/WinTypes.h"
#include "uifw/views/CAppViewI.h"

#include <memory>

namespace QBUI {

class CAppViewISBkmFolderI : public CVQQIntI {
public:
    // {57E54FCD-BC40-4F5B-B9B2-5D257BB59C59}
    static constexpr GUID GetIID()
    {
        return qbwin::MakeGuid(0x57E54FCD, 0xBC40, 0x4F5B, {0xB9, 0xB2, 0x5D, 0x25, 0x7B, 0xB5, 0x9C, 0x59});
    }

    // Lists the members of the folder (its item id); keepPosition keeps the focused row and
    // the scroll position where the same folder is listed again.
    virtual void ShowFolder(ULONGLONG folderId, bool keepPosition) = 0;
    // The folder listed; 0 before the first ShowFolder.
    virtual ULONGLONG GetFolderID() = 0;
};

using CAppViewISBkmFolderPtr = std::shared_ptr<CAppViewISBkmFolderI>;

// The view's bookmark-folder interface; empty when the view is empty or does not answer it.
inline CAppViewISBkmFolderPtr QueryAppViewISBkmFolderI(const RKUIMFC::CAppViewPtr& view)
{
    return VQQueryInterface<CAppViewISBkmFolderI>(view, CAppViewISBkmFolderI::GetIID());
}

} // namespace QBUI
