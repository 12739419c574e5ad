/*
 * Exercises the default interface context, the wait guard, context cloning and the factory holder,
 * using small fakes in place of the breaker, the context and the factory. The fakes expose plain
 * fields, so a test can change a breaker or make a factory call fail and then watch the effect
 * through the context. Tests reach the factory through GetUICntxFactoryHolder, whose state carries
 * over from one call to the next, so those that need a factory install it with a scope object that
 * clears it at the end.
 */
#include "core/uicontext/CNullBreakerImpl.h"
#include "core/uicontext/CStatusTextNullImpl.h"
#include "core/uicontext/CUICntxWaitGuard.h"
#include "core/uicontext/CVQNonGUIProgressIndImpl.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "core/uicontext/CVQUIQuestionerNullImpl.h"
#include "core/errors/VQError.h"

#include <gtest/gtest.h>

namespace {

struct SettableBreaker : CVQBreakerI {
    bool broken = false;
    bool IsBroken() override { return broken; }
};

struct CountingCntx : CVQUICntxBaseImpl {
    int depth = 0;
    int maxDepth = 0;
    // The depth is raised before it is compared, so the peak counts the wait being opened: two
    // nested waits give 2, not 1.
    void BeginWait() override { maxDepth = std::max(maxDepth, ++depth); }
    void EndWait() override { --depth; }
};

struct FakeFactory : CVQUICntxFactoryI {
    // A failure code here stops only CreateQuestioner; the context and the status text can still
    // be created, so a clone can fail partway.
    HRESULT questionerResult = S_OK;
    int contexts = 0;
    HRESULT CreateUICntx(CVQUICntxPtr& cntx) override
    {
        ++contexts;
        cntx = std::make_shared<CVQUICntxBaseImpl>();
        return S_OK;
    }
    HRESULT CreateStatusText(CVQStatusTextPtr& statusText) override
    {
        statusText = std::make_shared<CStatusTextNullImpl>();
        return S_OK;
    }
    HRESULT CreateQuestioner(CVQUIQuestionerPtr& questioner) override
    {
        if (FAILED(questionerResult))
            return questionerResult;
        questioner = std::make_shared<CVQUIQuestionerNullImpl>();
        return S_OK;
    }
};

// Installs a factory for one test and takes it out again.
struct FactoryInstalled {
    explicit FactoryInstalled(CVQUICntxFactoryPtr f) { GetUICntxFactoryHolder().SetFactory(std::move(f)); }
    // Resets to null rather than to the factory that was there before, so these objects must not
    // be nested: the inner one would leave the outer one's scope without a factory.
    ~FactoryInstalled() { GetUICntxFactoryHolder().SetFactory(nullptr); }
};

TEST(UICntxBase, PartsWorkWithoutUserInterface)
{
    CVQUICntxBaseImpl cntx;
    EXPECT_FALSE(cntx.GetBreaker()->IsBroken());
    SUIAnswer a;
    cntx.GetQuestioner()->Ask(SUIQuestion{1, L"", L""}, a);
    EXPECT_EQ(a.answer, UIANSWER_CANCEL);
    cntx.GetStatusText()->SetText(L"Reading disc");
    EXPECT_EQ(cntx.GetStatusText()->GetText(), L"Reading disc");
    EXPECT_TRUE(std::dynamic_pointer_cast<CVQNonGUIProgressIndImpl>(cntx.GetProgressInd()));
    cntx.BeginWait();
    cntx.EndWait();
}

TEST(UICntxBase, SetterReplacesPartAndDropsTheOldOne)
{
    CVQUICntxBaseImpl cntx;
    // Held weakly on purpose, since a shared pointer here would itself keep the old breaker alive
    // and expired() could not become true.
    std::weak_ptr<CVQBreakerI> old = cntx.GetBreaker();
    auto breaker = std::make_shared<SettableBreaker>();
    cntx.SetBreaker(breaker);
    EXPECT_TRUE(old.expired());
    // Changed after it was handed over, to show that the context refers to this same object.
    breaker->broken = true;
    EXPECT_TRUE(cntx.GetBreaker()->IsBroken());
}

TEST(UICntxWaitGuard, NestsBeginAndEnd)
{
    auto cntx = std::make_shared<CountingCntx>();
    {
        CUICntxWaitGuard outer(cntx);
        {
            CUICntxWaitGuard inner(cntx);
            EXPECT_EQ(cntx->depth, 2);
        }
        EXPECT_EQ(cntx->depth, 1);
    }
    EXPECT_EQ(cntx->depth, 0);
    EXPECT_EQ(cntx->maxDepth, 2);
}

TEST(CloneUICntx, SharesBreakerAndStatusButNotQuestionerOrProgress)
{
    auto factory = std::make_shared<FakeFactory>();
    FactoryInstalled installed(factory);

    auto source = std::make_shared<CVQUICntxBaseImpl>();
    auto breaker = std::make_shared<SettableBreaker>();
    source->SetBreaker(breaker);

    CVQUICntxPtr clone;
    ASSERT_TRUE(CloneUICntx(source, clone));
    ASSERT_TRUE(clone);
    EXPECT_EQ(factory->contexts, 1);
    // These compare pointers, so equal means one shared object and not merely equal contents.
    EXPECT_EQ(clone->GetBreaker(), source->GetBreaker());
    EXPECT_EQ(clone->GetStatusText(), source->GetStatusText());
    EXPECT_NE(clone->GetQuestioner(), source->GetQuestioner());
    EXPECT_NE(clone->GetProgressInd(), source->GetProgressInd());

    breaker->broken = true; // the user's stop reaches the cloned operation too
    EXPECT_TRUE(clone->GetBreaker()->IsBroken());
}

TEST(CloneUICntx, FailsWithoutFactoryOrWhenFactoryFails)
{
    auto source = std::make_shared<CVQUICntxBaseImpl>();
    CVQUICntxPtr clone;
    GetUICntxFactoryHolder().SetFactory(nullptr);
    EXPECT_FALSE(CloneUICntx(source, clone));
    EXPECT_FALSE(clone);

    auto factory = std::make_shared<FakeFactory>();
    factory->questionerResult = E_UNEXPECTED;
    FactoryInstalled installed(factory);
    EXPECT_FALSE(CloneUICntx(source, clone));
    // The caller's pointer must stay null even though this factory is able to make the context
    // itself.
    EXPECT_FALSE(clone);
}

TEST(UICntxFactoryHolder, KeepsFactoryAndTitle)
{
    auto factory = std::make_shared<FakeFactory>();
    FactoryInstalled installed(factory);
    GetUICntxFactoryHolder().SetAppTitle(L"Quillbrook");
    EXPECT_EQ(GetUICntxFactoryHolder().GetFactory(), factory);
    EXPECT_EQ(GetUICntxFactoryHolder().GetAppTitle(), L"Quillbrook");
}

} // namespace
