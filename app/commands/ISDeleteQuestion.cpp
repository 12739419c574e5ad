/*
 * Builds the text that names the items about to be deleted. DescribeISForDelete writes a line per
 * named item and picks its wording from the count and the exact flag that CountISBelow returns.
 */
#include "app/commands/ISDeleteQuestion.h"

#include "core/resources/VQResources.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/item/CVQCatModuleISI.h"
#include "model/item/CVQISI.h"

#include <deque>

namespace {

constexpr UINT kNameOnlyText = 46400;
constexpr UINT kNameAndOneText = 46401;
constexpr UINT kNameAndCountText = 46402;
constexpr UINT kNameAndMoreText = 46403;
constexpr UINT kFurtherItemsText = 46404;

} // namespace

// Walks the tree breadth first through a queue of ids. Children are counted when their parent's id
// list is read, before they are loaded, and each is loaded only to learn its own list. A null item
// counts as 0, exactly.
std::size_t CountISBelow(const CVQISPtr& item, std::size_t limit, bool& exact)
{
    exact = true;
    if (!item)
        return 0;
    const CVQCatModuleISPtr module = item->GetModule();
    std::size_t count = item->GetChildIDs().size();
    std::deque<ULONGLONG> pending(item->GetChildIDs().begin(), item->GetChildIDs().end());
    std::size_t loads = 0;
    while (!pending.empty()) {
        // Leaves cost a load too. With children A and B, and three leaves below A, the count is 5
        // after loading A; limit 5 finishes exactly, while limit 4 stops before the last leaf and
        // returns 5 as inexact.
        if (!module || loads >= limit) {
            exact = false;
            return count;
        }
        const ULONGLONG id = pending.front();
        pending.pop_front();
        ++loads;
        CVQISPtr child;
        // An item that cannot be read is counted; what lies below it is not known.
        if (FAILED(module->GetIS(id, child)) || !child) {
            exact = false;
            continue;
        }
        const auto& grandChildren = child->GetChildIDs();
        count += grandChildren.size();
        pending.insert(pending.end(), grandChildren.begin(), grandChildren.end());
    }
    return count;
}

std::wstring DescribeISForDelete(const CVQISCol& items, std::size_t maxNamed, std::size_t countLimit)
{
    std::wstring text;
    const std::size_t named = std::min(items.GetCount(), maxNamed);
    for (std::size_t i = 0; i < named; ++i) {
        const CVQISPtr& item = items.GetAt(i);
        const std::wstring name = GetISDisplayName(item);
        bool exact = true;
        const std::size_t below = CountISBelow(item, countLimit, exact);
        std::wstring line;
        // Zero is always exact, since the walk never starts without children, so it can be tested
        // first. Exactness must come before the test for 1, or an inexact 1 would be worded as the
        // full number.
        if (below == 0)
            line = FormatStringID(kNameOnlyText, name);
        else if (!exact)
            line = FormatStringID2(kNameAndMoreText, name, std::to_wstring(below));
        else if (below == 1)
            line = FormatStringID(kNameAndOneText, name);
        else
            line = FormatStringID2(kNameAndCountText, name, std::to_wstring(below));
        if (!text.empty())
            text += L'\n';
        text += line;
    }
    // With 13 items and maxNamed 10, ten get their own line and this one reports 3.
    if (items.GetCount() > named) {
        text += L'\n';
        text += FormatStringID(kFurtherItemsText, std::to_wstring(items.GetCount() - named));
    }
    return text;
}
