#include "uifw/commands/VQCommandMenu.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"

#include <algorithm>
#include <map>

namespace RKUIMFC {

namespace {

struct SEntry {
    UINT commandId;  // 0: separator
    UINT submenuTitleId;
};

std::vector<SEntry> MakeEntries(const CAppCommandSet& set)
{
    std::vector<SEntry> entries;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (i > 0 && set[i].groupId != set[i - 1].groupId)
            entries.push_back(SEntry{0, 0});
        entries.push_back(SEntry{set[i].commandId, set[i].submenuTitleId});
    }
    return entries;
}

} // namespace

bool FindCommandCaption(CCommandBarsI& commandBars, UINT commandId, std::wstring& caption)
{
    if (commandBars.FindControlCaption(commandId, caption))
        return true;
    // A command that no menu or toolbar carries: its string, whose tooltip follows a line break.
    std::wstring text;
    if (!LoadResString(commandId, text))
        return false;
    text.erase(std::min(text.find(L'\n'), text.size()));
    if (text.empty())
        return false;
    caption = std::move(text);
    return true;
}

bool FillCommandMenu(CCommandBarsI& commandBars, const CAppCommandSet& set, CMenuDesc& menu)
{
    if (set.empty())
        return false;
    VQVerify(menu.IsEmpty());

    std::map<UINT, std::size_t> submenus;  // title id -> index of the submenu in the menu
    for (const SEntry& entry : MakeEntries(set)) {
        std::vector<SMenuItem>* target = &menu.Items();
        if (entry.submenuTitleId != 0) {
            auto found = submenus.find(entry.submenuTitleId);
            if (found == submenus.end()) {
                try {
                    const std::wstring title = LoadResStringOrThrow(entry.submenuTitleId);
                    found = submenus.emplace(entry.submenuTitleId, CMenuDesc::AppendPopup(menu.Items(), title)).first;
                } catch (const CVQRCError&) {
                    // A title that cannot be loaded leaves the entry in the menu itself.
                } catch (const CVQError&) {
                    // So does a title whose popup cannot be made.
                }
            }
            if (found != submenus.end())
                target = &menu.Items()[found->second].items;
        }
        if (entry.commandId == 0) {
            // Only between items: a group whose commands have no control leaves no gap.
            if (!target->empty() && target->back().kind != SMenuItem::Kind::Separator)
                CMenuDesc::AppendSeparator(*target);
            continue;
        }
        std::wstring caption;
        if (FindCommandCaption(commandBars, entry.commandId, caption))
            CMenuDesc::AppendCommand(*target, entry.commandId, caption);
    }

    if (!menu.Items().empty() && menu.Items().back().kind == SMenuItem::Kind::Separator)
        menu.Items().pop_back();

    const auto smallest = std::min_element(set.begin(), set.end(), [](const SAppCommandInfo& a, const SAppCommandInfo& b) {
        return a.order < b.order;
    });
    menu.SetDefaultCommand(smallest->commandId);
    return true;
}

} // namespace RKUIMFC
