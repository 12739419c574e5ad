#pragma once
// Command bars for tests: the captions of the controls they hold, and the menus shown.

#include "uifw/menus/CCommandBarsI.h"

#include <map>
#include <vector>

class CTestCommandBars : public CCommandBarsI {
public:
    void AddControl(UINT id, std::wstring caption) { m_captions[id] = std::move(caption); }

    bool FindControlCaption(UINT id, std::wstring& caption) override;
    void TrackPopupMenu(const CMenuDesc& menu, SPoint point, UINT flags) override;

    struct STracked {
        CMenuDesc menu;
        SPoint point;
        UINT flags;
    };
    const std::vector<STracked>& Tracked() const { return m_tracked; }

private:
    std::map<UINT, std::wstring> m_captions;
    std::vector<STracked> m_tracked;
};
