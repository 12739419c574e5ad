// The scan-profile manager on a real catalogue: new profiles from the selected one, the
// default profile kept read-only, deletion, and the editor sheet whose changes reach the
// catalogue only when it is confirmed.

#include "dialogs/scan/pages/CScanProfileSheet.h"
#include "dialogs/scan/pages/CVQPropPageScanProfileCommon.h"
#include "dialogs/scan/profiles/CVQDlgManageScanProfiles.h"

#include "catalog/catalog/CVQCatalog.h"
#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/commands/profiles/CatalogScanProfiles.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/AppStorageFiles.h"
#include "testsupport/catalog/ScopedModuleFactories.h"
#include "testsupport/scan/ProfileTestObjects.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace QBUI;

// Runs the manager dialog on a catalogue file in a temporary directory, so that results can be
// checked in the storage and not just in the dialog. Open hands the dialog Load as its loader, and
// Stored uses the same Load to get a separate set of profiles for comparison. AddStored writes
// profiles past the dialog, and the tests call it before Open so that the rows are there when the
// dialog loads. Editor sheets are modal; WithSheet runs an action inside them and ends them.
// Message boxes are answered with the answer member, and their texts are kept in boxes.
class ScanProfileManager : public proftest::ProfileTest {
protected:
    void SetUp() override
    {
        // Kept as a member because a test closes the catalogue and opens the same file again.
        path = dir.WPath("profiles.vqdb");
        // A failure here skips the test body but not TearDown, which therefore checks the
        // catalogue for null.
        ASSERT_EQ(CVQCatalog::CreateNew(path, catalog), S_OK);
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdWString());
            // The answer is read when the box opens, so a test can switch between no and yes from
            // one command to the next.
            QBUI::ClickTaskDialogButton(box, answer);
        });
    }
    void TearDown() override
    {
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        // The dialog goes first, as its profiles were loaded from the storage of the catalogue
        // that is closed next.
        dialog.reset();
        if (catalog)
            catalog->Close();
    }

    // Builds a new manager on each call and hands it out only after a successful load, so on
    // failure the caller's pointer stays as it was.
    HRESULT Load(std::shared_ptr<VQScan::CProfilesManager>& profiles) const
    {
        std::shared_ptr<CVQStorageI> storage;
        cattest::AppStorage(*catalog); // loaded when it is not yet
        HRESULT hr = OpenCatalogScanProfiles(*catalog, storage);
        if (FAILED(hr))
            return hr;
        auto loaded = std::make_shared<VQScan::CProfilesManager>();
        hr = loaded->Load(storage);
        if (SUCCEEDED(hr))
            profiles = loaded;
        return hr;
    }

    // The profiles as the catalogue holds them now.
    std::shared_ptr<VQScan::CProfilesManager> Stored() const
    {
        std::shared_ptr<VQScan::CProfilesManager> profiles;
        // ASSERT cannot be used in a function that returns a value. After a failed load the
        // failure is recorded and the result is null.
        EXPECT_EQ(Load(profiles), S_OK);
        return profiles;
    }

    // Shows the dialog without exec, so that the test keeps control and can call the handlers
    // itself. One turn of the event loop lets pending work finish before the first check.
    CVQDlgManageScanProfiles& Open()
    {
        dialog = std::make_unique<CVQDlgManageScanProfiles>(
            [this](std::shared_ptr<VQScan::CProfilesManager>& profiles) { return Load(profiles); });
        dialog->show();
        qbtest::PumpEvents();
        return *dialog;
    }

    // Row 0 is the default profile, so the profiles of the catalogue start at row 1.
    std::vector<std::wstring> Rows() const
    {
        std::vector<std::wstring> rows;
        for (int i = 0; i < dialog->GetList()->count(); ++i)
            rows.push_back(dialog->GetList()->item(i)->text().toStdWString());
        return rows;
    }

    QPushButton* Button(int id) const { return qobject_cast<QPushButton*>(QBUI::FindWidgetById(dialog.get(), id)); }

    // The texts the description tip shows.
    QString TipTexts() const
    {
        // Joins the texts of all labels in the tip, so a test can search for a description without
        // knowing which label holds it.
        QString all;
        for (QLabel* label : QBUI::FindWidgetById(dialog.get(), CVQDlgManageScanProfiles::kIdTip)->findChildren<QLabel*>())
            all += label->text() + QLatin1Char('\n');
        return all;
    }

    // Runs a command whose editor sheet the action handles (it ends the sheet).
    bool WithSheet(const std::function<void()>& command, const std::function<void(CScanProfileSheet&)>& action)
    {
        // The command blocks in the sheet's modal loop, so the driver has to be set up before it
        // and the action runs from within. Acted tells whether a modal window came up at all,
        // which the test of the default profile uses to show that none did.
        qbtest::ModalDriver driver([&](QWidget* modal) {
            auto* sheet = qobject_cast<CScanProfileSheet*>(modal);
            ASSERT_NE(sheet, nullptr);
            action(*sheet);
            // A failed assertion in the action returns early with the sheet still open, and
            // without this the command would not come back.
            if (sheet->isVisible())
                sheet->reject(); // an action that failed leaves no sheet behind
        });
        command();
        return driver.Acted();
    }

    static void Accept(CScanProfileSheet& sheet) { sheet.accept(); }

    // Changes the field on the page only; the name reaches the profile once the sheet is accepted,
    // and the cancel test relies on that.
    static void Rename(CScanProfileSheet& sheet, const QString& name)
    {
        sheet.SetActivePage(0);
        auto* edit = qobject_cast<QLineEdit*>(QBUI::FindWidgetById(sheet.GetPage(0), CVQPropPageScanProfileCommon::kIdName));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
    }

    std::shared_ptr<VQScan::CProfile> AddStored(const std::wstring& name)
    {
        auto profiles = Stored();
        auto profile = std::make_shared<VQScan::CProfile>();
        profile->SetName(name);
        // A description derived from the name lets the tests tell which profile a text belongs to.
        profile->SetDescription(L"about " + name);
        // The GUID stays the same through a rename, so the tests use it to find the profile again.
        profile->SetGUID(qbwin::CreateGuid());
        // Written under a stream name of its own: a profile read from a file may carry a name
        // the dialog would not give.
        EXPECT_EQ(profiles->SaveProfile(*profile, L"stored" + std::to_wstring(++storedCount) + L".prf"), S_OK);
        return profile;
    }

    // Members are destroyed in reverse order, so the factories and the directory outlive the
    // catalogue, and the catalogue outlives the dialog.
    ScopedModuleFactories factories;
    ScopedTempDir dir;
    std::wstring path;
    std::shared_ptr<CVQCatalog> catalog;
    std::unique_ptr<CVQDlgManageScanProfiles> dialog;
    std::vector<std::wstring> boxes;
    int answer = QBUI::kIdYes;
    int storedCount = 0;
};

TEST_F(ScanProfileManager, NewProfilesFromTheDefaultOneGetFreeNamesAndAnArchiveList)
{
    CVQDlgManageScanProfiles& manager = Open();
    EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Default profile"});
    // The dialog opens on the default row, for which both buttons have to be disabled.
    EXPECT_FALSE(Button(CVQDlgManageScanProfiles::kIdEdit)->isEnabled());
    EXPECT_FALSE(Button(CVQDlgManageScanProfiles::kIdDelete)->isEnabled());

    for (int i = 0; i < 2; ++i) {
        // The new profile becomes the current row, so without choosing row 0 again the second
        // round would copy the first copy.
        manager.GetList()->setCurrentRow(0);
        ASSERT_TRUE(WithSheet([&] { manager.OnNewProfile(); }, Accept));
    }
    // The second round finds "Copy of Default profile" taken and falls back to the suffix (2).
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Default profile", L"Copy of Default profile",
                                                 L"Copy of Default profile (2)"}));
    EXPECT_EQ(manager.GetList()->currentRow(), 2); // the new one
    EXPECT_TRUE(Button(CVQDlgManageScanProfiles::kIdEdit)->isEnabled());

    auto stored = Stored();
    // Two profiles against three rows: the default one is shown but not counted among those of the
    // catalogue.
    ASSERT_EQ(stored->GetProfileCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        std::shared_ptr<VQScan::CProfile> profile;
        ASSERT_EQ(stored->GetProfileAt(i, profile), S_OK);
        EXPECT_TRUE(profile->HasSpace(L"ISPDSpace7Z"));
        EXPECT_EQ(profile->GetDescription(), L"");
    }
    qbtest::SaveScreenshot(&manager, "scan_profile_manager");
}

TEST_F(ScanProfileManager, NewNamesDropAngleBracketsAndARepeatedPrefix)
{
    // Pairs each stored name with the name its copy must get. Angle brackets can occur in a source
    // because AddStored writes the name as given.
    struct Case {
        const wchar_t* source;
        const wchar_t* made;
    } cases[] = {
        {L"<Discs>", L"Copy of Discs"},
        {L"copy of Tapes", L"Copy of Tapes (2)"}, // no second prefix; the source has the name, in other case
        {L"Music", L"Copy of Music"},
    };
    for (const Case& c : cases)
        AddStored(c.source);
    CVQDlgManageScanProfiles& manager = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Read again in each round, because the profiles made before may have moved the rows.
        const auto rows = Rows();
        const auto at = std::find(rows.begin(), rows.end(), std::wstring(c.source));
        ASSERT_NE(at, rows.end());
        manager.GetList()->setCurrentRow(static_cast<int>(at - rows.begin()));
        ASSERT_TRUE(WithSheet([&] { manager.OnNewProfile(); }, Accept));
        EXPECT_EQ(manager.GetList()->currentItem()->text().toStdWString(), c.made);
    }
}

TEST_F(ScanProfileManager, TheDefaultProfileIsNeitherEditedNorDeleted)
{
    AddStored(L"Mine");
    CVQDlgManageScanProfiles& manager = Open();
    manager.GetList()->setCurrentRow(0);
    // Calls the handlers past the disabled buttons, so they have to refuse the default profile
    // themselves: no sheet comes up and no question is asked.
    EXPECT_FALSE(WithSheet([&] { manager.OnEditProfile(); }, Accept));
    manager.OnDeleteProfile();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Stored()->GetProfileCount(), 1u);
}

TEST_F(ScanProfileManager, DeletingAsksAndSelectsTheRowBeforeTheDeletedLastOne)
{
    AddStored(L"a");
    AddStored(L"b");
    CVQDlgManageScanProfiles& manager = Open();
    // Row 2 is b, the last one. Once it is deleted no row moves up into its place, so the
    // selection has to fall back to row 1.
    manager.GetList()->setCurrentRow(2);
    // Answering no must leave both profiles in the catalogue.
    answer = QBUI::kIdNo;
    manager.OnDeleteProfile();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Delete the selected scan profile? This cannot be undone.");
    EXPECT_EQ(Stored()->GetProfileCount(), 2u);

    answer = QBUI::kIdYes;
    manager.OnDeleteProfile();
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Default profile", L"a"}));
    EXPECT_EQ(manager.GetList()->currentRow(), 1);
    EXPECT_EQ(Stored()->GetProfileCount(), 1u);
}

TEST_F(ScanProfileManager, AnAcceptedEditIsInTheCatalogueAfterSaveCloseAndOpen)
{
    const auto mine = AddStored(L"Mine");
    CVQDlgManageScanProfiles& manager = Open();
    manager.GetList()->setCurrentRow(1);
    ASSERT_TRUE(WithSheet([&] { manager.OnEditProfile(); },
                          [](CScanProfileSheet& sheet) {
                              Rename(sheet, QStringLiteral("Renamed"));
                              sheet.accept();
                          }));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Default profile", L"Renamed"}));
    EXPECT_EQ(manager.GetList()->currentRow(), 1);
    dialog.reset();

    // Accepting the sheet changes the open catalogue, and Save brings the change to the file.
    // Dropping the object and opening the path again means that the checks read the file and
    // nothing left in memory.
    ASSERT_EQ(catalog->Save(), S_OK);
    ASSERT_EQ(catalog->Close(), S_OK);
    catalog.reset();
    ASSERT_EQ(CVQCatalog::Open(path, catalog), S_OK);
    auto stored = Stored();
    std::shared_ptr<VQScan::CProfile> profile;
    // Looked up by GUID, since the name is what changed.
    ASSERT_EQ(stored->GetProfile(mine->GetGUID(), profile), S_OK);
    EXPECT_EQ(profile->GetName(), L"Renamed");
    EXPECT_EQ(profile->GetDescription(), L"about Mine");
}

// The tip shows the selected profile's description once the dialog has turned its event loop:
// the last one when several rows were chosen before it did, and the one the list shows after
// an edit or a deletion refilled it.
TEST_F(ScanProfileManager, TheTipShowsTheDescriptionOfTheLastSelectedProfile)
{
    AddStored(L"a");
    AddStored(L"b");
    CVQDlgManageScanProfiles& manager = Open();
    std::wstring none;
    // This is the text the tip shows for a profile without a description, such as the default one.
    ASSERT_TRUE(LoadResString(10038, none));
    // Sets the rows one after another without turning the event loop in between, so the tip has to
    // end up with the last of them.
    const auto choose = [&](std::initializer_list<int> rows) {
        for (int row : rows)
            manager.GetList()->setCurrentRow(row);
    };
    struct SStep {
        const char* name;
        std::function<void()> act;
        std::wstring shown;
    };
    // Row 1 is a and row 2 is b. The steps share one dialog and depend on their order: the edit
    // hits b because the step before it ends on row 2, and the deletion removes b because the rows
    // chosen before it are 1 and then 2.
    const SStep steps[] = {
        {"opened on the default row", [] {}, none},
        {"several rows chosen in a row", [&] { choose({1, 2, 0, 2}); }, L"about b"},
        {"the description edited",
         [&] {
             ASSERT_TRUE(WithSheet([&] { manager.OnEditProfile(); },
                                   [](CScanProfileSheet& sheet) {
                                       auto* edit = qobject_cast<QPlainTextEdit*>(QBUI::FindWidgetById(
                                           sheet.GetPage(0), CVQPropPageScanProfileCommon::kIdDescription));
                                       ASSERT_NE(edit, nullptr);
                                       edit->setPlainText(QStringLiteral("Tapes only"));
                                       sheet.accept();
                                   }));
         },
         L"Tapes only"},
        {"another row chosen and back again", [&] { choose({1, 2}); }, L"Tapes only"},
        {"the last row deleted", [&] { manager.OnDeleteProfile(); }, L"about a"},
        {"the default row chosen", [&] { choose({0}); }, none},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        qbtest::PumpEvents();
        const QString shown = TipTexts();
        // Looks for all four texts after each step: the expected one has to be there and the
        // others gone, including the one shown before.
        for (const std::wstring& text : {none, std::wstring(L"about a"), std::wstring(L"about b"), std::wstring(L"Tapes only")})
            EXPECT_EQ(shown.contains(QString::fromStdWString(text)), text == step.shown) << shown.toStdString();
    }
    qbtest::SaveScreenshot(&manager, "scan_profile_manager_tip");
}

// Whatever happened to the profile in a sheet that was then cancelled (a renamed page, lists
// taken over from another profile) stays out of the profile, the profiles and the storage,
// also after a later accepted edit of another profile writes what is modified.
TEST_F(ScanProfileManager, ACancelledSheetChangesNothing)
{
    const auto mine = AddStored(L"Mine");
    AddStored(L"Other");
    CVQDlgManageScanProfiles& manager = Open();
    manager.GetList()->setCurrentRow(1);
    std::shared_ptr<VQScan::CProfile> shown;
    // Keeps the profile object behind the selected row and its generation, so that a change
    // written straight into it would be noticed after the sheet is cancelled.
    ASSERT_TRUE(manager.GetPicker().GetSelectedProfile(shown));
    const std::uint64_t generation = shown->GetGeneration();

    ASSERT_TRUE(WithSheet([&] { manager.OnEditProfile(); },
                          [&](CScanProfileSheet& sheet) {
                              Rename(sheet, QStringLiteral("Cancelled"));
                              auto* page = static_cast<CVQPropPageScanProfileBase*>(sheet.GetPage(0));
                              // The sheet's pages work on a profile of their own, which is
                              // overwritten here; the object held in shown must not follow.
                              page->GetProfile()->CopyFrom(*manager.GetProfiles()->GetDefaultProfile());
                              page->GetContext()->ReloadPagesExcept(page);
                              sheet.reject();
                          }));
    EXPECT_EQ(shown->GetName(), L"Mine");
    EXPECT_EQ(shown->GetGeneration(), generation);
    EXPECT_FALSE(shown->IsModified());

    manager.GetList()->setCurrentRow(2);
    ASSERT_TRUE(WithSheet([&] { manager.OnEditProfile(); },
                          [](CScanProfileSheet& sheet) {
                              Rename(sheet, QStringLiteral("Other2"));
                              sheet.accept();
                          }));
    auto stored = Stored();
    std::shared_ptr<VQScan::CProfile> profile;
    ASSERT_EQ(stored->GetProfile(mine->GetGUID(), profile), S_OK);
    EXPECT_EQ(profile->GetName(), L"Mine");
    // Mine was stored without entries, so any found here would have come from the copy made in the
    // cancelled sheet.
    EXPECT_EQ(profile->GetDefaultBlock().entries.size(), 0u);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Default profile", L"Mine", L"Other2"}));

    // A new profile whose sheet is cancelled is not added.
    manager.GetList()->setCurrentRow(1);
    // The sheet did come up, so WithSheet reports true although nothing was accepted. Two stored
    // profiles and three rows, the default included, show that none was added.
    ASSERT_TRUE(WithSheet([&] { manager.OnNewProfile(); }, [](CScanProfileSheet& sheet) { sheet.reject(); }));
    EXPECT_EQ(Stored()->GetProfileCount(), 2u);
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(ScanProfileManager, ProfilesThatCannotBeLoadedEndTheDialogWithAWarning)
{
    // S_FALSE passes the SUCCEEDED macro, so the dialog has to tell it from S_OK and give it a
    // warning different from that of a real failure.
    struct Case {
        HRESULT result;
        const wchar_t* text;
    } cases[] = {{S_FALSE, L"This catalog cannot hold scan profiles."},
                 {E_FAIL, L"The scan profiles of this catalog could not be read."}};
    for (const Case& c : cases) {
        // Emptied for each case, so that the comparison below covers exactly one warning.
        boxes.clear();
        CVQDlgManageScanProfiles manager([&](std::shared_ptr<VQScan::CProfilesManager>&) { return c.result; });
        // No driver ends this dialog: exec has to return by itself after the warning, or the test
        // would hang.
        EXPECT_EQ(manager.exec(), QDialog::Rejected);
        EXPECT_EQ(boxes, std::vector<std::wstring>{c.text});
    }
}

} // namespace
