// The copy progress dialog: its worker runs the command under a breaker of the dialog's
// operation id, Cancel breaks that operation only, and the dialog closes once the worker
// has ended, however the command ended.

#include "dialogs/copy/CVQDlgCopyProgress.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQNonGUIProgressIndImpl.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/commands/breakers/CVQWndBreaker.h"
#include "core/uicontext/CVQDoublePrgOperationI.h"
#include "testsupport/services/CopyTestDoubles.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

// A command of two bars whose run is the test's function.
class CCopyCommandDouble : public CVQCommandI,
                           public CVQDoublePrgOperationI,
                           public std::enable_shared_from_this<CCopyCommandDouble> {
public:
    explicit CCopyCommandDouble(std::function<bool(const CVQUICntxPtr&, CCopyCommandDouble&)> run) : m_run(std::move(run))
    {
    }

    // The cast to the interface comes before the conversion to void. With several base classes the
    // interface part may lie at another address than the object, and the caller will take the void
    // pointer for the interface. For an unknown id, out stays untouched.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override
    {
        if (iid != IID_CVQDoublePrgOperationI)
            return false;
        out = std::static_pointer_cast<CVQDoublePrgOperationI>(shared_from_this());
        return true;
    }
    // The run function reads both listeners, so they have to be set before Execute; the second
    // test checks that they are, even for a command that ends at once.
    void SetPrgListeners(const CVQProgressUIPtr& first, const CVQProgressUIPtr& second) override
    {
        this->first = first;
        this->second = second;
    }
    bool Execute(const CVQUICntxPtr& uiContext) override
    {
        // Written on the worker's thread and read by the test after DoModal has returned, when the
        // worker has ended.
        worker = std::this_thread::get_id();
        return m_run(uiContext, *this);
    }

    CVQProgressUIPtr first;
    CVQProgressUIPtr second;
    std::thread::id worker;

private:
    std::function<bool(const CVQUICntxPtr&, CCopyCommandDouble&)> m_run;
};

class CopyProgressDialogTest : public ::testing::Test {
protected:
    // The resources are loaded once for the whole suite, since no test changes them.
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    copytest::CScopedNoUIFactory contexts; // the worker runs under a clone of the context
    CVQUICntxPtr context = std::make_shared<CVQUICntxBaseImpl>();
};

TEST_F(CopyProgressDialogTest, CancelBreaksTheDialogsOperationOnlyAndTheDialogWaitsForTheCommand)
{
    constexpr DWORD kOperation = 7;
    // Two breakers outside the dialog, with ids 7 and 8: Cancel must reach the first through the
    // shared id and leave the second alone.
    CVQWndBreaker sameId(kOperation);
    CVQWndBreaker otherId(kOperation + 1);
    std::atomic<bool> brokeSeen{false};
    // Locals are captured by reference, which holds because DoModal does not return before this
    // function has ended on the worker's thread.
    auto command = std::make_shared<CCopyCommandDouble>([&](const CVQUICntxPtr& ui, CCopyCommandDouble& self) {
        // The current file's progress with its text, half of the whole copy.
        auto file = std::make_shared<CVQNonGUIProgressIndImpl>();
        file->SetListener(self.first);
        file->Start(0, 100);
        file->SetText(L"/media/disc/Music/track.mp3");
        file->SetPos(40);
        auto whole = std::make_shared<CVQNonGUIProgressIndImpl>();
        whole->SetListener(self.second);
        whole->Start(0, 10);
        whole->SetPos(5);
        // Only the breaker ends this loop, so without a working Cancel the dialog would never
        // close.
        while (!ui->GetBreaker()->IsBroken())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        brokeSeen = true;
        // Success in spite of the break: the exit code of 1 expected below is the command's own
        // answer, not a sign of the Cancel.
        return true;
    });
    CVQDlgCopyProgress dialog(command, context, kOperation);
    bool openAfterCancel = false;
    qbtest::ModalDriver driver([&](QWidget* shown) {
        auto* status = qobject_cast<QLabel*>(QBUI::FindWidgetById(shown, CVQDlgCopyProgress::kStatusText));
        // The text arrives from the worker's thread, so events are pumped until it shows. The
        // limit of 500 rounds turns a text that never comes into a failed expectation instead of
        // an endless wait.
        for (int i = 0; i < 500 && status->text().isEmpty(); ++i)
            qbtest::PumpEvents(2);
        EXPECT_EQ(status->text(), QStringLiteral("/media/disc/Music/track.mp3"));
        EXPECT_EQ(qobject_cast<QProgressBar*>(QBUI::FindWidgetById(shown, CVQDlgCopyProgress::kFileBar))->value(), 40);
        // The bars show positions in their own ranges, not percentages: 5 of 10 here, 40 of 100
        // for the file.
        EXPECT_EQ(qobject_cast<QProgressBar*>(QBUI::FindWidgetById(shown, CVQDlgCopyProgress::kOverallBar))->value(), 5);
        qbtest::SaveScreenshot(shown, "copy_progress_dialog");
        auto* cancel = qobject_cast<QPushButton*>(QBUI::FindWidgetById(shown, QBUI::kIdCancel));
        cancel->click();
        cancel->click(); // a second Cancel fires again; the flags stay set
        // Read straight after the clicks, inside the modal run; after DoModal the dialog is closed
        // in any case.
        openAfterCancel = shown->isVisible();
    });
    // DoModal gives 0 however the command ends; its outcome is in GetExitCode.
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_TRUE(driver.Acted());
    EXPECT_TRUE(openAfterCancel) << "Cancel only asks the command to stop";
    EXPECT_TRUE(brokeSeen);
    EXPECT_EQ(dialog.GetCancelCount(), 2);
    EXPECT_TRUE(sameId.IsBroken());
    EXPECT_FALSE(otherId.IsBroken());
    EXPECT_EQ(dialog.GetExitCode(), 1);
    EXPECT_NE(command->worker, std::this_thread::get_id());
}

TEST_F(CopyProgressDialogTest, TheDialogClosesByItselfWhenTheCommandEndsHoweverItEnds)
{
    struct SCase {
        const char* name;
        std::function<bool()> run;
        int exitCode;
    };
    // Only a returned true gives exit code 1. A returned false and both kinds of exception give 0,
    // and no exception leaves DoModal.
    const SCase cases[] = {
        {"at once with success", [] { return true; }, 1},
        {"reporting failure", [] { return false; }, 0},
        {"throwing a CVQError", []() -> bool { throw CVQError(E_FAIL, L"broken medium"); }, 0},
        {"throwing another exception", []() -> bool { throw std::runtime_error("bad"); }, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto command = std::make_shared<CCopyCommandDouble>([&](const CVQUICntxPtr&, CCopyCommandDouble&) { return c.run(); });
        CVQDlgCopyProgress dialog(command, context, 0);
        EXPECT_EQ(dialog.DoModal(), 0);
        EXPECT_EQ(dialog.GetExitCode(), c.exitCode);
        // Closing by itself must not be counted as a Cancel.
        EXPECT_EQ(dialog.GetCancelCount(), 0);
        EXPECT_NE(command->first, nullptr);
        EXPECT_NE(command->second, nullptr);
    }
}

} // namespace
