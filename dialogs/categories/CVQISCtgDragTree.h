#pragma once
// The categories tree of a category dialog as category drags see it: a category is named by
// the two halves of its record id in the tree's manager (ids start at 1, so no category is
// the pair 0, 0), the node under a screen point is the one under that point of the tree's
// rows, and a move goes through the tree, which journals it until OK. GUI thread only.

#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "dialogs/categories/CVQVirtualISCtgMngr.h"
#include "views/list/dnd/CISCtgDragTreeI.h"

class CVQISCategoriesCtrl;

class CVQISCtgDragTree : public QBUI::CISCtgDragTreeI {
public:
    // The tree is not owned and must outlive this object.
    explicit CVQISCtgDragTree(CVQISCategoriesCtrl& tree);

    static QBUI::SISCtgRef RefOf(ULONGLONG id);
    static ULONGLONG IdOf(const QBUI::SISCtgRef& category);

    CHostWndI* GetWindow() override { return &m_host; }
    bool HitTestCategory(SPoint point, QBUI::SISCtgRef& category) override;
    bool CanDragCategory(const QBUI::SISCtgRef& category) override;
    void SelectCategory(const QBUI::SISCtgRef& category) override;
    bool HasCategoryNode(const QBUI::SISCtgRef& category) override;
    bool IsSelfOrBelow(const QBUI::SISCtgRef& node, const QBUI::SISCtgRef& ancestor) override;
    std::wstring GetCategoryText(const QBUI::SISCtgRef& category) override;
    std::vector<std::wstring> GetChildTexts(const QBUI::SISCtgRef& category) override;
    void HighlightDropTarget(const QBUI::SISCtgRef& category, bool on) override;
    void MoveCategory(const QBUI::SISCtgRef& category, const QBUI::SISCtgRef& target) override;

private:
    // The category's node; 0 when it has none in the tree.
    HCTGNODE NodeOf(const QBUI::SISCtgRef& category) const;

    CVQISCategoriesCtrl& m_tree;
    QBUI::CWidgetHostWnd m_host;
};
