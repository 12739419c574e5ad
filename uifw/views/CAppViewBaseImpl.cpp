/*
 * Finds a view's title in the string resource of its id or else in its window's text, and keeps it
 * until the object goes; an empty title is looked up again.
 */
#include "uifw/views/CAppViewBaseImpl.h"

#include "core/resources/VQResources.h"

namespace RKUIMFC {

std::wstring CAppViewBaseImpl::GetTitle()
{
    if (!m_title.empty())
        return m_title;
    std::wstring text;
    if (LoadResString(static_cast<UINT>(m_viewId), text)) {
        // Only the first line counts: "Notes\nMore" gives "Notes".
        const std::size_t lf = text.find(L'\n');
        if (lf != std::wstring::npos)
            text.resize(lf);
    } else if (CHostWndI* wnd = GetWnd()) {
        text = wnd->GetWindowText();
    }
    m_title = text;
    return text;
}

} // namespace RKUIMFC
