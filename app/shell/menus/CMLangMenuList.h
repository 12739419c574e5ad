#pragma once
// The run of the UI languages (entry 301 of the Tools menu): one entry per language of the
// language manager, in its list order, on the command id the manager numbered it with
// (301 upward), captioned with the language's display name. A language whose flag image
// loads shows it as the entry's icon; one whose flag does not load has none.

#include "uifw/menus/CMenuDesc.h"

#include <vector>

namespace MLHlpr {
class CLangManager;
}
namespace QBUI {
class CCommandActions;
}

namespace QBUI {

class CMLangMenuList {
public:
    static constexpr UINT kFirstId = 301;

    // Both outlive the run: the entries' icons go on the actions of their ids.
    CMLangMenuList(const MLHlpr::CLangManager& languages, QBUI::CCommandActions& actions)
        : m_languages(languages), m_actions(actions)
    {
    }

    void operator()(std::vector<SMenuItem>& menu) const;
    static bool IsOwnItem(UINT id) { return id >= kFirstId && id - kFirstId < 100; }

private:
    const MLHlpr::CLangManager& m_languages;
    QBUI::CCommandActions& m_actions;
};

} // namespace QBUI
