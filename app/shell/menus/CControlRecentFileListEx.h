#pragma once
// The run of the recent catalogues (entry 57616 of the File menu): one entry per catalogue
// of the UI engine's recent list, the most recent first, on the command ids 57616 onward
// (the id of a list position stays the same when earlier entries are empty). An entry
// reads "&<number> <path>", the path shortened in the middle to the list's display length.

#include "uifw/menus/CMenuDesc.h"

#include <string>
#include <vector>

namespace VQMFCHlpr {
class CRecentFileListEx;
}

namespace QBUI {

class CControlRecentFileListEx {
public:
    explicit CControlRecentFileListEx(VQMFCHlpr::CRecentFileListEx& list) : m_list(list) {}

    void operator()(std::vector<SMenuItem>& menu) const;
    bool IsOwnItem(UINT id) const;

    // The path shown for an entry: the first folder and the trailing parts that fit, with
    // "..." between; the file name alone when even that is too long.
    static std::wstring AbbreviatePath(const std::wstring& path, int displayLength);

private:
    VQMFCHlpr::CRecentFileListEx& m_list;
};

} // namespace QBUI
