// The repair dialog: it runs the command on its worker, cannot be closed by the user while
// the repair runs, and hands back S_OK or E_FAIL once the worker has ended.

#include "app/shell/catalog/CVQDlgCatalogRepair.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

using QBUI::CVQDlgCatalogRepair;

class CRepairCommandDouble : public CVQCommandI {
public:
    explicit CRepairCommandDouble(std::function<bool()> run) : m_run(std::move(run)) {}
    bool QueryInterface(const GUID&, std::shared_ptr<void>&) override { return false; }
    bool Execute(const CVQUICntxPtr&) override
    {
        worker = std::this_thread::get_id();
        return m_run();
    }
    std::thread::id worker;

private:
    std::function<bool()> m_run;
};

class CatalogRepairDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }
};

TEST_F(CatalogRepairDialogTest, TheWorkersEndClosesTheDialogWithItsResult)
{
    struct SCase {
        const char* name;
        std::function<bool()> run;
        HRESULT result;
    };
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
    qbtest::ModalDriver driver([&](QWidget* shown) {
        qbtest::SendKey(shown, Qt::Key_Escape);
        qbtest::SendKey(shown, Qt::Key_Return);
        shown->close();
        qbtest::PumpEvents(250); // past two ticks
        stayed = shown->isVisible();
        qbtest::SaveScreenshot(shown, "catalog_repair_dialog");
        release = true;
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.Acted());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(dialog.GetResult(), S_OK);
}

} // namespace
