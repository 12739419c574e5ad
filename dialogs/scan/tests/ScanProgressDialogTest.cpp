// The scan progress window with a fake run on its worker: how the run's answer becomes the
// window's result, a failure's text shown over the window, Cancel through the breaker of
// operation 0, the elapsed time past a day,
// a long status path, the error list and the animation of the state; and a real scan of a
// temporary folder through the window the commands make, with the scan log it writes.

#include "dialogs/scan/progress/CVQDlgScanProgress.h"
#include "dialogs/scan/progress/VQScanLog.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/win/StrConv.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/commands/breakers/CVQWndBreaker.h"
#include "services/commands/scan/CScanRun.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/scan/ScannerFixture.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMovie>
#include <QPushButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using QBUI::CVQDlgScanProgress;
using namespace std::chrono_literals;

// Fixture for the tests that build the window directly. Each test constructs its dialog as a local
// and calls exec() on the test's thread. The run goes in as a callable, so what it captures by
// reference has to outlive exec().
class ScanProgressDialog : public ::testing::Test {
protected:
    // The resource folder is set before the modules are loaded, and once for the suite. The tests
    // below depend on those resources: the stopping text 5505 is read from them and compared with
    // the state line.
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    // Gives null both when the id is not found and when the widget is of another type than T,
    // because qobject_cast passes null through. Callers that dereference the result at once rely
    // on the control being there.
    template <typename T>
    static T* Control(QWidget* dialog, int id)
    {
        return qobject_cast<T*>(QBUI::FindWidgetById(dialog, id));
    }

    // Processes events until the condition holds or five seconds passed.
    static bool WaitFor(const std::function<bool()>& condition)
    {
        // A steady clock, so that a change of the system time can neither shorten nor stretch the
        // limit.
        const auto end = std::chrono::steady_clock::now() + 5s;
        // The condition is checked before the deadline. One that already holds returns true
        // without processing an event, and one that came true in the last pass still counts.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // The caller sits on the window's own thread, so its timers and queued signals run
            // only if events are processed here. Sleeping alone would leave the labels unchanged
            // until the limit. The short sleep afterwards keeps the loop from spinning when no
            // event is pending.
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
};

// Table of what the run does against what the window reports. The two pointers after the run are
// null, so each case also shows that the window works without a status and without an error sink.
TEST_F(ScanProgressDialog, TheRunsAnswerDecidesTheResult)
{
    struct Case {
        const char* name;
        HRESULT answer;
        bool throws;
        // The value exec() returns: 1 is QDialog::Accepted, 0 is QDialog::Rejected.
        int modal;
        bool succeeded;
        bool cancelled;
        // The id the window reports. The run writes 42 in each case, so a 0 here means that the
        // window drops the id of a failed run.
        std::uint64_t id;
    };
    // Without the user's Cancel nothing is cancelled: a run stopped by an Abort answer failed.
    const Case cases[] = {
        {"ok", S_OK, false, 1, true, false, 42},
        {"another success code", S_FALSE, false, 1, true, false, 42},
        {"failure", E_FAIL, false, 0, false, false, 0},
        {"aborted by an answer", E_ABORT, false, 0, false, false, 0},
        {"throws", S_OK, true, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVQDlgScanProgress dialog(
            [&c](std::uint64_t& id) -> HRESULT {
                // Written before the throw and before the failure codes are returned. Otherwise
                // the failing rows would see 0 merely because no id had been set.
                id = 42;
                // The exception leaves the run itself. The case passes only if the window turns it
                // into a failure with result 0 instead of letting it escape through exec().
                if (c.throws)
                    throw std::runtime_error("lost");
                // S_FALSE is 1 and still a success code, so a window that compared the answer with
                // S_OK would fail the second row.
                return c.answer;
            },
            nullptr, nullptr);
        EXPECT_EQ(dialog.exec(), c.modal);
        EXPECT_EQ(dialog.IsSucceeded(), c.succeeded);
        EXPECT_EQ(dialog.IsCancelled(), c.cancelled);
        EXPECT_EQ(dialog.GetResultISID(), c.id);
    }
}

// The worker's words reach the window: a failure thrown as a CVQError, or answered with the
// worker's last error holding its code, is shown in a box over the window (and in its state
// line and error list) before it closes; a failure without words shows no box.
TEST_F(ScanProgressDialog, AFailedRunShowsTheWorkersTextOverTheWindow)
{
    const std::wstring text = L"The scan service could not read the disc's table of contents.";
    struct Case {
        const char* name;
        // Takes no id, since these runs all end in failure. The lambda given to the dialog drops
        // the argument.
        std::function<HRESULT()> run;
        std::wstring shown;
    };
    const Case cases[] = {
        {"thrown", [&]() -> HRESULT { throw CVQError(E_ACCESSDENIED, text); }, text},
        {"answered", [&]() -> HRESULT { return CVQErrorGlobal::Store(CVQError(E_ACCESSDENIED, text)); }, text},
        // The thread's last error is another failure's: no words of this run.
        {"another code", [&]() -> HRESULT {
             // The stored error has E_OUTOFMEMORY while the answer is E_FAIL. The row above
             // returns what Store gives back, so there the code and the answer agree. Here they
             // differ, and the stored text must not be shown as this run's.
             CVQErrorGlobal::Store(CVQError(E_OUTOFMEMORY, text));
             return E_FAIL;
         }, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> boxes;
        QWidget* boxOwner = nullptr;
        QString state, listed;
        CVQDlgScanProgress* shownOver = nullptr;
        CVQDlgScanProgress dialog([&c](std::uint64_t&) { return c.run(); }, nullptr, nullptr);
        // Installed after the dialog is built because it reads the dialog's controls at the moment
        // the box appears. Once exec() has returned, the box is gone, so owner, state line and
        // last list entry are copied out here.
        QBUI::CTaskDialog::SetAutoAnswerHook([&](QMessageBox& box) {
            // Both parts are joined, so the check below holds whether the failure text is the
            // box's main or its informative text.
            boxes.push_back(box.text().toStdWString() + box.informativeText().toStdWString());
            boxOwner = box.parentWidget();
            shownOver = &dialog;
            state = Control<QLabel>(&dialog, CVQDlgScanProgress::kIdState)->text();
            auto* errors = Control<QListWidget>(&dialog, CVQDlgScanProgress::kIdErrors);
            // Takes the newest entry. An empty list gives an empty string, which then fails the
            // comparison with the text instead of reading a missing item.
            listed = errors->count() ? errors->item(errors->count() - 1)->text() : QString();
            if (boxes.size() == 1)
                qbtest::SaveScreenshot(&dialog, "scan_progress_failed");
            // The box is modal over the window. Without an answer it would stay open and exec()
            // would not return.
            QBUI::ClickTaskDialogButton(box, QBUI::kIdOk);
        });
        EXPECT_EQ(dialog.exec(), 0);
        // The hook is static and holds references to this round's locals. It is cleared before the
        // checks, because a failing ASSERT would leave the function with the hook still pointing
        // at dead objects.
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        EXPECT_FALSE(dialog.IsSucceeded());
        EXPECT_FALSE(dialog.IsCancelled());
        EXPECT_EQ(dialog.GetEnd().FailureText(), c.shown);
        // A failure without words must end without a box, so the hook did not run and owner, state
        // and list hold nothing to compare.
        if (c.shown.empty()) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        // An ASSERT, because the next line indexes the first box. It also rules out the same
        // failure being shown twice.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(text), std::wstring::npos) << qbwin::WideToUtf8(boxes[0]);
        EXPECT_EQ(boxOwner, shownOver);
        EXPECT_EQ(state.toStdWString(), text);
        EXPECT_EQ(listed.toStdWString(), text);
    }
}

// A run that polls the breaker of operation 0 as the scanner does, reports the stop as the
// scanner does and waits for the test before it ends.
struct BreakableRun {
    // Shared with the dialog, so the state the worker sets here is the one the window reads.
    std::shared_ptr<VQScan::CScanStat> status = std::make_shared<VQScan::CScanStat>();
    CVQWndBreaker breaker{0}; // listens before the window is up
    // Written on the window's thread while the worker polls it, hence atomic.
    std::atomic<bool> release{false};
    // What the run answers after the break: E_ABORT for a scan that stopped, S_OK for one that was
    // past its last check. It is not atomic, so it has to be set before the dialog starts the run.
    HRESULT afterBreak = E_ABORT;

    HRESULT operator()(std::uint64_t&)
    {
        // One deadline covers both loops. If the break or the release does not come, the run still
        // ends after about five seconds and the test fails on its checks instead of hanging.
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!breaker.IsBroken() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(2ms);
        // Only a run that really stops reports the aborting state. With S_OK the status stays as
        // it was.
        if (afterBreak == E_ABORT)
            status->SetState(VQScan::CScanStat::kStateAborting);
        // Holds the run after the break, so the test can look at the window between Cancel and the
        // run's end.
        while (!release.load() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(2ms);
        return afterBreak;
    }
};

TEST_F(ScanProgressDialog, CancelStopsTheRunAndWaitsForIt)
{
    BreakableRun run;
    // The run is captured by reference because its atomic makes it impossible to copy. The test's
    // release flag and the worker's poll also have to be on the same object.
    CVQDlgScanProgress dialog([&run](std::uint64_t& id) { return run(id); }, run.status, nullptr);
    bool stoppingShown = false;
    bool cancelDisabled = false;
    bool stillOpen = false;
    // Created before exec(), which blocks until the window closes. The callback does its work
    // while the window is up and leaves its findings in the locals above, to be checked
    // afterwards.
    qbtest::ModalDriver driver([&](QWidget* modal) {
        auto* cancel = Control<QPushButton>(modal, kIdCancel);
        // A failing ASSERT leaves only this callback. The release is then not given, but the run's
        // own deadline still ends it and exec() returns.
        ASSERT_NE(cancel, nullptr);
        std::wstring stopping;
        ASSERT_TRUE(LoadResString(5505, stopping));
        cancel->click();
        // The worker notices the break at its next poll and the window needs events to show a new
        // text, so the label is polled rather than read right after the click.
        stoppingShown = WaitFor([&] {
            return Control<QLabel>(modal, CVQDlgScanProgress::kIdState)->text().toStdWString() == stopping;
        });
        // Button and visibility are read before the release. After it the run may end and the
        // window close, and the test could no longer tell waiting from closing.
        cancelDisabled = !cancel->isEnabled();
        stillOpen = modal->isVisible();
        qbtest::SaveScreenshot(modal, "scan_progress_cancelling");
        run.release = true;
    });
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_TRUE(stoppingShown);
    EXPECT_TRUE(cancelDisabled);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(dialog.IsCancelled());
    EXPECT_FALSE(dialog.IsSucceeded());
}

TEST_F(ScanProgressDialog, CancelAfterTheLastCheckKeepsTheRunsSuccess)
{
    BreakableRun run;
    // The run sees the break but finishes with S_OK. The click alone must not make the result
    // cancelled: the run's answer wins, so exec() gives 1 and IsCancelled() stays false.
    run.afterBreak = S_OK;
    CVQDlgScanProgress dialog([&run](std::uint64_t& id) { return run(id); }, run.status, nullptr);
    qbtest::ModalDriver driver([&](QWidget* modal) {
        auto* cancel = Control<QPushButton>(modal, kIdCancel);
        cancel->click();
        cancel->click(); // twice changes nothing
        run.release = true;
    });
    EXPECT_EQ(dialog.exec(), 1);
    EXPECT_TRUE(dialog.IsSucceeded());
    EXPECT_FALSE(dialog.IsCancelled());
}

TEST_F(ScanProgressDialog, ElapsedTimeCountsHoursPastADay)
{
    // 3661 is one hour, one minute and one second. 90001 is 25 * 3600 + 1, so the hours go on to
    // 25 instead of wrapping to 1 after a day. 360000 is 100 * 3600 and shows that the hours may
    // take three digits.
    const std::pair<std::int64_t, const wchar_t*> cases[] = {
        {0, L"00:00:00"}, {59, L"00:00:59"}, {3661, L"01:01:01"}, {90001, L"25:00:01"}, {360000, L"100:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(CVQDlgScanProgress::FormatElapsed(seconds), text) << seconds;
}

TEST_F(ScanProgressDialog, ShowsTheStatusCountersAndErrors)
{
    auto status = std::make_shared<VQScan::CScanStat>();
    auto sink = std::make_shared<CVQScanLogRTUI>();
    // 12 + 300 + 9 characters, 321 in total, with the long part in the middle, so the start and
    // the file name can both be looked for in the shortened text.
    const std::wstring path = L"/media/disc/" + std::wstring(300, L'a') + L"/last.txt";
    std::atomic<bool> release{false};
    CVQDlgScanProgress dialog(
        [&](std::uint64_t&) {
            status->AddFilesScanned(7);
            status->AddNestedFound(3);
            // Comes back below as one line of the list, in the order path, service, text, although
            // the path is the last field here.
            sink->AddError({1, E_FAIL, L"unreadable", L"Scan service", L"/media/disc/bad.bin"});
            status->SetText(path);
            // Keeps the run going until the window has been read, since a finished run would let
            // the window close. The limit ends it if the callback does not get that far.
            const auto end = std::chrono::steady_clock::now() + 5s;
            while (!release.load() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(2ms);
            return S_OK;
        },
        status, sink);
    QString shown, files, nested, error;
    bool animated = false;
    qbtest::ModalDriver driver([&](QWidget* modal) {
        auto* errors = Control<QListWidget>(modal, CVQDlgScanProgress::kIdErrors);
        // The worker fills status and sink at its own pace, so the test waits until they have
        // reached the window before it reads anything.
        EXPECT_TRUE(WaitFor([&] { return errors->count() == 1 && !Control<QLabel>(modal, 652)->text().isEmpty(); }));
        // State 0: the scanning animation plays on its label.
        QMovie* movie = dialog.GetAnimation();
        // More than one frame tells an animation from a still picture. Comparing the label's movie
        // with the dialog's shows that the running one is also the one on display.
        animated = movie && movie->state() == QMovie::Running && movie->frameCount() > 1 &&
                   Control<QLabel>(modal, CVQDlgScanProgress::kIdAnimation)->movie() == movie;
        // The details are opened first, and a round of events lets the layout settle before the
        // texts are read and the picture is taken.
        Control<QPushButton>(modal, CVQDlgScanProgress::kIdDetails)->click();
        QApplication::processEvents();
        shown = Control<QLabel>(modal, CVQDlgScanProgress::kIdPath)->text();
        files = Control<QLabel>(modal, CVQDlgScanProgress::kIdFiles)->text();
        nested = Control<QLabel>(modal, CVQDlgScanProgress::kIdNested)->text();
        error = errors->count() ? errors->item(0)->text() : QString();
        qbtest::SaveScreenshot(modal, "scan_progress_details");
        release = true;
    });
    EXPECT_EQ(dialog.exec(), 1);
    EXPECT_TRUE(animated);
    // The path is shortened in the middle: its start and its file name stay.
    EXPECT_LT(shown.size(), static_cast<qsizetype>(path.size()));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/media/disc/"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("last.txt"))) << shown.toStdString();
    // U+2026 is the single ellipsis character, so three separate dots would not pass.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_EQ(files, QStringLiteral("7"));
    EXPECT_EQ(nested, QStringLiteral("3"));
    EXPECT_EQ(error, QStringLiteral("File: /media/disc/bad.bin, scan service: Scan service, error: unreadable"));
}

TEST_F(ScanProgressDialog, TheAudioCDStateHasAnAnimationOfItsOwn)
{
    auto status = std::make_shared<VQScan::CScanStat>();
    // Hand-shake between the test and the worker. The worker publishes stage n once step is n, and
    // the test raises step to n + 1 after it has looked at stage n. Without it the stages could
    // pass faster than the window shows them.
    std::atomic<int> step{0};
    CVQDlgScanProgress dialog(
        [&](std::uint64_t&) {
            const auto end = std::chrono::steady_clock::now() + 5s;
            for (int seen = 0; seen < 3 && std::chrono::steady_clock::now() < end;) {
                // At the start step and seen are both 0, so the first state and "track0" are
                // published and seen becomes 1. Nothing more is published until the test has set
                // step to 1.
                if (step.load() == seen) {
                    const std::int32_t states[] = {VQScan::CScanStat::kStateScanning, VQScan::CScanStat::kStateAudioCD,
                                                   VQScan::CScanStat::kStateFullText};
                    // The state is set before the text. The test waits for the text, so by the
                    // time it sees the digit the matching state is already in the status.
                    status->SetState(states[seen]);
                    status->SetText(L"/media/cd/track" + std::to_wstring(seen));
                    ++seen;
                }
                std::this_thread::sleep_for(2ms);
            }
            return S_OK;
        },
        status, nullptr);
    std::vector<UINT> shown;
    bool playing = false;
    qbtest::ModalDriver driver([&](QWidget* modal) {
        auto* path = Control<QLabel>(modal, CVQDlgScanProgress::kIdPath);
        for (int i = 0; i < 3; ++i) {
            // scanning, the audio CD, then the full-text index, which keeps what played
            EXPECT_TRUE(WaitFor([&] { return path->text().endsWith(QString::number(i)); })) << i;
            shown.push_back(dialog.GetAnimationId());
            if (i == 1) {
                playing = dialog.GetAnimation() && dialog.GetAnimation()->state() == QMovie::Running;
                qbtest::SaveScreenshot(modal, "scan_progress_audio_cd");
            }
            step = i + 1;
        }
    });
    EXPECT_EQ(dialog.exec(), 1);
    // The scanning state plays animation 101 and the audio CD state 104. The full-text state
    // leaves 104 in place, so it appears twice.
    EXPECT_EQ(shown, (std::vector<UINT>{101, 104, 104}));
    EXPECT_TRUE(playing);
}

// A real scan through the window the scan command makes: the scan log is opened by the first
// run of the process in the per-user data folder and written only while logging is on.
class ScanProgressLog : public CScannerFixture {
};

TEST_F(ScanProgressLog, AScanThroughTheWindowWritesTheScanLogOnlyWhenLogging)
{
    // Set before the log path is asked for, so the per-user data folder lies in the fixture's
    // temporary folder and the scan leaves the real user's data alone.
    const ScopedEnv dataHome("XDG_DATA_HOME", files.Path().string() + "/data");
    std::filesystem::create_directories(drive.Path() / "docs" / "photos");
    std::ofstream(drive.Path() / "docs" / "photos" / "beach.txt") << "sand";
    std::ofstream(drive.Path() / "docs" / "notes.txt") << "notes";
    const std::wstring logPath = QBUI::GetScanLogPath();
    // rfind with position 0 can match only at the very start, so this is a test that the path
    // begins with the data folder.
    ASSERT_EQ(logPath.rfind(files.WPath("data") + L"/", 0), 0u) << qbwin::WideToUtf8(logPath);
    EXPECT_EQ(std::filesystem::path(logPath).filename(), "scanner.log");

    const auto readLog = [&] {
        // Opened anew for each round. If there is no log file, nothing is read and the text is
        // empty, which is a valid result for the round without logging.
        std::ifstream in(std::filesystem::path(qbwin::WideToUtf8(logPath)));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Logging off comes first. The other way round, lines written by the logging round could still
    // be in the file and would be found in the silent one.
    for (bool logging : {false, true}) {
        SCOPED_TRACE(logging);
        SScanRunRequest request;
        request.status = std::make_shared<VQScan::CScanStat>();
        request.callback = answers;
        request.catalog = catalog;
        request.uiContext = std::make_shared<CVQUICntxBaseImpl>();
        request.scanner = std::make_shared<VQScan::CISScanner>();
        request.configurator = params.profile;
        request.logScanning = logging;
        request.parentId = rootId;
        request.paths = {At("docs")};
        CScanRun run(request);
        // Show returns after the run has ended, so the run's id and the log can be read right
        // after it.
        EXPECT_TRUE(QBUI::CScanProgressDisplayDlgImpl().Show(run, std::make_shared<CVQScanLogRTUI>()).Succeeded());
        EXPECT_NE(run.GetResultISID(), 0u);

        const std::string text = readLog();
        for (const std::string file : {"docs/photos/beach.txt", "docs/notes.txt"}) {
            const std::string line = "scanning file: " + (drive.Path() / file).string();
            // One check for both rounds: the line has to be there with logging on and absent with
            // it off. It holds the full path, so a file's name alone is not enough.
            EXPECT_EQ(text.find(line) != std::string::npos, logging) << line << "\n" << text;
        }
    }
}

} // namespace
