// The controller chain: each child once, offered in the order of adding, the first answer
// wins, the handled override lets the next child and the host see a message, clones.

#include "testsupport/uifw/CTestController.h"
#include "testsupport/uifw/CTestWnd.h"
#include "uifw/mvc/CChainControllerImpl.h"
#include "uifw/mvc/CMFCViewportSite.h"
#include "uifw/routing/VQCommandState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using RKMVC::CChainControllerImpl;

namespace {

// The handler keeps runs by reference, so the counter has to outlive each controller made here;
// the tests declare it before the chain. With letOthersSee the handler still counts its run but
// marks the message as not handled, so the answer is FALSE although the code ran. That makes runs,
// not the answer, the proof that a child was reached.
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
    // The child has to let others see the message. A child that handled it would end the walk at
    // once, and a second entry for the same controller would then go unnoticed.
    auto child = CountingController(100, runs, true);
    CChainControllerImpl chain;
    EXPECT_TRUE(chain.AddController(child));
    EXPECT_FALSE(chain.AddController(child));
    EXPECT_EQ(chain.GetControllerCount(), 1u);
    CTestWnd host;
    chain.PlugIn(&host);
    // FALSE is the child's own override, not a missing handler; the count below tells the two
    // apart.
    EXPECT_EQ(chain.OnWndMsg(WM_COMMAND, 100, 0, nullptr), FALSE);
    EXPECT_EQ(runs, 1);
}

TEST(ChainController, RemovingAnAbsentControllerAnswersFalseAndChangesNothing)
{
    int runs = 0;
    auto inChain = CountingController(100, runs);
    // Both controllers map the same command to the same counter, so only their identity separates
    // them. A lookup by content would wrongly remove inChain here.
    auto absent = CountingController(100, runs);
    CChainControllerImpl chain;
    chain.AddController(inChain);
    EXPECT_FALSE(chain.RemoveController(absent));
    EXPECT_EQ(chain.GetControllerCount(), 1u);
    EXPECT_TRUE(chain.RemoveController(inChain));
    // The second removal must fail just like the one for a controller that never was in the chain.
    EXPECT_FALSE(chain.RemoveController(inChain));
    EXPECT_EQ(chain.GetControllerCount(), 0u);
}

TEST(ChainController, TheFirstNonZeroAnswerEndsTheWalk)
{
    int runs = 0;
    CChainControllerImpl chain;
    // Four children could each answer command 100, so a count of 1 rather than 4 shows that the
    // walk stopped at the first.
    for (int i = 0; i < 4; ++i)
        chain.AddController(CountingController(100, runs));
    CTestWnd host;
    chain.PlugIn(&host);
    EXPECT_EQ(chain.OnWndMsg(WM_COMMAND, 100, 0, nullptr), TRUE);
    EXPECT_EQ(runs, 1);
    // OnCmdMsg is a second way into the same children. It has to stop at the first answer too,
    // which moves the count from 1 to 2 and no further.
    EXPECT_EQ(chain.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr), TRUE);
    EXPECT_EQ(runs, 2);
    // No child maps 101, so the walk gets to its end without an answer.
    EXPECT_EQ(chain.OnWndMsg(WM_COMMAND, 101, 0, nullptr), FALSE);
}

TEST(ChainController, SetMsgHandledFalseLetsTheNextChildAndTheHostSeeTheMessage)
{
    int childRuns = 0;
    int hostRuns = 0;
    // The site is also a window here, which is why it is bound to itself below. Its own map holds
    // the same command as the children, so it can act only if they let the message through.
    RKMVC::CMFCViewportSite<CTestWnd> host;
    host.GetMsgMap().AddCommand(100, [&] { ++hostRuns; });
    auto chain = std::make_shared<CChainControllerImpl>();
    chain->AddController(CountingController(100, childRuns, true));
    chain->AddController(CountingController(100, childRuns, true));
    host.SetController(chain);
    host.BindWindow(&host);

    // Both children ran and declined, so TRUE stands for the handler of the host.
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
    // The chain has not been plugged in yet, so its child has no host and declines even a command
    // that it maps.
    EXPECT_EQ(chain.OnWndMsg(WM_COMMAND, 100, 0, nullptr), FALSE);
    CTestWnd host;
    chain.PlugIn(&host);
    // PlugIn hands the host on to the children, while the chain itself goes on reporting that it
    // is not plugged. IsPlugged on a chain therefore says nothing about its children.
    EXPECT_TRUE(child->IsPlugged());
    EXPECT_FALSE(chain.IsPlugged());
    // The child is unplugged directly, behind the back of the chain. It is still a member, but it
    // declines as it did before PlugIn.
    child->Unplug();
    EXPECT_EQ(chain.OnWndMsg(WM_COMMAND, 100, 0, nullptr), FALSE);
    EXPECT_EQ(runs, 0);
}

TEST(ChainController, EmptyClonesAreNeverOffered)
{
    int runs = 0;
    // The last argument makes a controller that yields no clone: below it is asked for one once,
    // yet the cloned chain ends up with one child out of two.
    auto noClone = std::make_shared<CTestController>(
        [&runs](CTestController& c) { c.GetMsgMap().AddCommand(100, [&runs] { ++runs; }); }, true);
    auto cloneable = CountingController(200, runs);
    CChainControllerImpl chain;
    chain.AddController(noClone);
    chain.AddController(cloneable);
    // A null controller is refused, so the source chain still has exactly two children when it is
    // cloned.
    EXPECT_FALSE(chain.AddController(nullptr));

    auto clone = std::dynamic_pointer_cast<CChainControllerImpl>(chain.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(noClone->GetCloneCount(), 1);
    EXPECT_EQ(clone->GetControllerCount(), 1u);
    CTestWnd other;
    clone->PlugIn(&other);
    // The only handler for 100 sat in the controller without a clone, so the copy has nobody to
    // answer it.
    EXPECT_EQ(clone->OnWndMsg(WM_COMMAND, 100, 0, nullptr), FALSE);
    EXPECT_EQ(clone->OnWndMsg(WM_COMMAND, 200, 0, nullptr), TRUE);
    // Both controllers count into the same variable, so 1 means that 200 ran once and 100 did not
    // run.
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
    // Command 100 has a handler but no update handler; having the handler is enough to be enabled.
    EXPECT_TRUE(QueryCommandState(chain, 100).enabled);
    // The first child doesn't know 101, so the question has to travel on to the second, whose
    // update handler turns the command off.
    EXPECT_FALSE(QueryCommandState(chain, 101).enabled);
    // Nobody has 102. The result equals that of 101, but here it comes from the lack of a handler.
    EXPECT_FALSE(QueryCommandState(chain, 102).enabled);
    EXPECT_TRUE(chain.Query(0));
}

TEST(ChainController, ChildrenAreOfferedInTheOrderOfAddingWhateverTheirAddresses)
{
    // Four controllers of one command, each telling who ran; added in rising and in falling
    // order of their addresses, so that neither order of the addresses can pass for it.
    std::vector<int> ran;
    // All four stay alive together in this vector, so their addresses are distinct and can be
    // sorted.
    std::vector<std::shared_ptr<CTestController>> controllers;
    for (int i = 0; i < 4; ++i)
        controllers.push_back(std::make_shared<CTestController>([i, &ran](CTestController& c) {
            c.GetMsgMap().AddCommand(100, [i, &ran] { ran.push_back(i); });
        }));
    // Each tells its index of creation; the chain is then built in address order.
    const std::vector<std::shared_ptr<CTestController>> created = controllers;
    std::sort(controllers.begin(), controllers.end(), [](const auto& a, const auto& b) { return a.get() < b.get(); });
    struct SCase {
        const char* name;
        bool falling;
    };
    for (const SCase& c : {SCase{"rising", false}, SCase{"falling", true}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<CTestController>> order = controllers;
        if (c.falling)
            std::reverse(order.begin(), order.end());
        auto chain = std::make_shared<CChainControllerImpl>();
        for (const auto& controller : order)
            chain->AddController(controller);
        CTestWnd host;
        chain->PlugIn(&host);
        // Gives the index of the one controller that ran. If none or several ran it gives -1,
        // which matches no index, so the comparison fails instead of passing by chance.
        const auto ranOnce = [&] {
            ran.clear();
            EXPECT_EQ(chain->OnCmdMsg(100, CN_COMMAND, nullptr, nullptr), TRUE);
            return ran.size() == 1 ? ran[0] : -1;
        };
        // The vector created was copied before the sort, so a position in it equals the number i
        // that the handler of that controller records.
        const auto indexOf = [&](const std::shared_ptr<CTestController>& controller) {
            return static_cast<int>(std::find(created.begin(), created.end(), controller) - created.begin());
        };
        EXPECT_EQ(ranOnce(), indexOf(order[0]));
        // The first one gone, the second runs; added again, it comes last.
        ASSERT_TRUE(chain->RemoveController(order[0]));
        EXPECT_EQ(ranOnce(), indexOf(order[1]));
        ASSERT_TRUE(chain->AddController(order[0]));
        // With the order 0, 1, 2, 3, removing the first and adding it again must give 1, 2, 3, 0.
        const std::vector<RKMVC::CControllerPtr> children = chain->GetChildren();
        ASSERT_EQ(children.size(), 4u);
        EXPECT_EQ(children.back(), order[0]);
        EXPECT_EQ(children.front(), order[1]);
        // A clone keeps the order.
        auto clone = std::dynamic_pointer_cast<CChainControllerImpl>(chain->Clone());
        ASSERT_TRUE(clone);
        CTestWnd other;
        clone->PlugIn(&other);
        ran.clear();
        EXPECT_EQ(clone->OnCmdMsg(100, CN_COMMAND, nullptr, nullptr), TRUE);
        // The child of the clone records the same index as its original, so the one entry names
        // the child that now stands first.
        EXPECT_EQ(ran, std::vector<int>{indexOf(order[1])});
        for (const auto& child : clone->GetChildren())
            child->Unplug();
        // The next pass plugs the same four controllers into another chain, and PlugIn on a
        // controller that is still plugged throws.
        for (const auto& controller : order)
            controller->Unplug();
    }
}
