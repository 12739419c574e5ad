/*
 * Checks the window versions of the user-interface services: questions, wait cursor, progress and
 * status text, mostly as a worker thread uses them. In the usual pattern the worker makes its
 * calls and sets an atomic flag, while the test, on the GUI thread, pumps events until it sees the
 * flag and only then joins. Message boxes are answered by a hook instead of a user, and the hook's
 * notes show where and how often a box appeared.
 */
#include "uifw/widgets/uicontext/CStatusTextPaneImpl.h"
#include "uifw/widgets/uicontext/CVQProgressUIMFCImpl.h"
#include "uifw/widgets/uicontext/CVQUICntxFactoryWndImpl.h"
#include "uifw/widgets/uicontext/CVQUICntxWndCBI.h"
#include "uifw/widgets/uicontext/CVQUICntxWndImpl.h"
#include "uifw/widgets/uicontext/CVQUIQuestionExecWndImpl.h"

#include "core/uicontext/CStatusTextNullImpl.h"
#include "core/uicontext/CVQNonGUIProgressIndImpl.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/ui/cursor/CCursorStack.h"
#include "platform/ui/statusbar/CStatusBarPanes.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/ScopedStringTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Hands out the frame as owner window and notes whether the latest request came on the GUI thread.
// The flag stays false if the window is not asked for at all.
class FrameOwner : public CVQUICntxWndCBI {
public:
    QWidget* GetOwnerWindow() override
    {
        calledOnGui = QThread::currentThread() == qApp->thread();
        return &frame;
    }
    QMainWindow frame;
    bool calledOnGui = false;
};

// Answers the boxes of the questions: clicks `click`, ticks the box when asked, and notes
// on which thread, over which window and with which texts the box was shown.
struct QuestionAnswerer {
    std::atomic<int> shown{0};
    // Cancel is clicked unless the test sets another button before it asks.
    int click = QBUI::kIdCancel;
    bool tick = false;
    bool onGui = false;
    QWidget* parent = nullptr;
    QString title, text, informative;
    bool hasCheckBox = false;

    QuestionAnswerer()
    {
        // The hook is shared by all task boxes and holds this object's address. Use one answerer
        // at a time and keep it in place, since a second one would replace the hook and clear it
        // when destroyed.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            onGui = QThread::currentThread() == qApp->thread();
            parent = box.parentWidget();
            title = box.windowTitle();
            text = box.text();
            informative = box.informativeText();
            hasCheckBox = box.checkBox() != nullptr;
            // The box is ticked before the button is clicked, because the click answers the
            // question and a later tick would come too late for it.
            if (box.checkBox())
                box.checkBox()->setChecked(tick);
            ++shown;
            QBUI::ClickTaskDialogButton(box, click);
        });
    }
    // Takes the hook away with the object, so a box shown later does not call into a destroyed
    // answerer.
    ~QuestionAnswerer() { QBUI::CTaskDialog::SetAutoAnswerHook({}); }
};

class WindowUICntx : public ::testing::Test {
protected:
    // The title sits in a holder that outlives the fixture, so TearDown empties it again for the
    // tests that follow.
    void SetUp() override { GetUICntxFactoryHolder().SetAppTitle(L"Quillbrook 2.0"); }
    void TearDown() override { GetUICntxFactoryHolder().SetAppTitle(L""); }

    ScopedStringTable m_strings{{{9704, "Do not ask again during this operation"}}};
    FrameOwner m_owner;
};

TEST_F(WindowUICntx, AQuestionFromAWorkerIsShownOnTheGuiThreadAndItsAnswerReturns)
{
    CVQUICntxFactoryWndImpl factory(&m_owner);
    factory.SetQuestionTable(GetUIQuestionTable());
    CVQUIQuestionerPtr questioner;
    ASSERT_EQ(factory.CreateQuestioner(questioner), S_OK);

    QuestionAnswerer answerer;
    answerer.click = QBUI::kIdIgnore;
    answerer.tick = true;
    SUIAnswer first, second;
    std::atomic<bool> done{false};
    // Declared after all it captures: the jthread joins in its destructor, so answers and flag are
    // still there while the worker runs.
    std::jthread worker([&] {
        const SUIQuestion item{1, L"Cannot read the file \"a.mp3\".", L"The medium may be damaged."};
        questioner->Ask(item, first);
        // Ignore with the box ticked is kept: the second time nothing is shown.
        questioner->Ask(item, second);
        done = true;
    });
    // Ask returns only with an answer, and the box giving it runs on this thread. Joining here
    // without pumping events would leave both threads waiting for each other.
    ASSERT_TRUE(qbtest::PumpUntil([&] { return done.load(); }));
    worker.join();

    // Two calls of Ask but one box: the second answer, with its verified flag, comes from the kept
    // first one.
    EXPECT_EQ(answerer.shown.load(), 1);
    EXPECT_TRUE(answerer.onGui);
    EXPECT_TRUE(m_owner.calledOnGui);
    EXPECT_EQ(answerer.parent, &m_owner.frame);
    EXPECT_EQ(answerer.title, "Quillbrook 2.0");
    EXPECT_EQ(answerer.text, "Cannot read the file \"a.mp3\".");
    EXPECT_EQ(answerer.informative, "The medium may be damaged.");
    EXPECT_TRUE(answerer.hasCheckBox);
    EXPECT_EQ(first.answer, UIANSWER_IGNORE);
    EXPECT_TRUE(first.verified);
    EXPECT_EQ(second.answer, UIANSWER_IGNORE);
    EXPECT_TRUE(second.verified);
}

TEST_F(WindowUICntx, QuestionsWithoutACheckBoxAreAskedEveryTime)
{
    CVQUICntxFactoryWndImpl factory(&m_owner);
    factory.SetQuestionTable(GetUIQuestionTable());
    CVQUIQuestionerPtr questioner;
    ASSERT_EQ(factory.CreateQuestioner(questioner), S_OK);
    QuestionAnswerer answerer;
    answerer.click = QBUI::kIdYes;
    SUIAnswer answer;
    // Question 2 (delete a category, Yes and No) with an empty detail: the text is the content.
    questioner->Ask({2, L"Delete the category \"Films\"?", L""}, answer);
    // The same question word for word. With no box to tick, the first answer is not kept and the
    // count goes to 2.
    questioner->Ask({2, L"Delete the category \"Films\"?", L""}, answer);
    EXPECT_EQ(answerer.shown.load(), 2);
    EXPECT_FALSE(answerer.hasCheckBox);
    EXPECT_EQ(answerer.text, "Delete the category \"Films\"?");
    EXPECT_EQ(answerer.informative, "");
    EXPECT_EQ(answer.answer, UIANSWER_YES);
}

TEST_F(WindowUICntx, QuestionKindsMapToTaskBoxesAndButtonsToAnswers)
{
    // Each pair is the argument and the expected box kind. Arguments 1 and 2 share kind 2, so a
    // box kind does not lead back to a single question kind.
    const std::pair<UINT, UINT> kinds[] = {{0, 4}, {1, 2}, {2, 2}, {3, 5}, {6, 6}, {7, 7}};
    for (const auto& [question, box] : kinds)
        EXPECT_EQ(CVQUIQuestionExecWndImpl::TaskBoxKindOf(question), box) << question;

    // Buttons 1 to 7 and 9751 have answers of their own. 9752 stands for a button without one,
    // whose number is passed through unchanged.
    const std::pair<int, UINT> answers[] = {
        {1, UIANSWER_OK},    {2, UIANSWER_CANCEL}, {3, UIANSWER_ABORT}, {4, UIANSWER_RETRY},
        {5, UIANSWER_IGNORE}, {6, UIANSWER_YES},   {7, UIANSWER_NO},    {9751, UIANSWER_SKIP},
        {9752, 9752},
    };
    for (const auto& [button, answer] : answers)
        EXPECT_EQ(CVQUIQuestionExecWndImpl::AnswerOfButton(button), answer) << button;
}

TEST_F(WindowUICntx, TheFactoryNeedsItsQuestionTableForQuestioners)
{
    CVQUICntxFactoryWndImpl factory(&m_owner);
    CVQUIQuestionerPtr questioner;
    // Only the questioner depends on the table. The same factory, still without it, goes on to
    // create a context and a status text below, and the refused call leaves the pointer null.
    EXPECT_EQ(factory.CreateQuestioner(questioner), E_UNEXPECTED);
    EXPECT_EQ(questioner, nullptr);

    CVQUICntxPtr cntx;
    ASSERT_EQ(factory.CreateUICntx(cntx), S_OK);
    EXPECT_NE(std::dynamic_pointer_cast<CVQUICntxWndImpl>(cntx), nullptr);
    CVQStatusTextPtr status;
    ASSERT_EQ(factory.CreateStatusText(status), S_OK);
    // This factory has no status bar to write to, so the status text it gives out is the null
    // implementation.
    EXPECT_NE(std::dynamic_pointer_cast<CStatusTextNullImpl>(status), nullptr);
}

TEST_F(WindowUICntx, TwoBeginWaitsAndOneEndWaitKeepTheWaitCursor)
{
    QBUI::CCursorStack before;
    // A cross cursor underneath makes the restore visible: the tests below can tell a return to
    // the earlier shape from a fall back to the default arrow.
    before.Push(Qt::CrossCursor);
    {
        CVQUICntxWndImpl cntx;
        cntx.BeginWait();
        EXPECT_EQ(QBUI::CCursorStack::CurrentShape(), Qt::WaitCursor);
        // The second wait comes from a worker: the cursor is changed on the GUI thread.
        std::atomic<bool> done{false};
        std::jthread worker([&] {
            cntx.BeginWait();
            done = true;
        });
        ASSERT_TRUE(qbtest::PumpUntil([&] { return done.load(); }));
        worker.join();
        // Waits from both threads go into one count. The first EndWait takes it from 2 to 1 and
        // the wait cursor stays, the second takes it to 0 and the cross returns.
        EXPECT_EQ(cntx.GetWaitCount(), 2);
        cntx.EndWait();
        EXPECT_EQ(QBUI::CCursorStack::CurrentShape(), Qt::WaitCursor);
        cntx.EndWait();
        EXPECT_EQ(QBUI::CCursorStack::CurrentShape(), Qt::CrossCursor);
        EXPECT_FALSE(cntx.IsWaitCursorShown());
        // An extra EndWait changes nothing.
        cntx.EndWait();
        // The count stops at 0. If it went to -1, the next BeginWait would only bring it back to
        // 0, and waits and cursor would no longer agree.
        EXPECT_EQ(cntx.GetWaitCount(), 0);
        EXPECT_EQ(QBUI::CCursorStack::CurrentShape(), Qt::CrossCursor);

        // A context destroyed while waiting puts the cursor back.
        cntx.BeginWait();
        EXPECT_EQ(QBUI::CCursorStack::CurrentShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QBUI::CCursorStack::CurrentShape(), Qt::CrossCursor);
}

// How often the bar's value changed while a fast loop moved it: at most one redraw per
// interval of about 33 ms, and one at the start.
struct SRedrawCount {
    explicit SRedrawCount(QProgressBar& bar)
    {
        // The connection has no context object, so the counter must stay at its address and the
        // bar must not emit once the counter is gone. valueChanged comes only when the value
        // differs, so setting the same value again is not counted.
        QObject::connect(&bar, &QProgressBar::valueChanged, [this] { ++changes; });
    }
    void ExpectFewFor(std::chrono::steady_clock::duration took) const
    {
        // With 100 ms taken, 100 / 33 gives 3 full intervals and up to 5 changes are allowed. The
        // extra two leave room for a redraw at the start and one at the end.
        const auto intervals = std::chrono::duration_cast<std::chrono::milliseconds>(took).count() / 33;
        EXPECT_LE(changes, intervals + 2);
    }
    long long changes = 0;
};

TEST_F(WindowUICntx, ProgressFromAWorkerReachesTheBar)
{
    QProgressBar bar;
    QLabel caption;
    SRedrawCount redraws(bar);
    auto indicator = std::make_shared<CVQNonGUIProgressIndImpl>();
    indicator->SetListener(std::make_shared<RKUIMFC::CVQProgressUIMFCImpl>(&bar, &caption));
    std::atomic<bool> done{false};
    const auto began = std::chrono::steady_clock::now();
    std::jthread worker([&] {
        indicator->SetText(L"Reading /media/disc");
        indicator->Start(0, 5000);
        for (LONG i = 1; i <= 5000; ++i) {
            indicator->SetPos(i);
            // Ten pauses of 5 ms make the loop last at least 50 ms, longer than one interval, so
            // the bar gets a chance to move on the way.
            if (i % 500 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        done = true;
    });
    ASSERT_TRUE(qbtest::PumpUntil([&] { return done.load(); }));
    worker.join();
    // The last values show within one interval, though nothing follows them.
    ASSERT_TRUE(qbtest::PumpUntil([&] { return bar.value() == 5000; }));
    // The time is taken after the last value has shown, so the redraw that brought it is covered
    // by the limit too.
    redraws.ExpectFewFor(std::chrono::steady_clock::now() - began);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 5000);
    EXPECT_EQ(caption.text(), "Reading /media/disc");

    // On the GUI thread the bar follows at once.
    indicator->Start(10, 20);
    // No events were pumped since Start, so range and first value must have been set within the
    // call itself.
    EXPECT_EQ(bar.minimum(), 10);
    EXPECT_EQ(bar.value(), 10);
}

TEST_F(WindowUICntx, ProgressOnTheGuiThreadRedrawsAtMostEveryInterval)
{
    QProgressBar bar;
    SRedrawCount redraws(bar);
    auto indicator = std::make_shared<CVQNonGUIProgressIndImpl>();
    // The caption may be null: this listener moves only a bar.
    indicator->SetListener(std::make_shared<RKUIMFC::CVQProgressUIMFCImpl>(&bar, nullptr));
    const auto began = std::chrono::steady_clock::now();
    indicator->Start(0, 20000);
    // No events are handled during these 20000 calls, so any redraw in the loop comes from SetPos
    // itself.
    for (LONG i = 1; i <= 20000; ++i)
        indicator->SetPos(i);
    // A loop that does not return to the event loop still sees the bar move now and then,
    // and the last position shows once it does.
    redraws.ExpectFewFor(std::chrono::steady_clock::now() - began);
    ASSERT_TRUE(qbtest::PumpUntil([&] { return bar.value() == 20000; }));

    // A loop that keeps the event loop turning redraws on the interval too.
    const long long before = redraws.changes;
    const auto again = std::chrono::steady_clock::now();
    // The bar stands at 20000, so going back to 0 is already one change.
    indicator->Start(0, 400);
    for (LONG i = 1; i <= 400; ++i) {
        indicator->SetPos(i);
        qbtest::PumpEvents();
    }
    ASSERT_TRUE(qbtest::PumpUntil([&] { return bar.value() == 400; }));
    EXPECT_GE(redraws.changes - before, 2); // the start, and at least the end
    // The same limit as in ExpectFewFor, applied to the changes since the second start only.
    EXPECT_LE(redraws.changes - before,
              std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - again).count() / 33 + 2);
}

TEST_F(WindowUICntx, ProgressForABarThatIsGoneIsDropped)
{
    auto bar = std::make_unique<QProgressBar>();
    auto indicator = std::make_shared<CVQNonGUIProgressIndImpl>();
    indicator->SetListener(std::make_shared<RKUIMFC::CVQProgressUIMFCImpl>(bar.get(), nullptr));
    std::jthread worker([&] { indicator->Start(0, 10); });
    // Joined without pumping events, unlike the other tests: a worker's progress call does not
    // wait for the GUI thread.
    worker.join();
    // The bar goes away before events are pumped, so an update still waiting from the worker finds
    // no bar. SetPos then tries the direct way on the GUI thread. The test passes if neither
    // touches the destroyed bar.
    bar.reset();
    qbtest::PumpEvents();
    indicator->SetPos(3);
    SUCCEED();
}

TEST_F(WindowUICntx, StatusTextLivesInAPaneOfTheStatusBar)
{
    QMainWindow frame;
    auto* statusBar = new QBUI::CStatusBarPanes(&frame);
    frame.setStatusBar(statusBar);
    statusBar->AddPane(59136);
    statusBar->AddPane(59137);
    // The 1 is the position of the pane, the second one added, and not the number given to
    // AddPane. The same position is used with GetPaneText below.
    CStatusTextPaneImpl status(statusBar, 1);

    std::atomic<bool> done{false};
    std::jthread worker([&] {
        status.SetText(L"Scanning /media/disc");
        done = true;
    });
    ASSERT_TRUE(qbtest::PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(statusBar->GetPaneText(1), "Scanning /media/disc");
    // The neighbouring pane stays empty, which shows that the text went to its own pane only.
    EXPECT_EQ(statusBar->GetPaneText(0), "");

    // Text set by other code is what GetText answers.
    statusBar->SetPaneText(1, "Ready");
    EXPECT_EQ(status.GetText(), L"Ready");

    frame.resize(400, 80);
    qbtest::SaveScreenshot(&frame, "uicntx-statustext");
}

} // namespace
