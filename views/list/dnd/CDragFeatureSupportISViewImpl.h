#pragma once
// An item view's part in drags of catalogue items: a drag starts on an item (an item not
// selected is selected alone first) when one selected item may be moved, and carries the
// view's selected items; over a view the item under the cursor is the drop target,
// highlighted, and takes the drop when fewer of the dragged items are refused than looked
// at (the first 64). When some are refused the user is asked whether the others move.
//
// The view (the catalogue lists, the catalogue tree) answers CVQAppViewDragSupportISViewI
// and CAppViewISI; the support holds it weakly and registers with the controller for its
// own lifetime. Errors end the gesture quietly. GUI thread only.

#include "uifw/dnd/CDragFeatureSupportBaseImpl.h"
#include "uifw/views/CAppViewI.h"
#include "model/collections/CVQISColEx.h"

#include <functional>
#include <string>

namespace QBUI {

struct SISDragEnv {
    RKUIMFC::CDragDropControllerPtr controller;
    // Asks the yes/no question of the text; true for Yes. Empty: the program's message box.
    std::function<bool(const std::wstring& text)> askYesNo;
};

class CDragFeatureSupportISViewImpl : public RKUIMFC::CDragFeatureSupportBaseImpl {
public:
    // At most this many dragged items decide whether a drop is allowed and the question.
    static constexpr std::size_t kItemsExamined = 64;
    // The question when some of the dragged items cannot go to the target.
    static constexpr UINT kSomeRefusedText = 9503;

    // window: the view's window, whose rectangle the drag hovers (not owned).
    CDragFeatureSupportISViewImpl(SISDragEnv env, std::weak_ptr<RKUIMFC::CAppViewI> view, CHostWndI* window);

    bool CanStartDrag(SPoint point, UINT mode) override;
    bool CanDrop(RKUIMFC::CDragTask& task, SPoint point, UINT keyState) override;
    void Drop(const RKUIMFC::CDragFeaturePtr& data, SPoint point, UINT keyState) override;
    void OnDragEnter() override;
    void OnDragLeave() override;
    CHostWndI* GetWindow() override { return m_window; }
    void PrepareDrag(UINT mode, SPoint point) override;
    void CreateDragFeature(RKUIMFC::CDragFeaturePtr& data, UINT mode, SPoint point) override;

    // The item the cursor is over; empty when none.
    const CVQISPtr& GetDropTarget() const { return m_target; }

private:
    void UpdateDropTarget(const RKUIMFC::CDragFeaturePtr& data, SPoint point);

    SISDragEnv m_env;
    std::weak_ptr<RKUIMFC::CAppViewI> m_view;
    CHostWndI* m_window;
    CVQISPtr m_target;
    bool m_canDrop = false;
};

// Whether the items may move below the target: of the first 64, an item is refused when
// its module says it cannot move, or not to the target. True when fewer are refused than
// looked at; someRefused tells whether any was.
bool CanMoveISColTo(const CVQISCol& items, const CVQISPtr& target, bool& someRefused);

// Moves every item that may go below the target (all of them, not only the first 64),
// after asking (ask) whether to go on when some are refused; false when nothing was tried
// (not allowed, or the user said No).
bool MoveISColTo(const CVQISCol& items, const CVQISPtr& target, const std::function<bool(const std::wstring&)>& ask);

} // namespace QBUI
