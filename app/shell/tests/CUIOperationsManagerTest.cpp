#include "app/shell/engine/CUIOperationsManager.h"

#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "core/uicontext/UIQuestion.h"
#include "services/commands/breakers/CVQWndBreaker.h"
#include "testsupport/app/TestProgressPanesHost.h"
#include "uifw/widgets/uicontext/CVQUICntxFactoryWndImpl.h"
#include "uifw/widgets/uicontext/CVQUICntxWndImpl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

using VQAppCore::CUIOperationPtr;
using VQAppCore::CUIOperationsManager;

namespace {

class CUIOperationsManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto factory = std::make_shared<CVQUICntxFactoryWndImpl>(nullptr);
        factory->SetQuestionTable(GetUIQuestionTable());
        GetUICntxFactoryHolder().SetFactory(factory);
    }
    void TearDown() override { GetUICntxFactoryHolder().SetFactory(nullptr); }

    CTestProgressPanesHost host;
    CVQUICntxPtr window = std::make_shared<CVQUICntxWndImpl>();
    CUIOperationsManager manager{[this] { return window; }, &host};
};

} // namespace

// The first operation binds the status bar; a second one does not. Ending the first removes
// the progress panes, ending the last clears the owner tag.
TEST_F(CUIOperationsManagerTest, OnlyTheFirstOperationBindsTheStatusBar)
{
    std::uint64_t first = 0;
    ASSERT_EQ(manager.BeginOperation(L"Loading thumbnails", 7, first), S_OK);
    EXPECT_EQ(host.adds, 1);
    EXPECT_EQ(host.Text(), QStringLiteral("Loading thumbnails"));
    EXPECT_EQ(manager.GetOwnerTag(), 7u);

    CUIOperationPtr operation;
    ASSERT_TRUE(manager.FindOperation(first, operation));
    EXPECT_EQ(operation->GetText(), L"Loading thumbnails");
    CVQUICntxPtr bound = operation->GetContext();
    ASSERT_NE(bound, nullptr);
    EXPECT_NE(bound, window);
    EXPECT_NE(bound->GetBreaker(), window->GetBreaker());
    bound->GetProgressInd()->Start(0, 10);
    bound->GetProgressInd()->SetPos(4);
    // The bar is redrawn at a bounded rate: the position shows within a frame or two.
    QElapsedTimer waited;
    waited.start();
    while (host.Progress()->value() != 4 && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(host.Progress()->maximum(), 10);
    EXPECT_EQ(host.Progress()->value(), 4);

    std::uint64_t second = 0;
    ASSERT_EQ(manager.BeginOperation(L"Second", 9, second), S_OK);
    EXPECT_NE(second, first);
    EXPECT_EQ(host.adds, 1);
    EXPECT_EQ(manager.GetOwnerTag(), 9u);
    ASSERT_TRUE(manager.FindOperation(second, operation));
    operation->GetContext()->GetStatusText()->SetText(L"elsewhere");
    EXPECT_EQ(host.Text(), QStringLiteral("Loading thumbnails"));

    EXPECT_EQ(manager.EndOperation(first), S_OK);
    EXPECT_EQ(host.removes, 1);
    EXPECT_EQ(manager.GetOwnerTag(), 9u);
    EXPECT_FALSE(manager.FindOperation(first, operation));

    EXPECT_EQ(manager.EndOperation(second), S_OK);
    EXPECT_EQ(host.removes, 1);
    EXPECT_EQ(manager.GetOwnerTag(), 0u);
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(manager.EndOperation(12345), S_OK);

    // A new run binds the status bar again.
    std::uint64_t third = 0;
    ASSERT_EQ(manager.BeginOperation(L"Again", 1, third), S_OK);
    EXPECT_EQ(host.adds, 2);
}

// The first operation cannot begin without a window context to clone, an installed factory
// or a frame with progress panes: the internal error, nothing recorded.
TEST_F(CUIOperationsManagerTest, BeginFailsWithoutWhatTheStatusBarNeeds)
{
    std::uint64_t id = 0;
    CUIOperationsManager noHost([this] { return window; }, nullptr);
    EXPECT_EQ(noHost.BeginOperation(L"x", 3, id), E_FAIL);
    EXPECT_EQ(noHost.GetCount(), 0u);
    EXPECT_EQ(noHost.GetOwnerTag(), 0u);

    CUIOperationsManager noWindow([] { return CVQUICntxPtr(); }, &host);
    EXPECT_EQ(noWindow.BeginOperation(L"x", 3, id), E_FAIL);
    EXPECT_EQ(noWindow.GetCount(), 0u);

    GetUICntxFactoryHolder().SetFactory(nullptr);
    EXPECT_EQ(manager.BeginOperation(L"x", 3, id), E_FAIL);
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(host.adds, 0);
}

// The status bar's Cancel breaks what listens to the owner tag: the operation's own breaker and
// the status-bar context's; another operation's cancel (a scan's, id 0) breaks neither.
TEST_F(CUIOperationsManagerTest, CancelBreaksTheOperationsOfTheOwnerTag)
{
    CVQWndBreaker load(1);
    CVQWndBreaker scan(0);
    manager.BreakOperations();  // nothing runs: nothing fires
    EXPECT_FALSE(load.IsBroken());

    std::uint64_t id = 0;
    ASSERT_EQ(manager.BeginOperation(L"Loading thumbnails", 1, id), S_OK);
    CUIOperationPtr operation;
    ASSERT_TRUE(manager.FindOperation(id, operation));
    const CVQBreakerPtr bound = operation->GetContext()->GetBreaker();
    ASSERT_NE(bound, nullptr);
    FireCntxOpBroken(0);
    EXPECT_FALSE(bound->IsBroken());
    EXPECT_FALSE(load.IsBroken());

    manager.BreakOperations();
    EXPECT_TRUE(load.IsBroken());
    EXPECT_TRUE(bound->IsBroken());
    CVQWndBreaker other(2);
    manager.BreakOperations();
    EXPECT_FALSE(other.IsBroken());
}
