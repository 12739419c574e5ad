#include "core/uicontext/CVQUIQuestionerImpl.h"
#include "core/uicontext/CVQUIQuestionerNullImpl.h"
#include "core/resources/VQResources.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct ScriptedExecutor : CVQUIQuestionExecI {
    struct Call {
        UINT kind;
        std::optional<SUIQuestionVerification> verification;
        UINT questionId;
    };
    std::vector<Call> calls;
    UINT answer = UIANSWER_OK;
    bool tick = false;

    void Ask(UINT kind, const SUIQuestionVerification* verification, const SUIQuestion& question,
             SUIAnswer& out) override
    {
        calls.push_back({kind, verification ? std::optional(*verification) : std::nullopt, question.id});
        out.answer = answer;
        out.verified = tick;
        out.texts[0] = L"from the dialog";
    }
};

struct QuestionerFixture : ::testing::Test {
    std::shared_ptr<ScriptedExecutor> exec = std::make_shared<ScriptedExecutor>();
    CVQUIQuestionerImpl questioner{GetUIQuestionTable(), exec};

    SUIAnswer Ask(UINT id)
    {
        SUIAnswer a;
        a.answer = 99;
        questioner.Ask(SUIQuestion{id, L"msg", L"detail"}, a);
        return a;
    }
};

TEST_F(QuestionerFixture, IgnoreWithBoxTickedIsRememberedAndNotAskedAgain)
{
    exec->answer = UIANSWER_IGNORE;
    exec->tick = true;
    EXPECT_EQ(Ask(1).answer, UIANSWER_IGNORE);
    ASSERT_EQ(exec->calls.size(), 1u);
    EXPECT_EQ(exec->calls[0].kind, 3u);
    ASSERT_TRUE(exec->calls[0].verification);
    EXPECT_EQ(exec->calls[0].verification->textId, 9704u);
    EXPECT_TRUE(exec->calls[0].verification->mayRemember);

    exec->answer = UIANSWER_CANCEL; // would be the answer if it were asked again
    SUIAnswer again = Ask(1);
    EXPECT_EQ(exec->calls.size(), 1u);
    EXPECT_EQ(again.answer, UIANSWER_IGNORE);
    EXPECT_TRUE(again.verified);
    EXPECT_EQ(again.texts[0], L"from the dialog");
}

TEST_F(QuestionerFixture, AnswersThatAreNotRememberedAreAskedAgain)
{
    struct Case {
        UINT id;
        UINT answer;
        bool tick;
    };
    const Case cases[] = {
        {1, UIANSWER_RETRY, true},   // Retry is never remembered
        {1, UIANSWER_IGNORE, false}, // box not ticked
        {9, UIANSWER_IGNORE, true},  // question without check box
        {2, UIANSWER_YES, true},
    };
    for (const Case& c : cases) {
        exec->calls.clear();
        CVQUIQuestionerImpl fresh(GetUIQuestionTable(), exec);
        exec->answer = c.answer;
        exec->tick = c.tick;
        SUIAnswer a;
        fresh.Ask(SUIQuestion{c.id, L"m", L""}, a);
        fresh.Ask(SUIQuestion{c.id, L"m", L""}, a);
        EXPECT_EQ(exec->calls.size(), 2u) << "question " << c.id << " answer " << c.answer;
    }
}

TEST_F(QuestionerFixture, QuestionWithoutCheckBoxGetsNoVerification)
{
    exec->answer = UIANSWER_NO;
    EXPECT_EQ(Ask(6).answer, UIANSWER_NO);
    ASSERT_EQ(exec->calls.size(), 1u);
    EXPECT_EQ(exec->calls[0].kind, 2u);
    EXPECT_FALSE(exec->calls[0].verification);
}

TEST_F(QuestionerFixture, UnknownQuestionLeavesAnswerAndAsksNothing)
{
    SUIAnswer a = Ask(12);
    EXPECT_EQ(a.answer, 99u);
    EXPECT_TRUE(exec->calls.empty());
    EXPECT_EQ(Ask(0).answer, 99u);
}

TEST(QuestionTable, LookUps)
{
    const SUIQuestionDef* table = GetUIQuestionTable();
    const UINT kinds[] = {3, 1, 1, 1, 1, 2, 1, 1, 3, 3, 6};
    for (UINT id = 1; id <= 11; ++id) {
        UINT kind = 77;
        ASSERT_TRUE(GetQuestionKind(id, table, kind)) << id;
        EXPECT_EQ(kind, kinds[id - 1]) << id;
        UINT text = 0;
        bool may = false;
        EXPECT_EQ(GetQuestionVerification(id, table, text, may), id == 1) << id;
    }
    UINT kind = 77;
    EXPECT_FALSE(GetQuestionKind(12, table, kind));
    EXPECT_EQ(kind, 77u);

    for (UINT answer = 0; answer <= 8; ++answer)
        EXPECT_EQ(IsRememberableAnswer(answer), answer == UIANSWER_SKIP || answer == UIANSWER_IGNORE) << answer;
}

// The window executor shows each check box with its text from the shipped English table.
TEST(QuestionTable, EveryCheckBoxTextIsInTheEnglishTable)
{
    SetRCDllFolder(QB_DATA_DIR L"/rcdll");
    for (const SUIQuestionDef* row = GetUIQuestionTable(); row->id != 0; ++row) {
        if (row->verificationTextId != 0) {
            EXPECT_FALSE(LoadResStringOrThrow(row->verificationTextId).empty()) << row->id;
        }
    }
    SetRCDllFolder(L"");
}

TEST(NullQuestioner, CancelsEveryQuestion)
{
    CVQUIQuestionerNullImpl q;
    for (UINT id : {1u, 5u, 11u}) {
        SUIAnswer a;
        a.answer = UIANSWER_YES;
        q.Ask(SUIQuestion{id, L"", L""}, a);
        EXPECT_EQ(a.answer, UIANSWER_CANCEL);
    }
}

} // namespace
