#pragma once
// Moving a category in the categories dialog by dragging its node onto another: the drag
// carries the category (kind 5002, its picture the node's text); the node under the cursor
// is the drop target, highlighted, and takes the drop when the category may go below it:
// not onto itself or its own subtree, and not where a child of the same name (in any
// letter case) already is, so not onto its present parent either. Errors end the gesture
// quietly. GUI thread only.

#include "uifw/dnd/CDragFeatureSupportBaseImpl.h"
#include "views/list/dnd/CISCtgDragTreeI.h"

namespace QBUI {

class CDragFeatureISCtgMoveImpl : public RKUIMFC::CDragFeatureI {
public:
    static constexpr UINT kKind = 5002;
    // The tree is not owned.
    CDragFeatureISCtgMoveImpl(SISCtgRef category, CISCtgDragTreeI* tree) : m_category(category), m_tree(tree) {}

    RKUIMFC::CDragImagePtr CreateDragImage() override;
    UINT GetKind() override { return kKind; }
    const SISCtgRef& GetCategory() const { return m_category; }

private:
    SISCtgRef m_category;
    CISCtgDragTreeI* m_tree;
};

class CDragFeatureSupportISCtgDlgImpl : public RKUIMFC::CDragFeatureSupportBaseImpl {
public:
    explicit CDragFeatureSupportISCtgDlgImpl(RKUIMFC::CDragDropControllerPtr controller);

    // The dialog's category tree (not owned; null: no drags).
    void SetCategoryTree(CISCtgDragTreeI* tree) { m_tree = tree; }

    bool CanStartDrag(SPoint point, UINT mode) override;
    bool CanDrop(RKUIMFC::CDragTask& task, SPoint point, UINT keyState) override;
    void Drop(const RKUIMFC::CDragFeaturePtr& data, SPoint point, UINT keyState) override;
    void OnDragLeave() override;
    CHostWndI* GetWindow() override;
    // Clears the target and selects the node under the point.
    void PrepareDrag(UINT mode, SPoint point) override;
    void CreateDragFeature(RKUIMFC::CDragFeaturePtr& data, UINT mode, SPoint point) override;

    bool CanDropCategory(const SISCtgRef& source, const SISCtgRef& target);
    const SISCtgRef& GetDropTarget() const { return m_target; }

private:
    CISCtgDragTreeI* m_tree = nullptr;
    SISCtgRef m_target;
    bool m_canDrop = false;
};

} // namespace QBUI
