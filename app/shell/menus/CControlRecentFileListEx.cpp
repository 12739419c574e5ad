/*
 * Turns the recent list into menu entries and recognises their command ids. Each non-empty path
 * goes through AbbreviatePath, then EscapeMenuText, and the list is read anew on every call.
 */
#include "app/shell/menus/CControlRecentFileListEx.h"

#include "app/shell/menus/VQMenuText.h"
#include "uifw/recent/CRecentFileListEx.h"

namespace QBUI {

void CControlRecentFileListEx::operator()(std::vector<SMenuItem>& menu) const
{
    for (int i = 0; i < m_list.GetSize(); ++i) {
        const std::wstring& path = m_list[i];
        if (path.empty())
            continue;
        const std::wstring number = i + 1 < 10 ? L"&" + std::to_wstring(i + 1) : std::to_wstring(i + 1);
        // Shortened before escaping, so that doubled ampersands do not count towards the display
        // length.
        CMenuDesc::AppendCommand(menu, m_list.GetFirstMenuId() + static_cast<UINT>(i),
                                 number + L" " + EscapeMenuText(AbbreviatePath(path, m_list.GetDisplayLength())));
    }
}

bool CControlRecentFileListEx::IsOwnItem(UINT id) const
{
    // The lower bound comes first, as the unsigned difference would wrap for a smaller id.
    return id >= m_list.GetFirstMenuId() && id - m_list.GetFirstMenuId() < static_cast<UINT>(m_list.GetSize());
}

std::wstring CControlRecentFileListEx::AbbreviatePath(const std::wstring& path, int displayLength)
{
    // A length of zero or less leaves just the file name.
    const std::size_t limit = displayLength > 0 ? static_cast<std::size_t>(displayLength) : 0;
    if (path.size() <= limit)
        return path;
    const std::size_t nameAt = path.rfind(L'/');
    const std::wstring name = nameAt == std::wstring::npos ? path : path.substr(nameAt + 1);
    // The first folder: "/home" of "/home/..." (the leading separator belongs to it).
    const std::size_t firstEnd = path.find(L'/', 1);
    if (firstEnd == std::wstring::npos || firstEnd >= nameAt)
        return name;
    const std::wstring head = path.substr(0, firstEnd) + L"/...";
    if (head.size() + 1 + name.size() > limit)
        return name;
    // Take trailing parts while they fit after the head.
    std::size_t tailAt = nameAt;
    // With limit 20, "/home/data/work/docs/a.txt" has the 9-character head "/home/...":
    // "/docs/a.txt" fits (9 + 11 = 20), "/work/docs/a.txt" does not (25), which gives
    // "/home/.../docs/a.txt".
    while (tailAt > firstEnd) {
        const std::size_t previous = path.rfind(L'/', tailAt - 1);
        if (previous == std::wstring::npos || previous <= firstEnd ||
            head.size() + (path.size() - previous) > limit)
            break;
        tailAt = previous;
    }
    return head + path.substr(tailAt);
}

} // namespace QBUI
