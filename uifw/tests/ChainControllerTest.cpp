// The controller chain: each child once, the first answer wins, the handled override lets
// the next child and the host see a message, clones. No test depends on the offering order.

#include "testsupport/uifw/CTestController.h"
#include "testsupport/uifw/CTestWnd.h"
#include "uifw/mvc/CChainControllerImpl.h"
#include "uifw/mvc/CMFCViewportSite.h"
#include "uifw/routing/VQCommandState.h"

#include <gtest/gtest.h>

#include <memory>

using RKMVC::CChainControllerImpl;

namespace {

std::shared_ptr<CTestController> CountingController(UINT id, int& runs, bool letOthersSee = false)
{
    return std::make_shared<CTestController>([id, &runs, letOthersSee](CTestController& c) {
        c.GetMsgMap().AddCommand(id, [&c, &runs, letOthersSee] {
            ++runs;
            if (letOthersSee)
                c.SetMsgHandled(FALSE);
        });
    });
}

} // namespace

TEST(ChainController, AControllerAddedTwiceIsOfferedEachMessageOnce)
{
    int runs = 0;
    auto child = CountingController(100, runs, true);
    CChainControllerImpl chain;
    EXPECT_TRUE(chain.AddController(child));
    EXPECT_FALSE(chain.AddController(child));
    EXPECT_EQ(chain.GetControllerCount(), 1u);
    CTestWnd host;
    chain.PlugIn(&host);
    EXPECT_EQ(chain.OnWndMsg(WM_COMMAND, 100, 0, nullptr), FALSE);
    EXPECT_EQ(runs, 1);
}

TEST(ChainController, RemovingAnAbsentControllerAnswersFalseAndChangesNothing)
{
    int runs = 0;
    auto inChain = CountingController(100, runs);
    auto absent = CountingController(100, runs);
    CChainControllerImpl chain;
    chain.AddController(inChain);
    EXPECT_FALSE(chain.RemoveController(absent));
    EXPECT_EQ(chain.GetControllerCount(), 1u);
    EXPECT_TRUE(chain.RemoveController(inChain));
    EXPECT_FALSE(chain.RemoveController(inChain));
    EXPECT_EQ(chain.GetControllerCount(), 0u);
}

TEST(ChainController, TheFirstNonZeroAnswerEndsTheWalk)
{
    int runs = 0;
    CChainControllerImpl chain;
    for (int i = 0; i < 4; ++i)
        chain.AddController(CountingController(100, runs));
    CTestWnd host;
    chain.PlugIn(&host);
    EXPECT_EQ(chain.OnWndMsg(WM_COMMAND, 100, 0, nullptr), TRUE);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(chain.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr), TRUE);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(chain.OnWndMsg(WM_COMMAND, 101, 0, nullptr), FALSE);
}

TEST(ChainController, SetMsgHandledFalseLetsTheNextChildAndTheHostSeeTheMessage)
{
    int childRuns = 0;
    int hostRuns = 0;
    RKMVC::CMFCViewportSite<CTestWnd> host;
    host.GetMsgMap().AddCommand(100, [&] { ++hostRuns; });
    auto chain = std::make_shared<CChainControllerImpl>();
    chain->AddController(CountingController(100, childRuns, true));
    chain->AddController(CountingController(100, childRuns, true));
    host.SetController(chain);
    host.BindWindow(&host);

    EXPECT_EQ(host.Send(MakeCommandMsg(100)), TRUE);
    EXPECT_EQ(childRuns, 2);
    EXPECT_EQ(hostRuns, 1);
}

TEST(ChainController, UnpluggedChildrenDeclineAndTheChainStaysUnplugged)
{
    int runs = 0;
    auto child = CountingController(100, runs);
    CChainControllerImpl chain;
    chain.AddController(child);
    EXPECT_EQ(chain.OnWndMsg(WM_COMMAND, 100, 0, nullptr), FALSE);
    CTestWnd host;
    chain.PlugIn(&host);
    EXPECT_TRUE(child->IsPlugged());
    EXPECT_FALSE(chain.IsPlugged());
    child->Unplug();
    EXPECT_EQ(chain.OnWndMsg(WM_COMMAND, 100, 0, nullptr), FALSE);
    EXPECT_EQ(runs, 0);
}

TEST(ChainController, EmptyClonesAreNeverOffered)
{
    int runs = 0;
    auto noClone = std::make_shared<CTestController>(
        [&runs](CTestController& c) { c.GetMsgMap().AddCommand(100, [&runs] { ++runs; }); }, true);
    auto cloneable = CountingController(200, runs);
    CChainControllerImpl chain;
    chain.AddController(noClone);
    chain.AddController(cloneable);
    EXPECT_FALSE(chain.AddController(nullptr));

    auto clone = std::dynamic_pointer_cast<CChainControllerImpl>(chain.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(noClone->GetCloneCount(), 1);
    EXPECT_EQ(clone->GetControllerCount(), 1u);
    CTestWnd other;
    clone->PlugIn(&other);
    EXPECT_EQ(clone->OnWndMsg(WM_COMMAND, 100, 0, nullptr), FALSE);
    EXPECT_EQ(clone->OnWndMsg(WM_COMMAND, 200, 0, nullptr), TRUE);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(cloneable->IsPlugged());  // the original was not touched
}

TEST(ChainController, CommandStateIsAnsweredByTheChildThatHasTheCommand)
{
    CChainControllerImpl chain;
    chain.AddController(std::make_shared<CTestController>([](CTestController& c) { c.GetMsgMap().AddCommand(100, [] {}); }));
    chain.AddController(std::make_shared<CTestController>([](CTestController& c) {
        c.GetMsgMap().AddCommand(101, [] {});
        c.GetMsgMap().AddUpdate(101, [](CCmdUI& ui) { ui.Enable(false); });
    }));
    CTestWnd host;
    chain.PlugIn(&host);
    EXPECT_TRUE(QueryCommandState(chain, 100).enabled);
    EXPECT_FALSE(QueryCommandState(chain, 101).enabled);
    EXPECT_FALSE(QueryCommandState(chain, 102).enabled);
    EXPECT_TRUE(chain.Query(0));
}
