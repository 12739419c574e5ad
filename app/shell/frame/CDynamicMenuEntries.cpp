/*
 * Passes the menu's items to the installed fill function, or leaves them untouched.
 */
#include "app/shell/frame/CDynamicMenuEntries.h"

namespace QBUI {

void CDynamicMenuEntries::FillItems(std::vector<SMenuItem>& menu)
{
    if (m_fill)
        m_fill(menu);
}

} // namespace QBUI
