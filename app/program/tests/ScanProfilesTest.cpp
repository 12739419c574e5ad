// The scan-profile manager in the whole program: Tools > Scan Profiles opens it over the open
// catalogue, and a profile made and confirmed there is in the catalogue file once it is saved.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/catalog/CCmdCtrlCatalog.h"
#include "app/shell/frame/CMainFrame.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "dialogs/scan/pages/CScanProfileSheet.h"
#include "dialogs/scan/pages/CVQPropPageScanProfileCommon.h"
#include "dialogs/scan/profiles/CVQDlgManageScanProfiles.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/profiles/CProfilesManager.h"
#include "services/commands/profiles/CatalogScanProfiles.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQCommandState.h"

#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Makes a scan profile through the real dialogs and proves it by reading the catalogue file
// itself. The profile names are read before the program starts and again after it has closed the
// catalogue, both times through a separate catalogue object. In between, a menu command leads into
// the runModal callback, which works the manager dialog and, nested in it, the profile sheet. What
// the callback sees comes back to the test in captured locals.
class ScanProfilesTest : public ProgramTestFixture {
};

// The names of the profiles a catalogue file holds.
std::vector<std::wstring> ProfileNamesIn(const std::wstring& path)
{
    std::vector<std::wstring> names;
    std::shared_ptr<CVQCatalog> catalog;
    // EXPECT and a plain return are used because an ASSERT cannot return from a function that
    // gives back a value.
    EXPECT_EQ(CVQCatalog::Open(path, catalog), S_OK);
    if (!catalog)
        return names;
    EXPECT_TRUE(SUCCEEDED(catalog->LoadModule(GUID_CM_AppStg)));
    std::shared_ptr<CVQStorageI> storage;
    VQScan::CProfilesManager profiles;
    if (SUCCEEDED(OpenCatalogScanProfiles(*catalog, storage)) && profiles.Load(storage) == S_OK) {
        VQScan::SProfileInfo info;
        for (std::size_t i = 0; i < profiles.GetProfileCount(); ++i) {
            profiles.GetProfileInfoAt(i, info);
            names.push_back(info.name);
        }
    }
    catalog->Close();
    // Sorting makes the comparison independent of the order in which the file stores its profiles.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ScanProfilesTest, TheManagerOpensOnTheCatalogueAndAConfirmedProfileIsSaved)
{
    const std::filesystem::path catalogPath = dir.Path() / "demo.vqdb";
    std::filesystem::copy_file(QB_DEMO_CATALOG, catalogPath);
    const std::vector<std::wstring> before = ProfileNamesIn(catalogPath.wstring());

    bool shown = false;
    std::vector<std::wstring> rows;
    SAppEnvironment env = ProgramEnv();
    // Captures by reference, which holds because the callback runs inside the OnCmdMsg calls
    // below, while these locals are alive. Returning 0 equals QDialog::Rejected.
    env.runModal = [&](QDialog& modal) {
        auto* manager = qobject_cast<QBUI::CVQDlgManageScanProfiles*>(&modal);
        if (!manager)
            return 0;
        // Shown without exec(), so control stays here and the callback can work the dialog step by
        // step.
        manager->show();
        qbtest::PumpEvents();
        shown = app->GetMainFrame()->findChildren<QBUI::CVQDlgManageScanProfiles*>().contains(manager);
        auto* list = qobject_cast<QListWidget*>(QBUI::FindWidgetById(manager, QBUI::CVQDlgManageScanProfiles::kIdList));
        if (!list)
            return 0;
        for (int i = 0; i < list->count(); ++i)
            rows.push_back(list->item(i)->text().toStdWString());
        qbtest::SaveScreenshot(manager, "program_scan_profiles");

        list->setCurrentRow(0);
        // Must exist before OnNewProfile, which brings up the sheet this lambda fills in. An
        // ASSERT inside leaves only the lambda, so Acted() is checked afterwards as well.
        qbtest::ModalDriver driver([](QWidget* sheetWidget) {
            auto* sheet = qobject_cast<QBUI::CScanProfileSheet*>(sheetWidget);
            ASSERT_NE(sheet, nullptr);
            auto* name = qobject_cast<QLineEdit*>(
                QBUI::FindWidgetById(sheet->GetPage(0), QBUI::CVQPropPageScanProfileCommon::kIdName));
            ASSERT_NE(name, nullptr);
            name->setText("Made in the program");
            sheet->resize(760, 460);
            qbtest::SaveScreenshot(sheet, "program_scan_profile_sheet");
            sheet->accept();
        });
        manager->OnNewProfile();
        EXPECT_TRUE(driver.Acted());
        manager->accept();
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(Start(std::move(env), {L"/nosplash", catalogPath.wstring()}));
    QBUI::CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(QueryCommandState(*frame, QBUI::CCmdCtrlCatalog::kCmdScanProfiles).enabled);

    frame->OnCmdMsg(QBUI::CCmdCtrlCatalog::kCmdScanProfiles, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(shown);
    // The rows were collected before the new profile was made, so the extra one is not that
    // profile: a file with two stored profiles gives three rows, the first being the default one.
    ASSERT_EQ(rows.size(), before.size() + 1);
    EXPECT_EQ(rows[0], L"Default profile");

    frame->OnCmdMsg(QBUI::CCmdCtrlCatalog::kCmdSave, CN_COMMAND, nullptr, nullptr);
    frame->OnCmdMsg(QBUI::CCmdCtrlCatalog::kCmdClose, CN_COMMAND, nullptr, nullptr);
    // The file is read again only once the program has let go of the catalogue.
    ASSERT_EQ(FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog(), nullptr);
    std::vector<std::wstring> expected = before;
    expected.push_back(L"Made in the program");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ProfileNamesIn(catalogPath.wstring()), expected);
}

} // namespace
