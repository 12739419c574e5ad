/*
 * Moves catalogue items by dragging a view's selection onto an item. CanStartDrag settles the
 * selection, and CreateDragFeature then packs that selection as the drag data, so the first has to
 * run before the second. During the hover, CanDrop goes through UpdateDropTarget, which keeps
 * m_target, its highlight and m_canDrop together. Drop finds its target afresh and leaves the
 * checks, the question and the moves to MoveISColTo. The view is locked from its weak pointer on
 * each call, so a drag does not keep it alive.
 */
#include "views/list/dnd/CDragFeatureSupportISViewImpl.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/views/CAppViewISI.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "model/item/CVQCatModuleISI.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "views/list/dnd/CDragFeatureISMoveImpl.h"
#include "views/list/dnd/CVQAppViewDragSupportISViewI.h"

#include <QWidget>

#include <algorithm>

namespace QBUI {

namespace {

bool AskYesNoBox(const std::wstring& text)
{
    return ShowTaskMessageBox(GetThreadMainWindow(), text, std::wstring(), GetUICntxFactoryHolder().GetAppTitle(),
                              TASKBOX_YES_NO, QBUI::kIconExclamation) == QBUI::kIdYes;
}

// An empty item gives the key as default-constructed, which lets UpdateDropTarget compare keys
// without testing for empty items first.
SISKey KeyOf(const CVQISPtr& item)
{
    SISKey key;
    if (item)
        GetISRef(*item, key);
    return key;
}

// The target's module answers both questions, not the item's own. The target must not be empty
// here; both callers make sure of that beforehand.
bool MayMove(const CVQISPtr& item, const CVQISPtr& target)
{
    const CVQCatModuleISPtr module = target->GetModule();
    return module && module->CanMoveIS(item) && module->CanMoveISTo(item, target);
}

} // namespace

bool CanMoveISColTo(const CVQISCol& items, const CVQISPtr& target, bool& someRefused)
{
    someRefused = false;
    if (!target)
        return false;
    const std::size_t examined = std::min(items.GetCount(), CDragFeatureSupportISViewImpl::kItemsExamined);
    std::size_t refused = 0;
    for (std::size_t i = 0; i < examined; ++i) {
        if (!MayMove(items.GetAt(i), target))
            ++refused;
    }
    someRefused = refused > 0;
    // With 3 items of which 1 is refused, 1 < 3 allows the drop and someRefused is true. With no
    // items, 0 < 0 is false, so an empty collection can never be dropped. If the first 64 of 70
    // are refused, the drop is refused whatever the last 6 would answer.
    return refused < examined;
}

bool MoveISColTo(const CVQISCol& items, const CVQISPtr& target, const std::function<bool(const std::wstring&)>& ask)
{
    bool someRefused = false;
    if (!CanMoveISColTo(items, target, someRefused))
        return false;
    if (someRefused
        && !(ask ? ask : AskYesNoBox)(LoadResStringOrThrow(CDragFeatureSupportISViewImpl::kSomeRefusedText)))
        return false;
    const CVQCatModuleISPtr module = target->GetModule();
    // Each item is checked again because the check above stops at 64 and tells only how the group
    // fared, not which items may go. Items refused here are skipped without a further question. A
    // failed move throws, so the items after it are not tried.
    for (std::size_t i = 0; i < items.GetCount(); ++i) {
        const CVQISPtr& item = items.GetAt(i);
        if (MayMove(item, target))
            ThrowIfFailed(module->MoveIS(item, target));
    }
    return true;
}

// The base class is initialised before the members, so env.controller is read before env is moved
// into m_env.
CDragFeatureSupportISViewImpl::CDragFeatureSupportISViewImpl(SISDragEnv env, std::weak_ptr<RKUIMFC::CAppViewI> view,
                                                             CHostWndI* window)
    : CDragFeatureSupportBaseImpl(env.controller), m_env(std::move(env)), m_view(std::move(view)), m_window(window)
{
}

bool CDragFeatureSupportISViewImpl::CanStartDrag(SPoint point, UINT)
{
    try {
        const RKUIMFC::CAppViewPtr view = m_view.lock();
        VQVerifyNotNull(view.get());
        const auto drag = VQQueryInterface<CVQAppViewDragSupportISViewI>(view, CVQAppViewDragSupportISViewI::GetIID());
        const CAppViewISPtr items = QueryAppViewISI(view);
        VQVerify(drag && items);
        CVQISPtr hit;
        if (!drag->GetItemAtPoint(point, hit) || !hit)
            return false;
        const SISKey key = KeyOf(hit);
        SISKey focused;
        SISKeyArray selected;
        VQVerify(items->GetSelection(focused, selected));
        // Dragging an item outside the selection makes it the whole selection. The selection is
        // then read back, because the loop below and CreateDragFeature work from what the view
        // reports, not from the item that was hit.
        if (std::find(selected.begin(), selected.end(), key) == selected.end()) {
            VQVerify(items->SelectItems(SISKeyArray{key}));
            VQVerify(items->GetSelection(focused, selected));
            VQVerify(!selected.empty());
        }
        // One movable item is enough, and the loop stops at the first. A key that cannot be loaded
        // before that point refuses the whole drag.
        for (const SISKey& each : selected) {
            CVQISPtr item;
            if (FAILED(LoadISByRef(each, item)) || !item)
                return false;
            const CVQCatModuleISPtr module = item->GetModule();
            if (module && module->CanMoveIS(item))
                return true;
        }
        return false;
    } catch (const CVQError&) {
        return false;
    }
}

void CDragFeatureSupportISViewImpl::PrepareDrag(UINT, SPoint)
{
    m_target.reset();
    m_canDrop = false;
}

void CDragFeatureSupportISViewImpl::CreateDragFeature(RKUIMFC::CDragFeaturePtr& data, UINT, SPoint)
{
    const RKUIMFC::CAppViewPtr view = m_view.lock();
    const CAppViewISPtr items = QueryAppViewISI(view);
    VQVerifyNotNull(items.get());
    SISKey focused;
    SISKeyArray selected;
    VQVerify(items->GetSelection(focused, selected));
    CVQISColExPtr dragged;
    // The whole selection travels, including items that may not move; MayMove sorts those out
    // against the target.
    ThrowIfFailed(CreateISColFromRefs(selected, dragged));
    VQVerifyNotNull(dragged.get());
    data = std::make_shared<CDragFeatureISMoveImpl>(std::move(dragged));
}

void CDragFeatureSupportISViewImpl::OnDragEnter()
{
    RunHandlerGuarded(L"CDragFeatureSupportISViewImpl::OnDragEnter", [&] {
        if (const auto drag =
                VQQueryInterface<CVQAppViewDragSupportISViewI>(m_view.lock(), CVQAppViewDragSupportISViewI::GetIID()))
            drag->ViewDragEnter();
    });
}

void CDragFeatureSupportISViewImpl::OnDragLeave()
{
    RunHandlerGuarded(L"CDragFeatureSupportISViewImpl::OnDragLeave", [&] {
        const auto drag =
            VQQueryInterface<CVQAppViewDragSupportISViewI>(m_view.lock(), CVQAppViewDragSupportISViewI::GetIID());
        // This return leaves only the guarded block, so the target and the verdict below are reset
        // even when the view is gone.
        if (!drag)
            return;
        if (m_target)
            drag->HighlightDropTarget(m_target, false);
        drag->ViewDragLeave();
    });
    // Coming back over the same item highlights it again.
    m_target.reset();
    m_canDrop = false;
}

void CDragFeatureSupportISViewImpl::UpdateDropTarget(const RKUIMFC::CDragFeaturePtr& data, SPoint point)
{
    const auto drag = VQQueryInterface<CVQAppViewDragSupportISViewI>(m_view.lock(), CVQAppViewDragSupportISViewI::GetIID());
    VQVerifyNotNull(drag.get());
    CVQISPtr under;
    if (!drag->GetItemAtPoint(point, under))
        under.reset();
    // Keys are compared rather than pointers, so another object for the same item does not count
    // as a new target. While the key stays the same, the highlight and m_canDrop stand, which
    // saves asking the module about up to 64 items on every mouse move.
    if (KeyOf(under) == KeyOf(m_target))
        return;
    if (m_target)
        drag->HighlightDropTarget(m_target, false);
    if (under)
        drag->HighlightDropTarget(under, true);
    if (QWidget* widget = QBUI::CWidgetHostWnd::WidgetOf(m_window))
        widget->update();
    m_target = under;
    // Cleared before the check, so that an exception from it leaves the new target refusing the
    // drop instead of keeping the previous target's verdict.
    m_canDrop = false;
    const auto* moved = dynamic_cast<const CDragFeatureISMoveImpl*>(data.get());
    if (m_target && moved && moved->GetItems()) {
        bool someRefused = false;
        m_canDrop = CanMoveISColTo(*moved->GetItems(), m_target, someRefused);
    }
}

bool CDragFeatureSupportISViewImpl::CanDrop(RKUIMFC::CDragTask& task, SPoint point, UINT keyState)
{
    try {
        const RKUIMFC::CDragFeaturePtr& data = task.GetDragData();
        if (!data || data->GetKind() != CDragFeatureISMoveImpl::kKind)
            return false;
        // This has to come before m_canDrop is returned, as it brings the verdict up to date for
        // the point. The view is told of the move even when the target refuses the items, since
        // hovering matters to it apart from dropping.
        UpdateDropTarget(data, point);
        if (const auto drag =
                VQQueryInterface<CVQAppViewDragSupportISViewI>(m_view.lock(), CVQAppViewDragSupportISViewI::GetIID()))
            drag->ViewDragOver(point, keyState);
        return m_canDrop;
    } catch (const CVQError&) {
        return false;
    }
}

void CDragFeatureSupportISViewImpl::Drop(const RKUIMFC::CDragFeaturePtr& data, SPoint point, UINT)
{
    RunUserActionGuarded(L"CDragFeatureSupportISViewImpl::Drop", [&] {
        const auto drag =
            VQQueryInterface<CVQAppViewDragSupportISViewI>(m_view.lock(), CVQAppViewDragSupportISViewI::GetIID());
        // The release point is hit-tested here instead of using m_target, and MoveISColTo repeats
        // the permission check, so the stored hover state decides nothing about the move.
        CVQISPtr target;
        if (!drag || !data || data->GetKind() != CDragFeatureISMoveImpl::kKind || !drag->GetItemAtPoint(point, target)
            || !target)
            return;
        const auto* moved = dynamic_cast<const CDragFeatureISMoveImpl*>(data.get());
        if (moved && moved->GetItems())
            MoveISColTo(*moved->GetItems(), target, m_env.askYesNo);
    });
}

} // namespace QBUI
