// The repair dialog: it runs the command on its worker, cannot be closed by the user while
// the repair runs, and hands back S_OK or E_FAIL once the worker has ended.

#include "app/shell/catalog/CVQDlgCatalogRepair.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQDoublePrgOperationI.h"
#include "core/uicontext/CVQNonGUIProgressIndImpl.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

using QBUI::CVQDlgCatalogRepair;

// Wraps a function as the command the dialog runs. It refuses every interface, so the dialog also
// has to cope with a command that offers no progress reports.
class CRepairCommandDouble : public CVQCommandI {
public:
    explicit CRepairCommandDouble(std::function<bool()> run) : m_run(std::move(run)) {}
    bool QueryInterface(const GUID&, std::shared_ptr<void>&) override { return false; }
    bool Execute(const CVQUICntxPtr&) override
    {
        // Noted before the function runs, since that function may throw.
        worker = std::this_thread::get_id();
        return m_run();
    }
    // A plain value without a lock: the test reads it only after exec() has returned.
    std::thread::id worker;

private:
    std::function<bool()> m_run;
};

// A repair that reports on the dialog's two bars from its worker, half way through its
// current step, then waits for the test to look.
class CTwoBarRepairDouble : public CVQCommandI,
                            public CVQDoublePrgOperationI,
                            public std::enable_shared_from_this<CTwoBarRepairDouble> {
public:
    // The cast to the right base has to come before the conversion to void, because the two bases
    // lie at different addresses in the object. The pointers handed out share ownership with the
    // original, which requires the object to be held by a shared_ptr already.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override
    {
        // Cleared first, so an unknown interface leaves null and the result is false.
        out.reset();
        if (iid == IID_CVQCommandI)
            out = std::static_pointer_cast<CVQCommandI>(shared_from_this());
        else if (iid == IID_CVQDoublePrgOperationI)
            out = std::static_pointer_cast<CVQDoublePrgOperationI>(shared_from_this());
        return out != nullptr;
    }
    // The first listener follows the current step and the second the whole repair. Both have to be
    // set before Execute, which passes them on to its indicators.
    void SetPrgListeners(const CVQProgressUIPtr& first, const CVQProgressUIPtr& second) override
    {
        m_first = first;
        m_second = second;
    }
    // Stops with the step at 40 of 80 and the whole at 140 of 300. The two ranges and positions
    // differ, so swapped bars would be noticed.
    bool Execute(const CVQUICntxPtr&) override
    {
        auto whole = std::make_shared<CVQNonGUIProgressIndImpl>();
        auto step = std::make_shared<CVQNonGUIProgressIndImpl>();
        whole->SetListener(m_second);
        step->SetListener(m_first);
        whole->Start(0, 300);
        step->SetText(L"Rebuilding the search index");
        step->Start(0, 80);
        step->SetPos(40);
        whole->SetPos(140);
        // Keeps the bars still while the test reads them. The worker, and with it the dialog, does
        // not end until release is set.
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        step->SetPos(80);
        whole->SetPos(300);
        return true;
    }
    // Atomic because the test's thread sets it while the worker polls it.
    std::atomic<bool> release{false};

private:
    CVQProgressUIPtr m_first;
    CVQProgressUIPtr m_second;
};

class CatalogRepairDialogTest : public ::testing::Test {
protected:
    // The folder has to be set before the modules are loaded from it; once for the suite is
    // enough.
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }
};

// The dialog is accepted in every case, also after a failure, so only GetResult() tells the
// outcome.
TEST_F(CatalogRepairDialogTest, TheWorkersEndClosesTheDialogWithItsResult)
{
    struct SCase {
        const char* name;
        std::function<bool()> run;
        HRESULT result;
    };
    // Exceptions must not leave the worker thread, where they would end the program. The code
    // inside a CVQError is not passed on: E_ACCESSDENIED comes back as E_FAIL.
    const SCase cases[] = {
        {"succeeding at once", [] { return true; }, S_OK},
        {"reporting failure", [] { return false; }, E_FAIL},
        {"throwing a CVQError", []() -> bool { throw CVQError(E_ACCESSDENIED, L"locked"); }, E_FAIL},
        {"throwing another exception", []() -> bool { throw std::runtime_error("bad"); }, E_FAIL},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto command = std::make_shared<CRepairCommandDouble>(c.run);
        CVQDlgCatalogRepair dialog({std::make_shared<CVQUICntxBaseImpl>(), command});
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetResult(), c.result);
        EXPECT_NE(command->worker, std::this_thread::get_id());
    }
}

// The command holds the worker until the driver has tried each way of closing the dialog, so a
// dialog that vanished earlier did not wait for the repair.
TEST_F(CatalogRepairDialogTest, ReturnEscapeAndTheCloseBoxDoNotEndARunningRepair)
{
    std::atomic<bool> release{false};
    auto command = std::make_shared<CRepairCommandDouble>([&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return true;
    });
    CVQDlgCatalogRepair dialog({std::make_shared<CVQUICntxBaseImpl>(), command});
    bool stayed = false;
    // The driver's function runs while exec() is showing the dialog, which is the only time the
    // user's input can be imitated.
    qbtest::ModalDriver driver([&](QWidget* shown) {
        qbtest::SendKey(shown, Qt::Key_Escape);
        qbtest::SendKey(shown, Qt::Key_Return);
        shown->close();
        qbtest::PumpEvents(250); // past two ticks
        // Sampled before the release, since afterwards the dialog may close at any moment.
        stayed = shown->isVisible();
        qbtest::SaveScreenshot(shown, "catalog_repair_dialog");
        release = true;
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.Acted());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(dialog.GetResult(), S_OK);
}

// Checks that what the worker reports reaches the widgets: 40 of 80 on the step bar, 140 of 300 on
// the overall bar, and the step's text in the status line.
TEST_F(CatalogRepairDialogTest, TheBarsAndTheTextFollowTheRepair)
{
    auto command = std::make_shared<CTwoBarRepairDouble>();
    CVQDlgCatalogRepair dialog({std::make_shared<CVQUICntxBaseImpl>(), command});
    // These point into the dialog, which outlives the checks after exec(); there they are only
    // compared with null.
    QProgressBar* step = nullptr;
    QProgressBar* whole = nullptr;
    bool halfWay = false;
    QString text;
    qbtest::ModalDriver driver([&](QWidget* shown) {
        step = qobject_cast<QProgressBar*>(QBUI::FindWidgetById(shown, CVQDlgCatalogRepair::kStepBar));
        whole = qobject_cast<QProgressBar*>(QBUI::FindWidgetById(shown, CVQDlgCatalogRepair::kOverallBar));
        auto* status = qobject_cast<QLabel*>(QBUI::FindWidgetById(shown, CVQDlgCatalogRepair::kStatusText));
        if (step && whole && status) {
            // The reports come from another thread and show up some time later, so the test pumps
            // events until all four values match, for at most five seconds.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!halfWay && std::chrono::steady_clock::now() < end) {
                qbtest::PumpEvents(10);
                halfWay = step->maximum() == 80 && step->value() == 40 && whole->maximum() == 300 &&
                          whole->value() == 140;
            }
            text = status->text();
            qbtest::SaveScreenshot(shown, "catalog_repair_dialog_half_way");
        }
        // Outside the if on purpose: were a widget missing, the worker would otherwise wait for
        // ever and exec() would not return, instead of the test failing.
        command->release = true;
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_TRUE(driver.Acted());
    ASSERT_NE(step, nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(halfWay);
    EXPECT_EQ(text, QStringLiteral("Rebuilding the search index"));
    EXPECT_EQ(dialog.GetResult(), S_OK);
}

} // namespace
