// The drag-and-drop controller over a window double: which hooked messages drop or cancel
// in which mode, how the drag moves between registered windows and past unregistered ones,
// the order of the supports' calls, and that a failing or vanishing support leaves no drag
// behind.

#include "core/errors/VQError.h"
#include "testsupport/uifw/CTestWnd.h"
#include "uifw/dnd/CDragFeatureSupportBaseImpl.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace RKUIMFC;

namespace {

using Log = std::vector<std::string>;

// The window system: windows with screen rectangles, a capture, the image and the cursor.
class CFakeWndOps : public CDragDropWndOpsI {
public:
    // Both references point into the fixture, which has to outlive this object.
    CFakeWndOps(Log& log, std::map<CHostWndI*, SRect>& rects) : m_log(log), m_rects(rects) {}

    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    SPoint GetCursorPos() override { return SPoint{5, 5}; }
    // The right and bottom edges don't belong to a window, so x = 100 falls into the second window
    // and not into both. A point in no rectangle gives null, as Move(500) needs.
    CHostWndI* WindowFromPoint(SPoint p) override
    {
        for (auto& [wnd, r] : m_rects) {
            if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
                return wnd;
        }
        return nullptr;
    }
    // For a window without a rectangle the output is left as it was, and the caller has to go by
    // the answer.
    bool GetWindowRect(CHostWndI* window, SRect& rect) override
    {
        auto it = m_rects.find(window);
        if (it == m_rects.end())
            return false;
        rect = it->second;
        return true;
    }
    void RedrawWindow(CHostWndI*) override {}
    // Counted rather than flagged, so that begin and end must balance: 1 while a drag runs and 0
    // after it. A second EndDragImage would show up as -1.
    void BeginDragImage(const CDragImagePtr&) override { ++imageBegun; }
    void DragImageEnter(CHostWndI*, SPoint) override { imageShown = true; }
    void DragImageMove(SPoint) override {}
    void DragImageLeave(CHostWndI*) override { imageShown = false; }
    void EndDragImage() override { --imageBegun; }
    void SetCursor(EDragCursor c) override { cursor = c; }

    bool captured = false;
    bool imageShown = false;
    int imageBegun = 0;
    EDragCursor cursor = EDragCursor::Arrow;

private:
    Log& m_log;
    std::map<CHostWndI*, SRect>& m_rects;
};

class CFakeFeature : public CDragFeatureI {
public:
    // There is no image to show, so the drag has to work with an empty pointer.
    CDragImagePtr CreateDragImage() override { return {}; }
    UINT GetKind() override { return 5001; }
};

// A support that logs its calls as "<name>.<call>".
class CLogSupport : public CDragFeatureSupportBaseImpl {
public:
    // Constructing the base with the controller is what registers the support there; destroying
    // the support takes it out again.
    CLogSupport(CDragDropControllerPtr c, std::string name, CHostWndI& wnd, Log& log)
        : CDragFeatureSupportBaseImpl(std::move(c)), m_name(std::move(name)), m_wnd(wnd), m_log(log)
    {
    }
    bool CanStartDrag(SPoint, UINT) override { return true; }
    bool CanDrop(CDragTask& task, SPoint, UINT) override
    {
        // Checks on each question that the task carries the data made in CreateDragFeature.
        EXPECT_EQ(task.GetDragData()->GetKind(), 5001u);
        m_log.push_back(m_name + ".CanDrop");
        return canDrop;
    }
    void Drop(const CDragFeaturePtr&, SPoint p, UINT keys) override
    {
        // Logged before the possible throw, so a failing drop still leaves its entry. The entry
        // holds x and the keys; y is left out.
        m_log.push_back(m_name + ".Drop " + std::to_string(p.x) + " " + std::to_string(keys));
        if (failDrop)
            throw CVQError(E_FAIL, L"test");
    }
    void OnDragEnter() override { m_log.push_back(m_name + ".Enter"); }
    void OnDragLeave() override { m_log.push_back(m_name + ".Leave"); }
    CHostWndI* GetWindow() override { return &m_wnd; }
    void PrepareDrag(UINT, SPoint) override { m_log.push_back(m_name + ".Prepare"); }
    void CreateDragFeature(CDragFeaturePtr& data, UINT, SPoint) override
    {
        // Throws before data is set, so the controller is left without anything to drag.
        if (failCreate)
            throw CVQError(E_FAIL, L"test");
        data = std::make_shared<CFakeFeature>();
    }

    bool canDrop = true;
    bool failCreate = false;
    bool failDrop = false;

private:
    std::string m_name;
    CHostWndI& m_wnd;
    Log& m_log;
};

// The order of the members matters, because they are destroyed from last to first: the supports go
// before the controller, and the controller with its window double before the log, the rectangles
// and the windows they refer to.
struct DragDropController : ::testing::Test {
    Log log;
    std::map<CHostWndI*, SRect> rects;
    CTestWnd srcWnd, dstWnd, otherWnd;
    CDragDropControllerPtr controller = std::make_shared<CDragDropController>();
    // A borrowed view of the double, which belongs to the controller after SetUp. It is valid only
    // while the controller keeps it.
    CFakeWndOps* ops = nullptr;
    std::unique_ptr<CLogSupport> src, dst;

    void SetUp() override
    {
        // The three windows stand side by side, each 100 wide, so x = 50 is the source, 150 the
        // target, 250 the window without a support and 500 none of them.
        rects[&srcWnd] = SRect{0, 0, 100, 100};
        rects[&dstWnd] = SRect{100, 0, 200, 100};
        rects[&otherWnd] = SRect{200, 0, 300, 100};  // no support registered
        auto owned = std::make_unique<CFakeWndOps>(log, rects);
        // Taken before the move below, which leaves owned empty.
        ops = owned.get();
        controller->HookWindow(std::move(owned));
        src = std::make_unique<CLogSupport>(controller, "src", srcWnd, log);
        dst = std::make_unique<CLogSupport>(controller, "dst", dstWnd, log);
    }

    // The log is cleared after the start, so a test sees only what comes later. A failed ASSERT in
    // here leaves just this helper, and the test itself goes on.
    void Start()
    {
        src->StartDrag(kDragModeLeft, SPoint{10, 10});
        ASSERT_TRUE(controller->GetDragTask());
        log.clear();
    }
    // y = 50 lies inside each of the rectangles, so x alone picks the window.
    void Move(int x) { controller->OnHookedMessage(WM_MOUSEMOVE, MK_LBUTTON, SPoint{x, 50}); }
};

TEST_F(DragDropController, StartingEntersTheSourceAndCapturesTheMouse)
{
    src->StartDrag(kDragModeLeft, SPoint{10, 10});
    // The source prepares first and is then entered as the first target. CanDrop isn't asked until
    // the mouse moves.
    EXPECT_EQ(log, (Log{"src.Prepare", "src.Enter"}));
    auto task = controller->GetDragTask();
    ASSERT_TRUE(task);
    EXPECT_EQ(task->GetCurrentTarget(), src.get());
    EXPECT_EQ(task->GetSource(), src.get());
    EXPECT_EQ(task->GetMode(), kDragModeLeft);
    EXPECT_TRUE(ops->captured);
    EXPECT_TRUE(ops->imageShown);
}

TEST_F(DragDropController, HookedMessagesDropCancelOrPassByMode)
{
    enum EEnd { kRuns, kCancelled, kDropped };
    struct SCase {
        UINT mode;
        UINT message;
        WPARAM wparam;
        EEnd end;
    };
    // The button that started the drag ends it with a drop when released, while pressing the other
    // one cancels. Pressing the button of the mode itself, or releasing the other, changes
    // nothing.
    const SCase cases[] = {
        {kDragModeLeft, WM_LBUTTONUP, MK_SHIFT, kDropped},
        {kDragModeLeft, WM_RBUTTONDOWN, 0, kCancelled},
        {kDragModeLeft, WM_LBUTTONDOWN, 0, kRuns},
        {kDragModeLeft, WM_RBUTTONUP, 0, kRuns},
        {kDragModeRight, WM_LBUTTONDOWN, 0, kCancelled},
        {kDragModeRight, WM_RBUTTONDOWN, 0, kRuns},
        {kDragModeLeft, WM_ACTIVATE, 0, kCancelled},
        {kDragModeLeft, WM_ACTIVATEAPP, 0, kCancelled},
        {kDragModeLeft, WM_KEYDOWN, 0x1B, kCancelled},
        {kDragModeLeft, WM_KEYDOWN, 'A', kRuns},
        {kDragModeLeft, WM_TIMER, 0, kRuns},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " message " << c.message << " " << c.wparam);
        // Clears the drag that a kRuns case left behind. In the first round there is none, so the
        // call has to do nothing then.
        controller->CancelDrag();
        src->StartDrag(c.mode, SPoint{10, 10});
        Move(150);  // over the target
        log.clear();
        controller->OnHookedMessage(c.message, c.wparam, SPoint{150, 50});
        EXPECT_EQ(!!controller->GetDragTask(), c.end == kRuns);
        EXPECT_EQ(ops->captured, c.end == kRuns);
        // The target is left before the drop and once more when the drag ends, so OnDragLeave must
        // bear being called twice. In the middle entry 150 is x, and 4 is MK_SHIFT passed on from
        // wparam.
        if (c.end == kDropped)
            EXPECT_EQ(log, (Log{"dst.Leave", "dst.Drop 150 4", "dst.Leave"}));
        else if (c.end == kCancelled)
            EXPECT_EQ(log, (Log{"dst.Leave"}));
        else
            EXPECT_TRUE(log.empty());
        // A case that ended without closing its image would leave 1 here, and the next rounds
        // would be off as well.
        EXPECT_EQ(ops->imageBegun, c.end == kRuns ? 1 : 0);
    }
}

TEST_F(DragDropController, TheDragFollowsRegisteredWindowsOnly)
{
    Start();
    Move(50);  // still over the source: asked again, no switch
    EXPECT_EQ(log, (Log{"src.CanDrop"}));
    log.clear();

    dst->canDrop = false;
    Move(150);
    // The old target is left before the new one is entered, and only then is the new one asked. A
    // refusal changes the cursor but not the target.
    EXPECT_EQ(log, (Log{"src.Leave", "dst.Enter", "dst.CanDrop"}));
    EXPECT_EQ(ops->cursor, EDragCursor::NoDrop) << "the target refused";
    // Entering the target also gives its window the focus, even though it refuses the drop.
    EXPECT_EQ(dstWnd.GetFocusCount(), 1);
    log.clear();

    Move(250);  // a window without a support
    EXPECT_EQ(log, (Log{"dst.Leave"}));
    EXPECT_EQ(ops->cursor, EDragCursor::NoDrop);
    EXPECT_FALSE(ops->imageShown);
    // The task is still there but has no target, so code working with a running drag must allow
    // for null.
    EXPECT_EQ(controller->GetDragTask()->GetCurrentTarget(), nullptr);
    log.clear();

    // The target was left on the move before, so the release has nobody to call. It still ends the
    // drag and frees the mouse.
    controller->OnHookedMessage(WM_LBUTTONUP, 0, SPoint{250, 50});
    EXPECT_TRUE(log.empty()) << "no drop outside every registered window";
    EXPECT_FALSE(controller->GetDragTask());
    EXPECT_FALSE(ops->captured);
}

TEST_F(DragDropController, ComingBackFromNowhereFindsTheTargetAgain)
{
    Start();
    Move(500);  // outside every window
    Move(150);
    // The source is left once, on the way out. The move back enters the target without a second
    // leave, since there was no current target in between.
    EXPECT_EQ(log, (Log{"src.Leave", "dst.Enter", "dst.CanDrop"}));
    EXPECT_EQ(ops->cursor, EDragCursor::Arrow);
    EXPECT_TRUE(ops->imageShown);
}

TEST_F(DragDropController, AVanishingSupportEndsTheDragWithoutBeingCalled)
{
    Start();
    Move(150);
    log.clear();
    // The current target is destroyed in the middle of a drag. The empty log shows that it isn't
    // told to leave, which would mean calling a support that is being destroyed.
    dst.reset();
    EXPECT_FALSE(controller->GetDragTask());
    EXPECT_FALSE(ops->captured);
    EXPECT_TRUE(log.empty());
    // Only the source is still registered, so no dead entry stays behind to be found by a later
    // move.
    EXPECT_EQ(controller->GetSupports().size(), 1u);
}

TEST_F(DragDropController, AFailedStartOrDropLeavesNoDrag)
{
    src->failCreate = true;
    src->StartDrag(kDragModeLeft, SPoint{10, 10});  // silent
    EXPECT_FALSE(controller->GetDragTask());
    EXPECT_FALSE(ops->captured);

    src->failCreate = false;
    Start();
    Move(150);
    dst->failDrop = true;
    // Unlike a failed start, a failed drop reaches the caller. The drag and the capture have to be
    // ended all the same, or the mouse would stay caught.
    EXPECT_THROW(controller->OnHookedMessage(WM_LBUTTONUP, 0, SPoint{150, 50}), CVQError);
    EXPECT_FALSE(controller->GetDragTask());
    EXPECT_FALSE(ops->captured);
    // Shows that the controller isn't stuck after the exception and accepts a new drag.
    src->StartDrag(kDragModeLeft, SPoint{10, 10});
    EXPECT_TRUE(controller->GetDragTask()) << "the next drag starts";
}

TEST_F(DragDropController, EscapeFromASupportCancels)
{
    Start();
    // Any other key passed on by a support must leave the drag running.
    src->OnKeyDown('A');
    EXPECT_TRUE(controller->GetDragTask());
    src->OnKeyDown(0x1B);
    EXPECT_FALSE(controller->GetDragTask());
    // The source is still the current target, so it gets the one leave, and no drop follows.
    EXPECT_EQ(log, (Log{"src.Leave"}));
}

TEST_F(DragDropController, NoDragStartsBeforeAWindowIsHooked)
{
    // HookWindow is never called, so this controller has no window operations to capture the mouse
    // with. The start has to do nothing, without throwing.
    auto unhooked = std::make_shared<CDragDropController>();
    CLogSupport s(unhooked, "s", srcWnd, log);
    s.StartDrag(kDragModeLeft, SPoint{});
    EXPECT_FALSE(unhooked->GetDragTask());
}

} // namespace
