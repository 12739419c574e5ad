// Viewports: binding a window hands model and controller clones to the viewports among its
// direct children; a viewport routes through its controller before its window.

#include "testsupport/uifw/CTestController.h"
#include "testsupport/uifw/CTestWnd.h"
#include "uifw/mvc/CMFCViewport.h"
#include "uifw/mvc/CMFCViewportSite.h"
#include "uifw/mvc/CModel.h"

#include <gtest/gtest.h>

#include <memory>

using RKMVC::CControllerPtr;
using RKMVC::CMFCViewportSite;
using RKMVC::CModel;
using RKMVC::CSubjectPtr;

using ViewportWnd = CMFCViewportSite<CTestWnd>;

namespace {

// The plain window sits between the two viewports, so a walk over the frame's children has to skip
// it and go on to viewB. The grandchild is one level further down, to show where the walk stops.
struct Tree {
    // frame
    //  +- viewA (viewport)
    //  +- plain (no viewport)
    //  +- viewB (viewport)
    //       +- grandchild (viewport)
    ViewportWnd frame{1};
    ViewportWnd viewA{2};
    CTestWnd plain{3};
    ViewportWnd viewB{4};
    ViewportWnd grandchild{5};
    Tree()
    {
        frame.AddChild(viewA);
        frame.AddChild(plain);
        frame.AddChild(viewB);
        viewB.AddChild(grandchild);
    }
};

} // namespace

TEST(Viewport, BindingReachesTheDirectViewportChildrenOnly)
{
    Tree tree;
    auto model = std::make_shared<CModel>();
    auto controller = std::make_shared<CTestController>();
    tree.frame.SetModel(model);
    tree.frame.SetController(controller);
    // Model and controller are set before this call because binding is what hands them down to the
    // children.
    tree.frame.BindWindow(&tree.frame);

    EXPECT_EQ(controller->GetHost(), &tree.frame);
    EXPECT_EQ(model->GetObserverCount(), 1u);  // the frame; the children are not bound yet
    // One clone each for viewA and viewB; plain and grandchild take none.
    EXPECT_EQ(controller->GetCloneCount(), 2);
    // Both children share the frame's model itself, but each has a controller of its own, which
    // stays unplugged while the child has not been bound.
    for (ViewportWnd* child : {&tree.viewA, &tree.viewB}) {
        CSubjectPtr childModel;
        CControllerPtr childController;
        ASSERT_TRUE(child->GetModel(childModel));
        EXPECT_EQ(childModel, model);
        ASSERT_TRUE(child->GetController(childController));
        EXPECT_NE(childController, controller);
        EXPECT_FALSE(childController->IsPlugged());
    }
    CSubjectPtr none;
    CControllerPtr noController;
    EXPECT_FALSE(tree.grandchild.GetModel(none));
    EXPECT_FALSE(tree.grandchild.GetController(noController));

    // Binding the child attaches it as the second observer, so the count goes from 1 to 2.
    tree.viewA.BindWindow(&tree.viewA);
    EXPECT_EQ(model->GetObserverCount(), 2u);
}

TEST(Viewport, AnEmptyCloneGivesTheChildAnEmptyController)
{
    Tree tree;
    // viewA starts with a controller of its own, so the false below shows that the empty clone
    // replaced it and was not merely skipped.
    tree.viewA.SetController(std::make_shared<CTestController>());
    tree.frame.SetController(std::make_shared<CTestController>(CTestController::Recipe{}, true));
    tree.frame.BindWindow(&tree.frame);
    CControllerPtr controller;
    EXPECT_FALSE(tree.viewA.GetController(controller));
}

TEST(Viewport, BindingWithoutModelOrControllerChangesNothing)
{
    Tree tree;
    auto childModel = std::make_shared<CModel>();
    // The frame has no model here, and binding must not overwrite the child's model with an empty
    // one.
    tree.viewA.SetModel(childModel);
    tree.frame.BindWindow(&tree.frame);
    CSubjectPtr model;
    ASSERT_TRUE(tree.viewA.GetModel(model));
    EXPECT_EQ(model, childModel);
}

TEST(Viewport, TheControllerSeesMessagesFirstAndTheWindowGetsWhatItDeclines)
{
    ViewportWnd wnd;
    int windowRuns = 0;
    int controllerRuns = 0;
    wnd.GetMsgMap().AddCommand(100, [&] { ++windowRuns; });
    wnd.GetMsgMap().AddCommand(101, [&] { ++windowRuns; });
    wnd.GetMsgMap().AddMessage(WM_SIZE, [&](WPARAM, LPARAM) -> LRESULT { return ++windowRuns; });
    EXPECT_EQ(wnd.Send(MakeCommandMsg(100)), TRUE);  // no controller: the window itself
    EXPECT_EQ(windowRuns, 1);

    wnd.SetController(std::make_shared<CTestController>([&](CTestController& c) {
        c.GetMsgMap().AddCommand(100, [&] { ++controllerRuns; });
        c.GetMsgMap().AddMessage(WM_SIZE, [&](WPARAM, LPARAM) -> LRESULT { return ++controllerRuns; });
    }));
    wnd.BindWindow(&wnd);
    EXPECT_EQ(wnd.Send(MakeCommandMsg(100)), TRUE);
    EXPECT_EQ(wnd.Send(MakeCommandMsg(101)), TRUE);
    // The window's handler returns 3 here, yet Send gives TRUE: its answer is whether the message
    // was handled, not the handler's value.
    EXPECT_EQ(wnd.Send(SMsg{WM_SIZE, 0, 0}), TRUE);  // filtered away from the controller
    EXPECT_EQ(controllerRuns, 1);
    // One run before the controller was set, one for command 101, which the controller has no
    // entry for, and one for WM_SIZE.
    EXPECT_EQ(windowRuns, 3);
}

TEST(Viewport, TheMixinAnswersThroughItsControllerAndLeavesItsModel)
{
    auto model = std::make_shared<CModel>();
    auto other = std::make_shared<CModel>();
    CTestWnd host;
    {
        // The inner scope destroys the viewport while both models still live, so the observer
        // count can be read afterwards.
        RKMVC::CMFCViewport viewport;
        // Without a controller the viewport declines on all three entry points; the same calls
        // succeed below once one is set and bound.
        EXPECT_EQ(viewport.OnWndMsg(WM_COMMAND, 100, 0, nullptr), FALSE);
        EXPECT_EQ(viewport.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr), FALSE);
        EXPECT_FALSE(viewport.Query(0));
        viewport.SetModel(model);
        viewport.SetController(std::make_shared<CTestController>(
            [](CTestController& c) { c.GetMsgMap().AddCommand(100, [] {}); }));
        viewport.BindWindow(&host);
        EXPECT_EQ(model->GetObserverCount(), 1u);
        EXPECT_EQ(viewport.OnWndMsg(WM_COMMAND, 100, 0, nullptr), TRUE);
        EXPECT_EQ(viewport.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr), TRUE);
        EXPECT_TRUE(viewport.Query(0));

        viewport.SetModel(other);  // leaves the first model and attaches to nothing
        EXPECT_EQ(model->GetObserverCount(), 0u);
        EXPECT_EQ(other->GetObserverCount(), 0u);
        // Attached by hand, since SetModel did not do it. The model outlives the viewport, so the
        // viewport has to detach itself on destruction or the model would keep a pointer to a dead
        // observer.
        other->Attach(&viewport);
    }
    EXPECT_EQ(other->GetObserverCount(), 0u);  // left when destroyed
}
