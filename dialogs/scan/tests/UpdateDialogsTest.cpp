// The update-file and update-folder dialogs over a real scan: a disc catalogued from one
// mount point is now in another drive (the same volume under another mount point), and a
// third drive holds another disc. The dialogs propose the disc's drive, move the selected
// items onto it, add new folders below their deepest catalogued ancestor, and ask before an
// update from another medium.

#include "dialogs/scan/update/CPropDescCheckCombo.h"
#include "dialogs/scan/update/CVQDlgUpdateFile.h"
#include "dialogs/scan/update/CVQDlgUpdateFolder.h"

#include "app/shell/scan/CVQUICmdUpdateFileImpl.h"
#include "app/shell/scan/CVQUICmdUpdateFolderImpl.h"
#include "catalog/module/CatalogGuids.h"
#include "model/helpers/ISNameHelpers.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/commands/profiles/CatalogScanProfiles.h"
#include "services/settings/CVQAppSettings.h"
#include "testsupport/catalog/AppStorageFiles.h"
#include "testsupport/core/CDriveListFake.h"
#include "testsupport/scan/ScannerFixture.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/combos/CComboBoxDrivesList.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QToolButton>

#include <filesystem>
#include <tuple>

namespace {

using QBUI::CVQDlgUpdateBase;
using QBUI::CVQDlgUpdateFile;
using QBUI::CVQDlgUpdateFolder;
using QBUI::SUpdateDlgEntry;

// A target as path, item id and parent id, for comparing lists.
using UpdTarget = std::tuple<std::wstring, std::uint64_t, std::uint64_t>;

// Reduces the entries to tuples, which compare by value. The order is kept, so a comparison also
// checks the order of the targets.
std::vector<UpdTarget> UpdTargets(const std::vector<SUpdateDlgEntry>& entries)
{
    std::vector<UpdTarget> rows;
    for (const SUpdateDlgEntry& e : entries)
        rows.emplace_back(e.path, e.itemId, e.parentId);
    return rows;
}

// Fixture that catalogues a disc in one folder and then moves it. The volume double says which
// medium is in which folder, and the drive list says what the combo offers. Both have to be
// changed for a drive to count as present with its disc.
class UpdateDialogs : public CScannerFixture {
protected:
    // Given to the disc at its old and at its new mount point. The disc in drive C has another
    // serial and label, so it can be told apart from the catalogued one.
    static constexpr DWORD kSerial = 0x1234ABCD;
    static constexpr DWORD kCdKind = 0x10001;

    void SetUp() override
    {
        // Comes first, because the volumes, the catalogue and the drive folder used below belong
        // to the base fixture.
        CScannerFixture::SetUp();
        // The disc as it was catalogued: an optical drive at the fixture's folder.
        volumes.SetDrive({drive.WPath(), L"DISC", kSerial, kCdKind, CVolumeServiceTestDouble::kDriveCdrom});
        // Each file's content is its own path. The folders between are made on the way, which
        // gives Docs, Docs/Sub and Music for the tests to select.
        for (const char* file : {"top.txt", "Docs/a.txt", "Docs/Sub/b.txt", "Music/c.txt"})
            drive.Write(file, file);
        std::uint64_t entryId = 0;
        ASSERT_EQ(Scan({drive.WPath()}, entryId), S_OK);
        entry = Item(entryId);
        ASSERT_NE(entry, nullptr);
        docs = Child(entry, L"Docs");
        music = Child(entry, L"Music");
        sub = Walk(entry, {L"Docs", L"Sub"});
        fileA = Walk(entry, {L"Docs", L"a.txt"});
        // The tests use these items without checking them. A fatal failure in SetUp keeps the test
        // body from running on null pointers.
        ASSERT_TRUE(docs && music && sub && fileA);

        // Now the disc is in drive B, and drive C holds another disc.
        std::filesystem::copy(drive.Path(), moved.Path(), std::filesystem::copy_options::recursive);
        // The old mount point goes away, so the disc's serial is found in drive B only and the
        // dialog cannot match the folder it was scanned from.
        volumes.RemoveDrive(drive.WPath());
        volumes.SetDrive({other.WPath(), L"OTHER", 0x0BADF00D, kCdKind, CVolumeServiceTestDouble::kDriveCdrom});
        volumes.SetDrive({moved.WPath(), L"DISC", kSerial, kCdKind, CVolumeServiceTestDouble::kDriveCdrom});
        // The roots end with a slash while the volume double takes the folders without one.
        // Expected paths are therefore written as root plus relative path, such as rootB +
        // L"Docs".
        rootB = moved.WPath() + L"/";
        rootC = other.WPath() + L"/";
        // The other disc's drive is listed first on purpose. A dialog that simply took the first
        // optical drive would propose rootC and fail.
        drives.drives = {{rootC, DRIVE_CDROM}, {rootB, DRIVE_CDROM}};

        settings = std::make_shared<CVQAppSettings>();
        // Notes each box's text and default button and then presses the button named by the answer
        // member. That member is read when the box appears, so a test may change it at any time
        // before.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdWString());
            defaults.push_back(QBUI::TaskDialogButtonId(box.defaultButton()));
            QBUI::ClickTaskDialogButton(box, answer);
        });
    }
    void TearDown() override
    {
        // The hook points at this fixture and is removed first. The dialog goes next, while the
        // drive list and the catalogue it was given still exist, and the base fixture is torn down
        // last.
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        dialog.reset();
        CScannerFixture::TearDown();
    }

    // The services the dialog gets instead of the application's. The callbacks hold this fixture
    // and the drive list goes in as a plain pointer, so the dialog must not outlive the fixture.
    QBUI::SUpdateDialogEnv Env()
    {
        QBUI::SUpdateDialogEnv env;
        env.settings = settings;
        // Only counts the calls. The values themselves are checked in the shared settings object,
        // which the dialog changes directly.
        env.saveSettings = [this](const CVQAppSettings&) {
            ++saves;
            return S_OK;
        };
        // Opens the scan profiles in the test catalogue's own storage. The manager is handed out
        // only if both opening and loading succeeded; on failure the caller's pointer is left as
        // it was and the error code is returned.
        env.loadProfiles = [this](std::shared_ptr<VQScan::CProfilesManager>& loaded) {
            std::shared_ptr<CVQStorageI> storage;
            cattest::AppStorage(*catalog);
            HRESULT hr = OpenCatalogScanProfiles(*catalog, storage);
            auto manager = std::make_shared<VQScan::CProfilesManager>();
            if (SUCCEEDED(hr))
                hr = manager->Load(storage);
            if (SUCCEEDED(hr))
                loaded = manager;
            return hr;
        };
        env.drives = &drives;
        // Copied at this moment, so a test that wants its own picker has to set the member before
        // it calls Open.
        env.pickFolders = pickFolders;
        return env;
    }

    // Builds a dialog for the selected items and shows it without exec(), so the test itself goes
    // on and drives the controls. The returned reference is good until the next Open or TearDown.
    template <class Dialog>
    Dialog& Open(std::initializer_list<CVQISPtr> selected)
    {
        CVQISCol items;
        for (const CVQISPtr& item : selected)
            items.Add(item);
        auto made = std::make_unique<Dialog>(Env(), items, catalog->GetISModule());
        Dialog& result = *made;
        // Replaces the dialog of an earlier Open and destroys it. The new one was constructed
        // before that, from the same settings object, so it starts with what the earlier dialog
        // stored there.
        dialog = std::move(made);
        dialog->show();
        qbtest::PumpEvents();
        return result;
    }

    // Searches the dialog opened last. The result is null if the id is missing or belongs to a
    // widget of another type.
    template <typename T>
    T* Control(int id) const
    {
        return qobject_cast<T*>(QBUI::FindWidgetById(dialog.get(), id));
    }
    // Tells whether OK closed the dialog as accepted. Boxes that OK brings up are answered by the
    // hook, so a question answered with Cancel shows up here as false.
    bool ClickOk()
    {
        Control<QAbstractButton>(kIdOk)->click();
        qbtest::PumpEvents();
        return dialog->result() == QDialog::Accepted;
    }
    void ChooseDrive(const std::wstring& root) const
    {
        auto* combo = dynamic_cast<RKUIMFC::CComboBoxDrivesList*>(QBUI::FindWidgetById(dialog.get(),
                                                                                      CVQDlgUpdateBase::kIdDrives));
        ASSERT_TRUE(combo->SelectDrive(root));
        // QComboBox emits activated only for a choice made by the user, not for one made in code.
        // It is sent by hand so that the dialog reacts as it would to a click.
        emit combo->activated(combo->currentIndex());
    }
    // The tip is made of several labels. Their texts are joined, so a test need not know which of
    // them holds the sentence it looks for.
    std::wstring TipText() const
    {
        QString all;
        for (QLabel* label : Control<QWidget>(CVQDlgUpdateBase::kIdDriveTip)->findChildren<QLabel*>())
            all += label->text() + QLatin1Char('\n');
        return all.toStdWString();
    }
    static bool Contains(const std::wstring& text, UINT id)
    {
        // The throwing loader matters here: with a missing resource taken as an empty string, find
        // would match at position 0 and the check would pass for no reason.
        return text.find(LoadResStringOrThrow(id)) != std::wstring::npos;
    }

    // The folder that plays drive B, to which the catalogued disc is moved. The member below it is
    // drive C with the other disc.
    ScopedTempDir moved;
    ScopedTempDir other;
    std::wstring rootB, rootC;
    CDriveListFake drives;
    CVQISPtr entry, docs, music, sub, fileA;
    std::shared_ptr<CVQAppSettings> settings;
    std::unique_ptr<CVQDlgUpdateBase> dialog;
    std::vector<std::wstring> boxes;
    std::vector<int> defaults;
    // The button the hook presses in each box. OK by default, so questions are accepted unless a
    // test says otherwise.
    int answer = QBUI::kIdOk;
    int saves = 0;
    // Empty unless a test sets it. The vector goes both ways: it brings the folders shown at the
    // time and takes back the chosen ones.
    std::function<bool(QWidget*, const std::wstring&, std::vector<std::wstring>&)> pickFolders;
};

TEST_F(UpdateDialogs, TheDiscEntryAloneUpdatesTheWholeDiscFromItsDrive)
{
    auto& update = Open<CVQDlgUpdateFolder>({entry});
    // The disc's drive is proposed though another optical drive comes first.
    EXPECT_EQ(update.GetScanPath(), rootB);
    EXPECT_TRUE(update.IsMediumMatching());
    // Text 614 is the tip for a drive that holds the catalogued disc; 615 is the one for another
    // medium.
    EXPECT_TRUE(Contains(TipText(), 614));
    EXPECT_EQ(update.GetRestriction(), 0);
    EXPECT_TRUE(Control<QRadioButton>(CVQDlgUpdateFolder::kIdRestrictFirst)->isChecked());
    qbtest::SaveScreenshot(dialog.get(), "update_folder_entry");

    ASSERT_TRUE(ClickOk());
    // With the right disc in the drive there is no question to ask, so OK goes straight through.
    EXPECT_TRUE(boxes.empty());
    // A target with an item id and parent 0 updates that item. For the disc's entry the path is
    // the root of the drive.
    EXPECT_EQ(UpdTargets(update.GetEntries()), (std::vector<UpdTarget>{{rootB, entry->GetID(), 0}}));
    EXPECT_EQ(update.GetUpdatePaths(), std::vector<std::wstring>{rootB});
    EXPECT_EQ(update.GetParentISID(), entry->GetID());
    ASSERT_NE(update.GetProfile(), nullptr);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(settings->m_nUpdateRestriction, 0);
    // OK also stores the chosen restriction and drive, and does so with a single save.
    EXPECT_EQ(settings->m_strLastScanPath, rootB);
}

TEST_F(UpdateDialogs, TwoFoldersAreMovedOntoTheChosenDrive)
{
    auto& update = Open<CVQDlgUpdateFolder>({docs, music});
    // With folders selected instead of the entry, the dialog starts on restriction 1, the listed
    // folders.
    EXPECT_EQ(update.GetRestriction(), 1);
    const std::vector<std::wstring> folders{rootB + L"Docs", rootB + L"Music"};
    EXPECT_EQ(update.GetFolders(), folders);
    auto* list = dialog->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().toStdWString(), folders[0]);
    qbtest::SaveScreenshot(dialog.get(), "update_folder_two_folders");

    ASSERT_TRUE(ClickOk());
    // The items were catalogued under the old mount point, but the targets lie below rootB. The
    // path changes with the drive while the ids stay those of the catalogued folders.
    EXPECT_EQ(UpdTargets(update.GetEntries()), (std::vector<UpdTarget>{{folders[0], docs->GetID(), 0},
                                                                 {folders[1], music->GetID(), 0}}));
    EXPECT_EQ(update.GetUpdatePaths(), folders);
    // The disc's entry is the parent even though only folders below it are updated.
    EXPECT_EQ(update.GetParentISID(), entry->GetID());
    EXPECT_EQ(settings->m_nUpdateRestriction, 1);
}

TEST_F(UpdateDialogs, ThePickerStartsWithTheFoldersAndItsChoiceReplacesThem)
{
    std::wstring pickedRoot;
    std::vector<std::wstring> given;
    // Has to be set before Open, which copies it into the environment. It records what the dialog
    // passes in, replaces the list with one folder and returns true to have the choice taken.
    pickFolders = [&](QWidget*, const std::wstring& root, std::vector<std::wstring>& folders) {
        pickedRoot = root;
        given = folders;
        folders = {rootB + L"Docs/Sub"};
        return true;
    };
    auto& update = Open<CVQDlgUpdateFolder>({docs, music});
    auto* pick = Control<QAbstractButton>(CVQDlgUpdateFolder::kIdPickFolders);
    ASSERT_TRUE(pick->isEnabled());
    pick->click();
    EXPECT_EQ(pickedRoot, rootB);
    EXPECT_EQ(given, (std::vector<std::wstring>{rootB + L"Docs", rootB + L"Music"}));
    EXPECT_EQ(update.GetFolders(), std::vector<std::wstring>{rootB + L"Docs/Sub"});
    // Only folders are picked: not for the whole disc entry.
    Control<QRadioButton>(CVQDlgUpdateFolder::kIdRestrictFirst)->click();
    EXPECT_FALSE(pick->isEnabled());
    // Back to the folder restriction. The picked folder has survived the switch, as the target
    // after OK shows.
    Control<QRadioButton>(CVQDlgUpdateFolder::kIdRestrictFirst + 1)->click();
    ASSERT_TRUE(ClickOk());
    EXPECT_EQ(UpdTargets(update.GetEntries()), (std::vector<UpdTarget>{{rootB + L"Docs/Sub", sub->GetID(), 0}}));

    // A medium arriving lists its drive; the disc's drive stays chosen.
    drives.drives.push_back({moved.WPath("Docs") + L"/", DRIVE_CDROM});
    // Called by hand in place of a device notification. The combo then lists three drives: C, B
    // and the one just added.
    update.OnDrivesChanged();
    EXPECT_EQ(Control<QComboBox>(CVQDlgUpdateBase::kIdDrives)->count(), 3);
    EXPECT_EQ(update.GetScanPath(), rootB);
    EXPECT_TRUE(update.IsMediumMatching());
}

// BuildFolderTargets is static and gets the entry, the restriction, the folders and the drive's
// root, so the rows need no dialog.
TEST_F(UpdateDialogs, ANewFolderGetsIdZeroAndItsDeepestCataloguedAncestor)
{
    struct Case {
        const char* name;
        int restriction;
        std::vector<std::wstring> folders;
        std::vector<UpdTarget> expected;
    };
    // In a target either the item id or the parent id is set. For Docs/Sub/New/Deeper neither
    // Deeper nor New is catalogued but Docs/Sub is, so the result is id 0 with sub as the parent.
    // An empty folder list and the drive's root both end up as the whole disc with the entry's id.
    const Case cases[] = {
        {"catalogued folders", 1, {rootB + L"Docs/Sub", rootB + L"Music"},
         {{rootB + L"Docs/Sub", sub->GetID(), 0}, {rootB + L"Music", music->GetID(), 0}}},
        {"new below a catalogued folder", 1, {rootB + L"Docs/Sub/New/Deeper"},
         {{rootB + L"Docs/Sub/New/Deeper", 0, sub->GetID()}}},
        {"new right below the entry", 1, {rootB + L"New"}, {{rootB + L"New", 0, entry->GetID()}}},
        {"restriction 0 ignores the folders", 0, {rootB + L"Docs"}, {{rootB, entry->GetID(), 0}}},
        {"no folder: the whole disc", 1, {}, {{rootB, entry->GetID(), 0}}},
        {"the drive root: the whole disc", 1, {rootB}, {{rootB, entry->GetID(), 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdTargets(CVQDlgUpdateFolder::BuildFolderTargets(entry, c.restriction, c.folders, rootB)), c.expected);
    }
}

TEST_F(UpdateDialogs, AnotherMediumAsksWithCancelAsTheDefault)
{
    // Both answers go through the same steps, so the only difference in outcome comes from the
    // button pressed.
    for (const int reply : {QBUI::kIdCancel, QBUI::kIdOk}) {
        SCOPED_TRACE(reply);
        // The fixture lives through both rounds. Without clearing, the second round would count
        // the first one's box as well.
        boxes.clear();
        defaults.clear();
        answer = reply;
        auto& update = Open<CVQDlgUpdateFolder>({docs});
        // The dialog opens on the disc's own drive. Moving to drive C is what makes the medium
        // differ and OK ask.
        ChooseDrive(rootC);
        EXPECT_FALSE(update.IsMediumMatching());
        EXPECT_TRUE(Contains(TipText(), 615));
        // The folders were those of the disc's drive.
        EXPECT_TRUE(update.GetFolders().empty());
        if (reply == QBUI::kIdCancel)
            qbtest::SaveScreenshot(dialog.get(), "update_folder_other_medium");
        // Cancel keeps the dialog open and unaccepted; OK lets the update go on from the other
        // medium.
        EXPECT_EQ(ClickOk(), reply == QBUI::kIdOk);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(Contains(boxes[0], CVQDlgUpdateBase::kIdsOtherMedium));
        EXPECT_EQ(defaults[0], QBUI::kIdCancel);
        // The question comes before the settings are stored, so a refused one saves nothing.
        EXPECT_EQ(saves, reply == QBUI::kIdOk ? 1 : 0);
        saves = 0;
    }
}

TEST_F(UpdateDialogs, AFileWithoutAPathIsSkippedAndNamedTheOthersAreUpdated)
{
    CVQISPtr root = Item(rootId); // the catalogue's discs folder: no path on any medium
    auto& update = Open<CVQDlgUpdateFile>({fileA, root});
    EXPECT_EQ(update.GetScanPath(), rootB);
    qbtest::SaveScreenshot(dialog.get(), "update_file");
    ASSERT_TRUE(ClickOk());
    ASSERT_EQ(boxes.size(), 1u);
    // An empty name would be found in whatever text the box has, so the next check is worth
    // something only if the name is not empty.
    ASSERT_FALSE(GetISDisplayName(root).empty());
    EXPECT_NE(boxes[0].find(GetISDisplayName(root)), std::wstring::npos);
    // The skipped item does not stop the others: the file that has a path is still updated, as
    // Docs/a.txt on the disc's new drive.
    EXPECT_EQ(UpdTargets(update.GetEntries()), (std::vector<UpdTarget>{{rootB + L"Docs/a.txt", fileA->GetID(), 0}}));

    // With no file left there is nothing to update.
    std::vector<std::wstring> skipped;
    CVQISCol only;
    only.Add(root);
    // The static function gives no targets and puts the item's display name into the skipped list,
    // the same name the box shows above.
    EXPECT_TRUE(CVQDlgUpdateFile::BuildFileTargets(only, rootB, skipped).empty());
    EXPECT_EQ(skipped, std::vector<std::wstring>{GetISDisplayName(root)});
}

TEST_F(UpdateDialogs, TheModeChoiceBecomesTheScannersOptions)
{
    struct Case {
        bool file;
        int setting; // "UpdateModeFile" / "UpdateModeFolder"
        int radio;   // checked at the start
        LONG options;
    };
    // The file dialog knows modes 0 and 1, the folder dialog 0 to 2. A setting outside that range
    // falls back to mode 0. So setting 2 is mode 0 with options 2 for a file, but mode 2 with
    // options 7 for a folder.
    const Case cases[] = {
        {true, 0, 0, 2},  {true, 1, 1, 7},  {true, 2, 0, 2},  {true, -1, 0, 2},
        {false, 0, 0, 1}, {false, 1, 1, 3}, {false, 2, 2, 7}, {false, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file ? "file " : "folder ") + std::to_string(c.setting));
        // Both settings get the value, though each dialog uses only its own. The settings object
        // is kept over the rows, so it is set anew each time.
        settings->m_nUpdateModeFile = settings->m_nUpdateModeFolder = c.setting;
        // The radio buttons have consecutive ids, so the first id plus the mode is the button of
        // that mode.
        const int first = c.file ? CVQDlgUpdateFile::kIdModeFirst : CVQDlgUpdateFolder::kIdModeFirst;
        if (c.file)
            Open<CVQDlgUpdateFile>({fileA});
        else
            Open<CVQDlgUpdateFolder>({docs});
        EXPECT_TRUE(Control<QRadioButton>(first + c.radio)->isChecked());
        ASSERT_TRUE(ClickOk());
        const int mode = dialog->GetUpdateMode();
        EXPECT_EQ(mode, c.radio);
        EXPECT_EQ(c.file ? QBUI::CVQUICmdUpdateFileImpl::OptionsOfMode(mode)
                         : QBUI::CVQUICmdUpdateFolderImpl::OptionsOfMode(mode),
                  c.options);
        // OK stores the mode in effect, not the value read. A file setting of -1 is therefore
        // written back as 0.
        EXPECT_EQ(c.file ? settings->m_nUpdateModeFile : settings->m_nUpdateModeFolder, c.radio);
    }
}

TEST_F(UpdateDialogs, TheKeptDataComeFromTheSettingsAndGoToTheCommand)
{
    // The stored form is a comma-separated list: "attr:" with an attribute's name, "cleaner:" with
    // a module's GUID in braces. Here it names one of each kind.
    settings->m_strUpdateCleanerExclusions = L"attr:SDADesc,cleaner:{FDFC2E11-3D8E-4357-B13E-8414E60F7315}";
    auto& update = Open<CVQDlgUpdateFile>({fileA});
    auto* combo = dynamic_cast<QBUI::CPropDescCheckCombo*>(QBUI::FindWidgetById(dialog.get(), CVQDlgUpdateBase::kIdExclusions));
    ASSERT_NE(combo, nullptr);
    // The rows hold the three attributes first and then the three modules, in the order of the
    // full lists below. SDADesc is therefore row 1, and the preview module is row 4.
    EXPECT_TRUE(combo->GetCheck(1));
    EXPECT_TRUE(combo->GetCheck(4));
    ASSERT_TRUE(ClickOk());
    EXPECT_EQ(update.GetKeptAttributes(), std::vector<std::wstring>{L"SDADesc"});
    EXPECT_EQ(update.GetExcludedModules(), std::vector<GUID>{GUID_CM_ISPreview});

    // The check-all button marks every row, and again none.
    auto& again = Open<CVQDlgUpdateFolder>({docs});
    auto* all = Control<QToolButton>(CVQDlgUpdateBase::kIdCheckAll);
    ASSERT_NE(all, nullptr);
    EXPECT_FALSE(all->icon().isNull());
    // This dialog starts with the two rows the first one stored. A click on a partly checked list
    // therefore has to check the remaining rows rather than flip each one.
    all->click();
    ASSERT_TRUE(ClickOk());
    EXPECT_EQ(again.GetKeptAttributes(), (std::vector<std::wstring>{L"SDAAls", L"SDADesc", L"SDACtg"}));
    EXPECT_EQ(again.GetExcludedModules(), (std::vector<GUID>{GUID_CM_ISNotes, GUID_CM_ISPreview, GUID_CM_ISFTIndex}));
    // The text is written in row order, attributes before modules, whatever order the rows were
    // checked in.
    EXPECT_EQ(settings->m_strUpdateCleanerExclusions,
              L"attr:SDAAls,attr:SDADesc,attr:SDACtg,cleaner:{B2B7AFFE-862D-497D-A40A-C3AF6F445AA4},"
              L"cleaner:{FDFC2E11-3D8E-4357-B13E-8414E60F7315},cleaner:{FED0E3FE-F555-4CFA-85DB-1E7444F902E4}");
}

} // namespace
