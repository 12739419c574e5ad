#pragma once
// The category tree of the categories dialog as the category drags see it: categories by
// the pair of words the tree names them with, the node under a screen point, the nodes'
// texts and places, the drop highlight, and the move itself. The category dialogs implement
// it over their categories tree (CVQISCtgDragTree) and hand it to their
// CDragFeatureSupportISCtgDlgImpl. GUI thread only.

#include "platform/win/WinTypes.h"
#include "uifw/routing/VQUITypes.h"

#include <string>
#include <vector>

class CHostWndI;

namespace QBUI {

struct SISCtgRef {
    DWORD first = 0;
    DWORD second = 0;
    bool IsNull() const { return first == 0 && second == 0; }
    bool operator==(const SISCtgRef&) const = default;
};

class CISCtgDragTreeI {
public:
    virtual ~CISCtgDragTreeI() = default;
    // The tree's window, over which category drags hover.
    virtual CHostWndI* GetWindow() = 0;
    // The category of the node under the screen point; false when no node is hit.
    virtual bool HitTestCategory(SPoint point, SISCtgRef& category) = 0;
    // Whether the user may drag the category.
    virtual bool CanDragCategory(const SISCtgRef& category) = 0;
    virtual void SelectCategory(const SISCtgRef& category) = 0;
    // Whether the category has a node in the tree.
    virtual bool HasCategoryNode(const SISCtgRef& category) = 0;
    // Whether node is ancestor itself or lies below it.
    virtual bool IsSelfOrBelow(const SISCtgRef& node, const SISCtgRef& ancestor) = 0;
    // The node's text; the texts of its child nodes.
    virtual std::wstring GetCategoryText(const SISCtgRef& category) = 0;
    virtual std::vector<std::wstring> GetChildTexts(const SISCtgRef& category) = 0;
    virtual void HighlightDropTarget(const SISCtgRef& category, bool on) = 0;
    // Moves the category below the target (CVQError on failure).
    virtual void MoveCategory(const SISCtgRef& category, const SISCtgRef& target) = 0;
};

} // namespace QBUI
