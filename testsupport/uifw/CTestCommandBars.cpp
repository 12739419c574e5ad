/*
 * Answers captions from a map the test fills, and records each popup menu with its point and flags
 * instead of showing it.
 */
#include "testsupport/uifw/CTestCommandBars.h"

bool CTestCommandBars::FindControlCaption(UINT id, std::wstring& caption)
{
    auto it = m_captions.find(id);
    if (it == m_captions.end())
        return false;
    caption = it->second;
    return true;
}

void CTestCommandBars::TrackPopupMenu(const CMenuDesc& menu, SPoint point, UINT flags)
{
    m_tracked.push_back(STracked{menu, point, flags});
}
