/*
 * Lets a category node be dragged onto another node of the same tree and moved below it.
 * CanStartDrag, PrepareDrag and CreateDragFeature each hit-test the point anew, and the last packs
 * the hit category and the tree pointer into the drag data. While the drag hovers, CanDrop keeps
 * m_target and m_canDrop in step with the node under the cursor, and OnDragLeave clears both. Drop
 * relies on neither: it hit-tests and checks the rules again before it moves anything.
 */
#include "views/list/dnd/CDragFeatureSupportISCtgDlgImpl.h"

#include "core/errors/VQError.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/dnd/CDragImagePixmap.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "views/list/dnd/CDragFeatureISMoveImpl.h"

#include <QString>
#include <QWidget>

namespace QBUI {

RKUIMFC::CDragImagePtr CDragFeatureISCtgMoveImpl::CreateDragImage()
{
    if (!m_tree)
        return nullptr;
    const QString text = QString::fromStdWString(m_tree->GetCategoryText(m_category));
    return std::make_shared<QBUI::CDragImagePixmap>(MakeDragImagePixmap(text, QPixmap(), false));
}

CDragFeatureSupportISCtgDlgImpl::CDragFeatureSupportISCtgDlgImpl(RKUIMFC::CDragDropControllerPtr controller)
    : CDragFeatureSupportBaseImpl(std::move(controller))
{
}

CHostWndI* CDragFeatureSupportISCtgDlgImpl::GetWindow() { return m_tree ? m_tree->GetWindow() : nullptr; }

bool CDragFeatureSupportISCtgDlgImpl::CanStartDrag(SPoint point, UINT)
{
    try {
        SISCtgRef hit;
        return m_tree && m_tree->HitTestCategory(point, hit) && m_tree->CanDragCategory(hit);
    } catch (const CVQError&) {
        return false;
    }
}

void CDragFeatureSupportISCtgDlgImpl::PrepareDrag(UINT, SPoint point)
{
    m_target = SISCtgRef();
    m_canDrop = false;
    SISCtgRef hit;
    if (m_tree && m_tree->HitTestCategory(point, hit))
        m_tree->SelectCategory(hit);
}

void CDragFeatureSupportISCtgDlgImpl::CreateDragFeature(RKUIMFC::CDragFeaturePtr& data, UINT, SPoint point)
{
    SISCtgRef hit;
    VQVerify(m_tree && m_tree->HitTestCategory(point, hit));
    data = std::make_shared<CDragFeatureISCtgMoveImpl>(hit, m_tree);
}

bool CDragFeatureSupportISCtgDlgImpl::CanDropCategory(const SISCtgRef& source, const SISCtgRef& target)
{
    if (!m_tree || !m_tree->HasCategoryNode(source) || !m_tree->HasCategoryNode(target))
        return false;
    // The target is passed as the node and the source as the ancestor: with B below A, dragging A
    // onto B asks IsSelfOrBelow(B, A) and is refused, since the move would put A inside itself.
    if (m_tree->IsSelfOrBelow(target, source))
        return false;
    const QString name = QString::fromStdWString(m_tree->GetCategoryText(source));
    // When the target is the source's present parent, the source's own text is in this list and
    // matches. A source named Tools is also refused by a target with a child named tools.
    for (const std::wstring& child : m_tree->GetChildTexts(target)) {
        if (QString::fromStdWString(child).compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

bool CDragFeatureSupportISCtgDlgImpl::CanDrop(RKUIMFC::CDragTask& task, SPoint point, UINT)
{
    try {
        const auto* moved = dynamic_cast<const CDragFeatureISCtgMoveImpl*>(task.GetDragData().get());
        // Empty drag data makes the cast give null, so moved has to be tested before GetKind is
        // called through the same pointer.
        if (!m_tree || !moved || task.GetDragData()->GetKind() != CDragFeatureISCtgMoveImpl::kKind)
            return false;
        SISCtgRef under;
        if (!m_tree->HitTestCategory(point, under))
            under = SISCtgRef();
        // Highlight and verdict are worked out only when the node changes; further moves over the
        // same node return the stored m_canDrop without reading the child texts again. Empty space
        // counts as a null reference, which removes the old highlight and refuses the drop.
        if (!(under == m_target)) {
            if (!m_target.IsNull())
                m_tree->HighlightDropTarget(m_target, false);
            if (!under.IsNull())
                m_tree->HighlightDropTarget(under, true);
            if (QWidget* widget = QBUI::CWidgetHostWnd::WidgetOf(m_tree->GetWindow()))
                widget->update();
            m_target = under;
            m_canDrop = !m_target.IsNull() && CanDropCategory(moved->GetCategory(), m_target);
        }
        return m_canDrop;
    } catch (const CVQError&) {
        return false;
    }
}

void CDragFeatureSupportISCtgDlgImpl::Drop(const RKUIMFC::CDragFeaturePtr& data, SPoint point, UINT)
{
    RunUserActionGuarded(L"CDragFeatureSupportISCtgDlgImpl::Drop", [&] {
        const auto* moved = dynamic_cast<const CDragFeatureISCtgMoveImpl*>(data.get());
        SISCtgRef target;
        if (!m_tree || !moved || data->GetKind() != CDragFeatureISCtgMoveImpl::kKind
            || !m_tree->HitTestCategory(point, target))
            return;
        if (CanDropCategory(moved->GetCategory(), target))
            m_tree->MoveCategory(moved->GetCategory(), target);
    });
}

void CDragFeatureSupportISCtgDlgImpl::OnDragLeave()
{
    RunHandlerGuarded(L"CDragFeatureSupportISCtgDlgImpl::OnDragLeave", [&] {
        if (m_tree && !m_target.IsNull())
            m_tree->HighlightDropTarget(m_target, false);
    });
    // Coming back over the same node highlights it again.
    m_target = SISCtgRef();
    m_canDrop = false;
}

} // namespace QBUI
