// The scan dialog on a new catalogue and a fake drive list whose roots are temporary
// folders: the proposed drive, the profile kept from the settings, the entry name that
// follows the drive until one is typed, the whole-drive confirmation, and what OK stores.

#include "dialogs/scan/scan/CVQDlgScan.h"

#include "dialogs/scan/folders/CVQDlgSelectFSFolders.h"
#include "dialogs/scan/progress/VQScanLog.h"

#include "catalog/catalog/CVQCatalog.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/win/StrConv.h"
#include "services/commands/profiles/CatalogScanProfiles.h"
#include "services/settings/CVQAppSettings.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/AppStorageFiles.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/core/CDriveListFake.h"
#include "testsupport/model/CISTreeTestBuilder.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"
#include "testsupport/scan/ProfileTestObjects.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/combos/CComboBoxDrivesList.h"
#include "uifw/widgets/drives/CMountTableWatcher.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

using QBUI::CVQDlgScan;

// The sounds tried, in order.
class CScanDialogSounds : public QBUI::CScanSoundPlayerI {
public:
    // Holds repeated paths too, so a test can check both the order and the number of attempts.
    std::vector<std::wstring> played;
    bool Play(const std::wstring& path) override
    {
        played.push_back(path);
        // Reports success although nothing is heard, so no sound device or valid sound file is
        // needed.
        return true;
    }
};

// Holds everything the dialog is given: a catalogue, a fake drive list, settings, a mount table
// file and callbacks that record what they receive. Open builds a dialog on these and may be
// called again within a test; settings and recordings carry over while the dialog is new. Message
// boxes are answered by a hook with the button in answer, so a test sets that before the click
// which raises the question. The counters and lists are cleared by the tests that need a fresh
// count.
class ScanDialog : public proftest::ProfileTest {
protected:
    void SetUp() override
    {
        items.Create();
        catalog = items.Catalog();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // catalogue without checking it.
        ASSERT_NE(catalog, nullptr);
        archive = items.MakeFolder(items.Root(), L"Archive");
        // The current item lies inside the folder, so the tests can tell the folder that receives
        // the new entry from the item selected.
        current = items.MakeChild(archive, L"notes.txt");
        // A drive root is spelled with a closing slash throughout; the fake list and the expected
        // scan paths use this same form.
        discA = dir.WPath("discA") + L"/";
        discB = dir.WPath("discB") + L"/";
        std::filesystem::create_directories(dir.Path() / "discA" / "Photos");
        std::filesystem::create_directories(dir.Path() / "discB");
        // One fixed and one optical drive: the optical one is proposed when no last path is
        // stored, and the fixed one is needed for the whole-drive question.
        drives.drives = {{discA, DRIVE_FIXED}, {discB, DRIVE_CDROM}};
        mountTable = (dir.Path() / "mountinfo").string();
        // A mount table in the Linux mountinfo format, kept in a temporary file so that a test can
        // make a medium appear by adding a line.
        std::ofstream(mountTable) << "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n";
        settings = std::make_shared<CVQAppSettings>();
        // The answer is read when the box appears, not when the hook is set, so a test can change
        // it between two questions. Each box leaves its text in boxes, which also serves as the
        // count of questions asked.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdWString());
            QBUI::ClickTaskDialogButton(box, answer);
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is removed before the fixture goes away.
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        // The dialog holds a pointer to the drive list and callbacks into the fixture, so it is
        // destroyed while these still exist.
        dialog.reset();
    }

    HRESULT Load(std::shared_ptr<VQScan::CProfilesManager>& profiles) const
    {
        std::shared_ptr<CVQStorageI> storage;
        cattest::AppStorage(*catalog);
        HRESULT hr = OpenCatalogScanProfiles(*catalog, storage);
        if (FAILED(hr))
            return hr;
        // Loaded into a separate object and handed over on success, so a failed load leaves the
        // caller's pointer as it was.
        auto loaded = std::make_shared<VQScan::CProfilesManager>();
        hr = loaded->Load(storage);
        if (SUCCEEDED(hr))
            profiles = loaded;
        return hr;
    }

    CVQDlgScan& Open()
    {
        QBUI::SScanDialogEnv env;
        env.settings = settings;
        // Counts the saves without writing anything; the tests look at the shared settings object
        // for the values.
        env.saveSettings = [this](const CVQAppSettings&) {
            ++saves;
            return S_OK;
        };
        env.loadProfiles = [this](std::shared_ptr<VQScan::CProfilesManager>& profiles) { return Load(profiles); };
        env.manageProfiles = [this](QWidget*, const std::shared_ptr<VQScan::CProfile>&) { ++managerRuns; };
        env.items = catalog->GetISModule();
        env.current = current;
        env.drives = &drives;
        // Without a handler a nested dialog returns 0, which is QDialog::Rejected, so it behaves
        // as if it had been cancelled.
        env.runModal = [this](QDialog& modal) { return onModal ? onModal(modal) : 0; };
        env.mountTable = mountTable;
        env.sound = sounds;
        env.followEntry = [this](const std::wstring& tag, const CVQISPtr& entry) {
            // A missing entry is recorded as 0, so the callback can be checked without following a
            // null pointer.
            followed.emplace_back(tag, entry ? entry->GetID() : 0);
        };
        // Replaces the dialog of an earlier call. The new one is constructed before the old one is
        // destroyed, and pointers to the old one's controls are invalid afterwards, so the tests
        // fetch them again.
        dialog = std::make_unique<CVQDlgScan>(std::move(env));
        dialog->show();
        // Lets queued events run, so that callers see the dialog after its delayed start-up work
        // and not halfway through it.
        qbtest::PumpEvents();
        return *dialog;
    }

    template <typename T>
    T* Control(int id) const
    {
        // Gives null when there is no such id or when the widget is of another class.
        return qobject_cast<T*>(QBUI::FindWidgetById(dialog.get(), id));
    }
    RKUIMFC::CComboBoxDrivesList* DrivesCombo() const
    {
        return dynamic_cast<RKUIMFC::CComboBoxDrivesList*>(QBUI::FindWidgetById(dialog.get(), CVQDlgScan::kIdDrives));
    }
    void ChooseDrive(const std::wstring& root) const
    {
        ASSERT_TRUE(DrivesCombo()->SelectDrive(root));
        // Qt sends activated for a choice made by the user and not for one made in code, so it is
        // raised here to let the dialog react to the new drive.
        emit DrivesCombo()->activated(DrivesCombo()->currentIndex());
    }
    // Every text the control shows.
    static QString TextsOf(QWidget* widget)
    {
        QString all;
        for (QLabel* label : widget->findChildren<QLabel*>())
            all += label->text() + QLatin1Char('\n');
        return all;
    }

    ItemCatalogFixture items;
    ScopedTempDir dir;
    CVQISPtr archive;
    CVQISPtr current;
    CVQCatalogPtr catalog;
    CDriveListFake drives;
    std::wstring discA, discB;
    std::shared_ptr<CVQAppSettings> settings;
    std::unique_ptr<CVQDlgScan> dialog;
    std::vector<std::wstring> boxes;
    int answer = QBUI::kIdOk;
    int saves = 0;
    int managerRuns = 0;
    // Empty unless a test sets it; it is looked up at each nested dialog, so it may also be set
    // after Open.
    std::function<int(QDialog&)> onModal;
    std::string mountTable;
    std::vector<std::pair<std::wstring, ULONGLONG>> followed;
    std::shared_ptr<CScanDialogSounds> sounds = std::make_shared<CScanDialogSounds>();
};

TEST_F(ScanDialog, ProposesTheLastDriveElseOpticalElseFixed)
{
    struct Case {
        const char* name;
        std::vector<qbdrv::SDriveRoot> drives;
        std::wstring last;
        std::wstring expected;
    };
    // The last path counts when it equals a drive's root, ignoring case, and is returned as
    // stored: /MEDIA/Disc/ matches /media/disc/. The folder /a/Photos/ equals no root, so the
    // choice falls to the optical drive. Without an optical drive the first fixed one is taken
    // even when a removable one precedes it, and with no drives the result is empty.
    const Case cases[] = {
        {"the last drive, in its stored spelling", {{L"/a/", DRIVE_FIXED}, {L"/media/disc/", DRIVE_CDROM}},
         L"/MEDIA/Disc/", L"/MEDIA/Disc/"},
        {"a folder below a drive is not a drive", {{L"/a/", DRIVE_FIXED}, {L"/media/disc/", DRIVE_CDROM}},
         L"/a/Photos/", L"/media/disc/"},
        {"no optical drive: the first fixed", {{L"/r/", DRIVE_REMOVABLE}, {L"/a/", DRIVE_FIXED}}, L"", L"/a/"},
        {"neither: the first drive", {{L"/r/", DRIVE_REMOVABLE}, {L"/n/", DRIVE_REMOTE}}, L"", L"/r/"},
        {"no drive", {}, L"/a/", L""},
    };
    for (const Case& c : cases) {
        CDriveListFake device;
        device.drives = c.drives;
        EXPECT_EQ(CVQDlgScan::GetDefaultSourcePath(c.last, device), c.expected) << c.name;
    }
}

TEST_F(ScanDialog, AnUnknownLastProfileKeepsTheDefaultRowAndARestrictionOutOfRangeIsZero)
{
    settings->m_guidLastSelectedProfile = GUID{0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
    // The choices run from 0 to 2, so 7 has no button and the first one is expected to be checked.
    settings->m_nScanRestriction = 7;
    CVQDlgScan& scan = Open();
    // A GUID that matches no profile must leave a valid row selected, not an empty combo.
    EXPECT_EQ(Control<QComboBox>(CVQDlgScan::kIdProfile)->currentIndex(), 0);
    std::wstring description;
    ASSERT_TRUE(LoadResString(10038, description));
    EXPECT_TRUE(TextsOf(Control<QWidget>(CVQDlgScan::kIdProfileTip)).contains(QString::fromStdWString(description)));
    EXPECT_TRUE(Control<QRadioButton>(CVQDlgScan::kIdRestrictFirst)->isChecked());
    // The optical drive is proposed, and its folder name becomes the entry's.
    EXPECT_EQ(scan.GetScanPath(), discB);
    // The name is the last folder of the root without its slash: .../discB/ gives discB.
    EXPECT_EQ(Control<QLineEdit>(CVQDlgScan::kIdEntryName)->text(), QStringLiteral("discB"));
    qbtest::SaveScreenshot(dialog.get(), "scan_dialog");
}

TEST_F(ScanDialog, ATypedNameSurvivesADriveChangeAnUntypedOneFollows)
{
    Open();
    auto* name = Control<QLineEdit>(CVQDlgScan::kIdEntryName);
    ChooseDrive(discA);
    // Nothing has been typed yet, so the proposed name is replaced by that of the new drive.
    EXPECT_EQ(name->text(), QStringLiteral("discA"));
    EXPECT_EQ(Control<QLineEdit>(CVQDlgScan::kIdScanPath)->text().toStdWString(), discA);

    name->setFocus();
    name->selectAll();
    name->insert(QStringLiteral("Holiday"));
    // This signal marks an edit by the user, which setText does not send. From here on the name
    // counts as typed and drive changes leave it alone.
    emit name->textEdited(name->text());
    ChooseDrive(discB);
    EXPECT_EQ(name->text(), QStringLiteral("Holiday"));
    EXPECT_EQ(dialog->GetScanPath(), discB);

    // A medium arriving (told by the mount table) refreshes the drives and keeps the name.
    drives.drives.push_back({dir.WPath("discC") + L"/", DRIVE_CDROM});
    // The drive was added to the fake list first, so a refresh started by this change finds it
    // there.
    std::ofstream(mountTable, std::ios::app) << "3 1 11:0 / /media/discC ro - iso9660 /dev/sr0 ro\n";
    auto* watcher = dialog->findChild<RKUIMFC::CMountTableWatcher*>();
    ASSERT_NE(watcher, nullptr);
    // Called directly so the test does not have to wait for the watcher to notice the file by
    // itself.
    watcher->Check();
    EXPECT_EQ(DrivesCombo()->count(), 3);
    EXPECT_EQ(name->text(), QStringLiteral("Holiday"));
    // The refresh rebuilds the list around the current choice: three drives are offered, and the
    // optical drive chosen earlier stays selected.
    EXPECT_EQ(dialog->GetScanPath(), discB);
}

TEST_F(ScanDialog, AWholeFixedDriveIsConfirmed)
{
    struct Case {
        const char* name;
        bool driveA; // the fixed drive's root, else a folder below it
        int restriction;
        int answer;
        bool asked;
        bool accepted;
    };
    // Choice 1 with no folder chosen still means the whole drive and is asked about. Choice 2 asks
    // nothing on the same root, and a folder below the root asks nothing even with choice 0. The
    // cases without a question use Cancel, so an unexpected box would also keep the dialog from
    // being accepted.
    const Case cases[] = {
        {"whole fixed drive, OK", true, 0, QBUI::kIdOk, true, true},
        {"whole fixed drive, Cancel", true, 0, QBUI::kIdCancel, true, false},
        {"chosen folders without folders", true, 1, QBUI::kIdCancel, true, false},
        {"folders under the disc entry", true, 2, QBUI::kIdCancel, false, true},
        {"a folder below the root", false, 0, QBUI::kIdCancel, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        answer = c.answer;
        saves = 0;
        // An accepted case leaves its restriction in the shared settings, which this new dialog
        // starts from; the next line therefore sets the button in every case.
        Open();
        Control<QRadioButton>(CVQDlgScan::kIdRestrictFirst + c.restriction)->setChecked(true);
        Control<QLineEdit>(CVQDlgScan::kIdScanPath)->setText(QString::fromStdWString(c.driveA ? discA : discA + L"Photos"));
        Control<QAbstractButton>(kIdOk)->click();
        qbtest::PumpEvents();
        EXPECT_EQ(boxes.size(), c.asked ? 1u : 0u);
        // A dialog that stays open has a result different from Accepted, so this one comparison
        // covers both outcomes.
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
        // A refused question must come before any saving: the settings stay unsaved while the
        // dialog is open.
        EXPECT_EQ(saves, c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(settings->m_nScanRestriction, c.restriction);
            EXPECT_EQ(dialog->GetRestriction(), c.restriction);
            // With no folders picked, the list to scan is the single path shown in the dialog.
            EXPECT_EQ(dialog->GetScanPaths(), std::vector<std::wstring>{dialog->GetScanPath()});
        }
    }
}

// Restriction 1 picks folders on the drive: the picker starts from those chosen before, the
// folders it gives are scanned without the whole-drive question, and a drive change forgets
// them.
TEST_F(ScanDialog, ChosenFoldersAreScannedWithoutTheDriveQuestion)
{
    for (const char* folder : {"Music", "Video"})
        std::filesystem::create_directories(dir.Path() / "discA" / folder);
    // With Cancel as the answer, any drive question would keep the dialog open, so an accepted
    // dialog further down proves that none was asked.
    answer = QBUI::kIdCancel;
    std::vector<std::wstring> handed;
    std::vector<std::wstring> marks = {discA + L"Music", discA + L"Photos"};
    // Captures by reference, so changing marks later changes what the next picker run returns.
    onModal = [&](QDialog& modal) {
        auto* picker = qobject_cast<QBUI::CVQDlgSelectFSFolders*>(&modal);
        // Any other nested dialog gets 0 and counts as cancelled.
        if (!picker)
            return 0;
        // Read before the new marks are set, so this is what the dialog passed in and not the
        // test's own choice.
        handed = picker->GetFolders();
        picker->SetFolders(marks);
        picker->show();
        qbtest::PumpEvents();
        qbtest::SaveScreenshot(picker, "scan_dialog_folder_picker");
        picker->accept();
        return picker->result();
    };
    Open();
    auto* button = Control<QPushButton>(CVQDlgScan::kIdSelectFolders);
    ASSERT_NE(button, nullptr);
    // The button's state is brought up to date by UpdateDialogControls, which the test calls
    // itself after switching the choice.
    const auto buttonEnabled = [&](int restriction) {
        Control<QRadioButton>(CVQDlgScan::kIdRestrictFirst + restriction)->setChecked(true);
        dialog->Support().UpdateDialogControls();
        return button->isEnabled();
    };
    EXPECT_FALSE(buttonEnabled(0));
    EXPECT_FALSE(buttonEnabled(2));
    // Comes last of the three because it leaves choice 1 selected, which the clicks on the button
    // below depend on.
    ASSERT_TRUE(buttonEnabled(1));
    // The drive is changed before any folder is picked, since a later change would clear the
    // picked folders.
    ChooseDrive(discA);
    button->click();
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(dialog->GetChosenFolders(), marks);
    button->click();
    // The second run starts from the folders of the first, so reopening the picker does not lose a
    // choice.
    EXPECT_EQ(handed, marks);
    qbtest::SaveScreenshot(dialog.get(), "scan_dialog_folders_chosen");

    // Another drive and back: nothing chosen, the whole drive is asked about (Cancel).
    ChooseDrive(discB);
    ChooseDrive(discA);
    EXPECT_TRUE(dialog->GetChosenFolders().empty());
    Control<QAbstractButton>(kIdOk)->click();
    qbtest::PumpEvents();
    // With the picked folders forgotten, choice 1 is a whole fixed drive again: one question, and
    // Cancel keeps the dialog open.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(dialog->isVisible());

    boxes.clear();
    // Picks the same two folders once more in the dialog that has just been refused, which has to
    // remain usable.
    button->click();
    Control<QAbstractButton>(kIdOk)->click();
    qbtest::PumpEvents();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The picked folders replace the path shown in the dialog: two folders are scanned here, not
    // the drive's root.
    EXPECT_EQ(dialog->GetScanPaths(), marks);

    // The drive itself chosen is the whole drive again.
    marks = {discA};
    // The dialog above was accepted and is closed, so this part needs a new one with no folders
    // picked.
    Open();
    Control<QRadioButton>(CVQDlgScan::kIdRestrictFirst + 1)->setChecked(true);
    ChooseDrive(discA);
    dialog->Support().UpdateDialogControls();
    Control<QPushButton>(CVQDlgScan::kIdSelectFolders)->click();
    Control<QAbstractButton>(kIdOk)->click();
    qbtest::PumpEvents();
    // The list is not empty now, but it holds the root itself, so the question has to come back.
    // Merely checking for picked folders would miss this case.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ScanDialog, OkStoresTheChoicesAndTheProfile)
{
    // The setting starts as true and the box is cleared below, so the false found afterwards must
    // have been written by OK.
    settings->m_bEjectMediaOnScan = true;
    Open();
    Control<QCheckBox>(CVQDlgScan::kIdEject)->setChecked(false);
    Control<QCheckBox>(CVQDlgScan::kIdShowAgain)->setChecked(true);
    Control<QRadioButton>(CVQDlgScan::kIdRestrictFirst + 2)->setChecked(true);
    Control<QAbstractButton>(CVQDlgScan::kIdManageProfiles)->click();
    // The manager is replaced by a counter, so this shows that the button reaches the callback
    // once and leaves the dialog open.
    EXPECT_EQ(managerRuns, 1);
    Control<QAbstractButton>(kIdOk)->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_NE(dialog->GetProfile(), nullptr);
    // Stored by GUID and not by row number, so the same profile can be found again if the list
    // changes.
    EXPECT_EQ(settings->m_guidLastSelectedProfile, dialog->GetProfile()->GetGUID());
    EXPECT_FALSE(settings->m_bEjectMediaOnScan);
    EXPECT_FALSE(dialog->IsEjectMedia());
    EXPECT_TRUE(settings->m_bDisplayDialogAgain);
    EXPECT_TRUE(dialog->IsShowAgain());
    EXPECT_EQ(settings->m_strLastScanPath, discB);
    // The current item's folder receives the entry.
    ASSERT_NE(dialog->GetTargetIS(), nullptr);
    EXPECT_EQ(dialog->GetTargetIS()->GetID(), archive->GetID());
}

TEST_F(ScanDialog, CancellingTheLogQuestionUnchecksTheBox)
{
    // The loop covers both replies, each on a new dialog, because the first pass leaves the box in
    // a state that depends on its reply.
    for (const int reply : {QBUI::kIdCancel, QBUI::kIdOk}) {
        answer = reply;
        boxes.clear();
        Open();
        auto* log = Control<QCheckBox>(CVQDlgScan::kIdLogScanning);
        // The question is answered by the hook while click is still running, so the box already
        // has its final state on the next line.
        log->click();
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(log->isChecked(), reply == QBUI::kIdOk);
        if (log->isChecked()) {
            log->click(); // unchecking never asks
            EXPECT_EQ(boxes.size(), 1u);
        }
    }
}

// The log question names the file the scan log goes to: under the per-user data folder, or
// in the temporary folder when there is none, as the scan will write it.
TEST_F(ScanDialog, TheLogQuestionNamesTheScanLogsFile)
{
    const std::filesystem::path temp = dir.Path() / "temp";
    std::filesystem::create_directories(temp);
    // Sends the temporary folder into the test's own directory, which makes the fallback path
    // predictable and leaves the real one alone.
    const ScopedEnv tempDir("TMPDIR", temp.string());
    // The folder's name comes from the resources, so the expected path follows the program's own
    // text.
    const std::wstring appFolder = LoadStringFromCommonRC(101);
    struct Case {
        const char* name;
        std::optional<std::string> dataHome;
        std::wstring file;
    };
    const Case cases[] = {
        {"a data folder", (dir.Path() / "data").string(), dir.WPath("data") + L"/" + appFolder + L"/scanner.log"},
        {"no data folder", std::nullopt, temp.wstring() + L"/scanner.log"},
    };
    // Once a scan's window opened the log (an earlier test of this process may have), the
    // question names that file wherever the folders are now.
    std::optional<std::wstring> opened;
    {
        // Points the data folder at a place used nowhere else. If the log path does not start
        // there, it was fixed earlier in this process, and that path is what both cases must
        // expect.
        const ScopedEnv probe("XDG_DATA_HOME", (dir.Path() / "probe").string());
        const std::wstring path = QBUI::GetScanLogPath();
        if (path.rfind(dir.WPath("probe"), 0) != 0)
            opened = path;
    }
    answer = QBUI::kIdCancel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        // HOME is taken away along with the data folder variable, since by the XDG convention a
        // missing XDG_DATA_HOME falls back to a folder below it.
        const ScopedEnv home("HOME", c.dataHome ? std::optional<std::string>(dir.Path().string()) : std::nullopt);
        const std::wstring file = opened.value_or(c.file);
        boxes.clear();
        Open();
        Control<QCheckBox>(CVQDlgScan::kIdLogScanning)->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(file), std::wstring::npos) << qbwin::WideToUtf8(boxes[0]);
        // The question and the log have to agree on one path; naming a file that the scan does not
        // write would mislead the user.
        EXPECT_EQ(QBUI::GetScanLogPath(), file);
    }
}

// The drive tip says whether the catalogue holds the medium already: the same serial, label
// and kind under any mount point; a volume whose serial could not be read only at the mount
// point it was catalogued from. A link of the notice closes the dialog and follows the entry.
TEST_F(ScanDialog, TheDriveTipSaysWhetherTheMediumIsCatalogued)
{
    constexpr DWORD kDiscSerial = 0x1234ABCD;
    constexpr DWORD kOpticalKind = 0x10004;
    RegisterInfOriginFactories();
    CVolumeServiceTestDouble volumes;
    const CVQISPtr disc = items.MakeChild(archive, L"Old disc");
    std::wstring notCatalogued, catalogued;
    ASSERT_TRUE(LoadResString(611, notCatalogued));
    ASSERT_TRUE(LoadResString(612, catalogued));
    // The text continues with links, so it is cut at the first tag and the plain part is searched
    // for.
    const QString foundText = QString::fromStdWString(catalogued.substr(0, catalogued.find(L'<')));
    struct Case {
        const char* name;
        DWORD cataloguedSerial;
        bool sameMountPoint;
        DWORD presentSerial;
        bool found;
    };
    // A serial of 0 stands for one that could not be read. Two zeros are no proof of the same
    // disc, so case 3 finds nothing at another mount point while case 4 does at the same one. With
    // a real serial the mount point plays no part, as in case 1.
    const Case cases[] = {
        {"the disc under another mount point", kDiscSerial, false, kDiscSerial, true},
        {"another disc", kDiscSerial, false, 0x0BADF00D, false},
        {"no serial, another mount point", 0, false, 0, false},
        {"no serial, the same mount point", 0, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case puts its origin on the same catalogue entry, so one entry is enough and its ID
        // is the expected result whenever the medium is found.
        const CVQInfOriginFSImpl origin(c.cataloguedSerial, kOpticalKind,
                                        c.sameMountPoint ? discB : dir.WPath("elsewhere") + L"/", L"PHOTOS");
        PutTestInfOrigin(disc, origin);
        // The volume has to be set before the dialog opens, because the tip is checked right after
        // Open for the proposed drive. Its path lacks the closing slash that the catalogued one
        // has, so the comparison must cope with both spellings.
        volumes.SetDrive({dir.WPath("discB"), L"PHOTOS", c.presentSerial, kOpticalKind, CVQVolumeServiceI::kDriveCdrom});

        Open();
        ASSERT_EQ(dialog->GetScanPath(), discB);
        const QString shown = TextsOf(Control<QWidget>(CVQDlgScan::kIdDriveTip));
        EXPECT_EQ(shown.contains(foundText), c.found) << shown.toStdString();
        // Exactly one of the two notices may be shown, so the absence of the other is checked as
        // well.
        EXPECT_EQ(shown.contains(QString::fromStdWString(notCatalogued)), !c.found) << shown.toStdString();
        // An ID of 0 means that no entry was found.
        EXPECT_EQ(dialog->GetFoundEntry(), c.found ? disc->GetID() : 0u);
    }
    // The last case is one that finds the medium, so the dialog left open shows the notice with
    // its links. A case added after it would have to do the same.
    qbtest::SaveScreenshot(dialog.get(), "scan_dialog_medium_catalogued");

    // "update" (the first link) closes the dialog and hands the entry on.
    QLabel* links = nullptr;
    // The notice consists of several labels; the one whose text contains a link is picked,
    // wherever it stands among them.
    for (QLabel* label : Control<QWidget>(CVQDlgScan::kIdDriveTip)->findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("href")))
            links = label;
    ASSERT_NE(links, nullptr);
    emit links->linkActivated(QStringLiteral("#0"));
    qbtest::PumpEvents();
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(followed[0].first, L"update");
    EXPECT_EQ(followed[0].second, disc->GetID());
    EXPECT_FALSE(dialog->isVisible());
    // Following a link is no request to scan, so the dialog must not end as accepted.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// The sound file is chosen among sound files, starting in the folder of the current one; a
// cancelled choice keeps it; Test plays the file shown; OK stores it with the sound option.
TEST_F(ScanDialog, TheSoundFileIsChosenTriedAndStored)
{
    const std::filesystem::path folder = dir.Path() / "sounds";
    std::filesystem::create_directories(folder);
    for (const char* name : {"old.wav", "done.wav"})
        std::ofstream(folder / name) << "RIFF";
    settings->m_strScanSoundPath = (folder / "old.wav").wstring();
    QStringList filters;
    QString startFolder;
    // The file the hook will choose; an empty path makes it cancel instead. The hook refers to
    // this variable, so the test switches its behaviour by changing it.
    std::filesystem::path pick = folder / "done.wav";
    SetFileDialogShownHook([&](QFileDialog& files) {
        filters = files.nameFilters();
        startFolder = files.directory().absolutePath();
        if (pick.empty()) {
            static_cast<QDialog&>(files).reject();
            return;
        }
        files.selectFile(QString::fromStdString(pick.string()));
        // QFileDialog declares accept as protected, so it is called through QDialog; being
        // virtual, the file dialog's own version still runs.
        static_cast<QDialog&>(files).accept();
    });
    Open();
    // Played before any choice is made, which shows that the path from the settings is in use from
    // the start.
    Control<QAbstractButton>(CVQDlgScan::kIdTestSound)->click();
    Control<QAbstractButton>(CVQDlgScan::kIdChooseSound)->click();
    EXPECT_EQ(filters, QStringList{QStringLiteral("Sound files (*.wav)")});
    EXPECT_EQ(startFolder, QString::fromStdString(folder.string()));
    Control<QAbstractButton>(CVQDlgScan::kIdTestSound)->click();
    pick.clear();
    Control<QAbstractButton>(CVQDlgScan::kIdChooseSound)->click();
    Control<QAbstractButton>(CVQDlgScan::kIdTestSound)->click();
    // The hook refers to local variables, so it is removed before they go out of scope.
    SetFileDialogShownHook({});
    const std::wstring chosen = (folder / "done.wav").wstring();
    // Three tries: the stored file, the chosen one, and the chosen one again, because the
    // cancelled choice in between changed nothing.
    EXPECT_EQ(sounds->played, (std::vector<std::wstring>{(folder / "old.wav").wstring(), chosen, chosen}));

    Control<QCheckBox>(CVQDlgScan::kIdPlaySound)->setChecked(true);
    Control<QAbstractButton>(kIdOk)->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(settings->m_strScanSoundPath, chosen);
    EXPECT_TRUE(settings->m_bPlaySoundOnScanComplete);
    EXPECT_EQ(dialog->GetScanSoundPath(), chosen);
    EXPECT_TRUE(dialog->IsPlaySound());
}

} // namespace

namespace {

// The widgets that Tab visits from the first one, by control id, until it comes round.
std::vector<int> TabChain(QWidget* first, std::size_t limit)
{
    std::vector<int> ids;
    QWidget* widget = first;
    // The focus chain is a ring, so the first widget is handled before the comparison that ends
    // the walk on reaching it again. The limit stops the walk early when just the beginning
    // matters.
    do {
        // Qt's chain also holds widgets that Tab skips, such as labels and hidden or disabled
        // controls, so these are filtered out. Inner parts without a control id are left out too,
        // since they could not be named in the expected list.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled() &&
            QBUI::WidgetId(widget) != 0)
            ids.push_back(QBUI::WidgetId(widget));
        widget = widget->nextInFocusChain();
    } while (widget && widget != first && ids.size() < limit);
    return ids;
}

} // namespace

// Tab goes down the form as it is laid out: drive, path, name, target folder, profile and
// its manager, before the boxes below.
TEST_F(ScanDialog, TabFollowsTheLayout)
{
    Open();
    // Six stops cover the upper part of the form; the controls after them can change order without
    // affecting this test.
    const std::vector<int> chain = TabChain(DrivesCombo(), 6);
    EXPECT_EQ(chain, (std::vector<int>{CVQDlgScan::kIdDrives, CVQDlgScan::kIdScanPath, CVQDlgScan::kIdEntryName,
                                       CVQDlgScan::kIdTarget, CVQDlgScan::kIdProfile,
                                       CVQDlgScan::kIdManageProfiles}));
}

// Typing a folder chooses the path ("The chosen folders" with none chosen: the path alone),
// never "The whole drive"; a drive's root typed leaves the choice as it was.
TEST_F(ScanDialog, TypingAFolderChoosesThePath)
{
    struct Case {
        const char* what;
        std::wstring typed;
        int restriction;
    };
    // The last case drops the closing slash from a root, which must still be recognised as the
    // drive and not taken for a folder.
    const Case cases[] = {
        {"a folder of a drive", discA + L"Photos", 1},
        {"a drive's root", discB, 0},
        {"a drive's root without its slash", discB.substr(0, discB.size() - 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case ends with OK and stores choice 1 in the shared settings; without this
        // reset the next dialog would start from it.
        settings->m_nScanRestriction = 0;
        Open();
        ASSERT_TRUE(Control<QRadioButton>(CVQDlgScan::kIdRestrictFirst)->isChecked());
        auto* path = Control<QLineEdit>(CVQDlgScan::kIdScanPath);
        ASSERT_NE(path, nullptr);
        // As the keyboard types it: every character an edit.
        path->clear();
        // Typing passes through other paths on the way, for example the root of discA before
        // Photos is added. The choice is therefore checked once, after editing has finished.
        for (const wchar_t ch : c.typed) {
            path->insert(QString::fromStdWString(std::wstring(1, ch)));
            emit path->textEdited(path->text());
        }
        // Leaving the field or pressing Enter would send this; text set in code does not, so it is
        // raised here.
        emit path->editingFinished();
        EXPECT_TRUE(Control<QRadioButton>(CVQDlgScan::kIdRestrictFirst + c.restriction)->isChecked());
        if (c.restriction == 1) {
            answer = QBUI::kIdCancel; // a whole-drive question would keep the dialog open
            boxes.clear();
            Control<QAbstractButton>(kIdOk)->click();
            qbtest::PumpEvents();
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            // The typed folder itself is scanned exactly as written, since choice 1 with no
            // folders picked falls back to the path.
            EXPECT_EQ(dialog->GetScanPaths(), std::vector<std::wstring>{c.typed});
            answer = QBUI::kIdOk;
        }
    }
}
