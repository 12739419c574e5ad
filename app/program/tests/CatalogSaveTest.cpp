// Saving in the whole program: a scan with "Save the catalogue when done" leaves nothing
// unsaved (no mark in the title, no journal beside the file) and the file reopens with it; a
// cancelled scan leaves the catalogue as it was; a save that cannot reach the file says why
// and saves the changes under another name; a save that fails for want of room keeps them,
// the catalogue goes on being used, and the save works once there is room.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/commands/VQItemCommandTables.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/catalog/CCmdCtrlCatalog.h"
#include "app/shell/catalog/VQCatalogUI.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"
#include "core/resources/VQResources.h"
#include "dialogs/scan/progress/CVQDlgScanProgress.h"
#include "dialogs/scan/scan/CVQDlgScan.h"
#include "model/helpers/ISNameHelpers.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/win/Win32Error.h"
#include "testsupport/ScopedFileLimits.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

class CatalogSaveTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        // Every box is kept; the save question of the closing program is answered No, and the
        // warning of a failed save as the test says.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            const std::wstring text = box.text().toStdWString();
            boxes.push_back({text, box.informativeText().toStdWString()});
            if (text == QBUI::kCatalogNotSavedText) {
                qbtest::SaveScreenshot(&box, "program_save_failed_" + shot);
                QBUI::ClickTaskDialogButton(box, notSavedAnswer);
                return;
            }
            if (!QBUI::ClickTaskDialogButton(box, QBUI::kIdNo))
                QBUI::ClickTaskDialogButton(box, QBUI::kIdOk);
        });
        SetFileDialogShownHook([this](QFileDialog& dialog) {
            if (saveAs.empty()) {
                static_cast<QDialog&>(dialog).reject();
                return;
            }
            dialog.selectFile(QString::fromStdWString(saveAs.wstring()));
            static_cast<QDialog&>(dialog).accept();
        });
    }
    void TearDown() override
    {
        ProgramTestFixture::TearDown();
        SetFileDialogShownHook({});
        QBUI::CTaskDialog::SetAutoAnswerHook({});
    }

    // The program on the catalogue at the path; scans through the scan dialog are answered
    // with the source folder, the entry's name and the option to save when done.
    void StartOn(const fs::path& catalogPath)
    {
        SAppEnvironment env = ProgramEnv();
        env.runModal = [this](QDialog& modal) {
            if (auto* scan = qobject_cast<QBUI::CVQDlgScan*>(&modal)) {
                scan->show();
                qbtest::PumpEvents();
                auto* path = qobject_cast<QLineEdit*>(QBUI::FindWidgetById(scan, QBUI::CVQDlgScan::kIdScanPath));
                auto* name = qobject_cast<QLineEdit*>(QBUI::FindWidgetById(scan, QBUI::CVQDlgScan::kIdEntryName));
                auto* save = qobject_cast<QCheckBox*>(QBUI::FindWidgetById(scan, QBUI::CVQDlgScan::kIdAutoSave));
                auto* eject = qobject_cast<QCheckBox*>(QBUI::FindWidgetById(scan, QBUI::CVQDlgScan::kIdEject));
                if (!path || !name || !save || !eject)
                    return 0;
                path->setText(QString::fromStdWString(source.wstring()));
                name->setText(QStringLiteral("Saved scan"));
                save->setChecked(true);
                eject->setChecked(false);
                scan->accept();
                return scan->result();
            }
            if (auto* progress = qobject_cast<QBUI::CVQDlgScanProgress*>(&modal)) {
                if (cancelScan)
                    QTimer::singleShot(0, progress, [progress] { progress->reject(); });
                return progress->exec();
            }
            return 0;
        };
        ASSERT_TRUE(Start(std::move(env), {L"/nosplash", catalogPath.wstring()}));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(Catalog(), nullptr);
    }

    std::shared_ptr<CVQCatalog> Catalog() const { return FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog(); }
    std::wstring OpenPath() const { return app->GetUIEngine()->GetCatalogDocInfo()->GetPath(); }
    bool TitleMarked() const { return frame->windowTitle().contains(QLatin1Char('*')); }
    static bool HasJournal(const fs::path& catalogPath) { return fs::exists(catalogPath.string() + "-journal"); }

    void MakeSource(int files)
    {
        fs::create_directories(source / "inner");
        for (int i = 0; i < files; ++i)
            std::ofstream(source / (i % 2 ? "inner" : "") / ("file" + std::to_string(i) + ".txt")) << "text " << i;
    }

    // The names below the discs root of the catalogue.
    static std::vector<std::wstring> DiscNames(const CVQCatalog& catalog)
    {
        std::vector<std::wstring> names;
        CVQISPtr root;
        EXPECT_EQ(catalog.GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        for (const ULONGLONG id : root->GetChildIDs()) {
            CVQISPtr child;
            if (SUCCEEDED(catalog.GetISModule()->GetIS(id, child)) && child)
                names.push_back(GetISDisplayName(child));
        }
        return names;
    }

    // The same of the catalogue file at the path, opened anew.
    static std::vector<std::wstring> DiscNamesInFile(const fs::path& catalogPath)
    {
        std::shared_ptr<CVQCatalog> catalog;
        EXPECT_EQ(CVQCatalog::Open(catalogPath.wstring(), catalog), S_OK);
        if (!catalog)
            return {};
        std::vector<std::wstring> names = DiscNames(*catalog);
        catalog->Close();
        return names;
    }

    static bool Holds(const std::vector<std::wstring>& names, const std::wstring& name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    void SaveCommand() { frame->OnCmdMsg(QBUI::CCmdCtrlCatalog::kCmdSave, CN_COMMAND, nullptr, nullptr); }

    struct SBox {
        std::wstring text;
        std::wstring content;
    };
    std::vector<SBox> boxes;
    int notSavedAnswer = QBUI::kNotSavedCloseButton;
    fs::path saveAs;
    fs::path source = dir.Path() / "source";
    bool cancelScan = false;
    std::string shot; // the name of the failed save's screenshot
    QBUI::CMainFrame* frame = nullptr;
};

TEST_F(CatalogSaveTest, AScanThatSavesWhenDoneLeavesNothingUnsavedAndTheFileHoldsIt)
{
    const fs::path catalogPath = dir.Path() / "demo.vqdb";
    fs::copy_file(QB_DEMO_CATALOG, catalogPath);
    MakeSource(6);
    StartOn(catalogPath);
    // An open changes nothing.
    EXPECT_FALSE(Catalog()->IsModified());
    EXPECT_FALSE(TitleMarked()) << frame->windowTitle().toStdString();
    EXPECT_FALSE(HasJournal(catalogPath));

    frame->OnCmdMsg(VQItemCmd::kScan, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(boxes.empty()) << qbwin::WideToUtf8(boxes.empty() ? L"" : boxes.front().content);
    EXPECT_FALSE(Catalog()->IsModified());
    EXPECT_FALSE(TitleMarked()) << frame->windowTitle().toStdString();
    EXPECT_FALSE(HasJournal(catalogPath));
    StopApp(app);
    EXPECT_TRUE(boxes.empty()); // nothing to save at the end
    EXPECT_TRUE(Holds(DiscNamesInFile(catalogPath), L"Saved scan"));
}

TEST_F(CatalogSaveTest, ACancelledScanLeavesTheCatalogueAsItWas)
{
    const fs::path catalogPath = dir.Path() / "demo.vqdb";
    fs::copy_file(QB_DEMO_CATALOG, catalogPath);
    // Enough for the cancel to come while the scan runs; should it come later, the scan is
    // taken back all the same.
    MakeSource(2000);
    cancelScan = true;
    StartOn(catalogPath);
    CVQISPtr root;
    ASSERT_EQ(Catalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    const std::size_t entries = root->GetChildIDs().size();

    frame->OnCmdMsg(VQItemCmd::kScan, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(boxes.empty()) << qbwin::WideToUtf8(boxes.empty() ? L"" : boxes.front().content);
    EXPECT_FALSE(Catalog()->IsModified());
    EXPECT_FALSE(TitleMarked()) << frame->windowTitle().toStdString();
    ASSERT_EQ(Catalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    EXPECT_EQ(root->GetChildIDs().size(), entries);
}

// The file made read-only, or its folder deleted, while the catalogue holds a scan not yet
// saved: the save says why in words and offers to save under another name, which keeps the
// scan in the new file, now the open catalogue.
TEST_F(CatalogSaveTest, ASaveThatCannotReachTheFileSaysWhyAndSavingUnderAnotherNameKeepsTheChanges)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path& file)> spoil;
        DWORD reason;
        const char* shot;
    };
    const Case cases[] = {
        {"read-only file",
         [](const fs::path& file) {
             fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
         },
         ERROR_ACCESS_DENIED, "read_only"},
        {"folder gone", [](const fs::path& file) { fs::remove_all(file.parent_path()); }, ERROR_PATH_NOT_FOUND,
         "folder_gone"},
    };
    MakeSource(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path place = dir.Path() / "place";
        fs::create_directories(place);
        const fs::path catalogPath = place / "demo.vqdb";
        fs::copy_file(QB_DEMO_CATALOG, catalogPath);
        saveAs = dir.Path() / (std::string(c.what) + ".vqdb");
        shot = c.shot;
        boxes.clear();
        StartOn(catalogPath);
        const std::size_t entries = DiscNames(*Catalog()).size();
        const std::uint64_t scanned = ScanThroughEngine(Catalog(), source.wstring());
        ASSERT_NE(scanned, 0u);
        ASSERT_TRUE(Catalog()->IsModified());
        {
            ScopedNoPermissionOverride honoured;
            c.spoil(catalogPath);
            notSavedAnswer = QBUI::kSaveAsButton;
            SaveCommand();
        }
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].text, QBUI::kCatalogNotSavedText);
        const std::wstring& said = boxes[0].content;
        EXPECT_NE(said.find(catalogPath.wstring()), std::wstring::npos) << qbwin::WideToUtf8(said);
        std::wstring reason = qbwin::SystemMessageText(c.reason);
        reason.resize(reason.size() - 2); // the line break the table keeps
        EXPECT_NE(said.find(reason), std::wstring::npos) << qbwin::WideToUtf8(said);
        EXPECT_NE(said.find(LoadResStringOrThrow(46011)), std::wstring::npos) << qbwin::WideToUtf8(said);
        // The new file is the catalogue now, with the scan, and nothing is left to save.
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(OpenPath(), saveAs.wstring());
        ASSERT_NE(Catalog(), nullptr);
        CVQISPtr entry;
        EXPECT_EQ(Catalog()->GetISModule()->GetIS(scanned, entry), S_OK);
        EXPECT_FALSE(Catalog()->IsModified());
        EXPECT_FALSE(TitleMarked()) << frame->windowTitle().toStdString();
        StopApp(app);
        if (fs::exists(catalogPath)) {
            // The old file is as it was last saved.
            fs::permissions(catalogPath, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
            EXPECT_EQ(DiscNamesInFile(catalogPath).size(), entries);
        }
        fs::remove_all(place);
    }
}

// A save that finds no room for the changes keeps them and the catalogue goes on (a note
// added meanwhile); once there is room the same save works, and the file holds it all.
TEST_F(CatalogSaveTest, ASaveThatFailsForWantOfRoomWorksOnceThereIsRoom)
{
    const fs::path catalogPath = dir.Path() / "demo.vqdb";
    fs::copy_file(QB_DEMO_CATALOG, catalogPath);
    MakeSource(300);
    shot = "no_room";
    StartOn(catalogPath);
    const std::uint64_t scanned = ScanThroughEngine(Catalog(), source.wstring());
    ASSERT_NE(scanned, 0u);
    CVQCatModulePtr module;
    ASSERT_TRUE(Catalog()->GetModule(GUID_CM_ISNotes, &module));
    const auto notes = VQQueryInterface<CVQCatModuleISNotesI>(module, IID_CVQCatModuleISNotesI);
    ASSERT_NE(notes, nullptr);
    {
        // The disk is full: the file cannot grow any more.
        ScopedFileSizeLimit full(fs::file_size(catalogPath));
        SaveCommand();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QBUI::kCatalogNotSavedText);
        std::wstring noRoom = qbwin::SystemMessageText(ERROR_DISK_FULL);
        noRoom.resize(noRoom.size() - 2);
        EXPECT_NE(boxes[0].content.find(noRoom), std::wstring::npos) << qbwin::WideToUtf8(boxes[0].content);
        EXPECT_NE(boxes[0].content.find(LoadResStringOrThrow(46010)), std::wstring::npos);
        EXPECT_TRUE(Catalog()->IsValid());
        EXPECT_TRUE(Catalog()->IsModified());
        EXPECT_TRUE(TitleMarked()) << frame->windowTitle().toStdString();
        CVQISNotePtr note;
        ASSERT_TRUE(notes->AddISNote(scanned, note));
        note->SetText(L"kept through a full disk");
        ASSERT_TRUE(notes->UpdateISNote(note));
    }
    // Room again: the same save.
    SaveCommand();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(Catalog()->IsModified());
    EXPECT_FALSE(TitleMarked()) << frame->windowTitle().toStdString();
    EXPECT_FALSE(HasJournal(catalogPath));
    StopApp(app);

    std::shared_ptr<CVQCatalog> reopened;
    ASSERT_EQ(CVQCatalog::Open(catalogPath.wstring(), reopened), S_OK);
    reopened->LoadModule(GUID_CM_ISNotes);
    CVQISPtr entry;
    EXPECT_EQ(reopened->GetISModule()->GetIS(scanned, entry), S_OK);
    ASSERT_TRUE(reopened->GetModule(GUID_CM_ISNotes, &module));
    std::vector<CVQISNotePtr> kept;
    ASSERT_TRUE(VQQueryInterface<CVQCatModuleISNotesI>(module, IID_CVQCatModuleISNotesI)->GetISNotes(scanned, kept));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->GetText(), L"kept through a full disk");
    reopened->Close();
}

} // namespace

namespace {

// When a change meets a full disk while it writes (not at a save), SQLite undoes every
// change since the last save: the program says so, and the file is opened again as it was
// last saved, ready for more work.
TEST_F(CatalogSaveTest, ChangesTheDiskHadNoRoomForAreToldLostAndTheFileOpensAsLastSaved)
{
    const fs::path catalogPath = dir.Path() / "demo.vqdb";
    fs::copy_file(QB_DEMO_CATALOG, catalogPath);
    MakeSource(6);
    StartOn(catalogPath);
    const std::size_t entries = DiscNames(*Catalog()).size();
    const std::uint64_t scanned = ScanThroughEngine(Catalog(), source.wstring());
    ASSERT_NE(scanned, 0u);
    const std::shared_ptr<CVQCatalog> before = Catalog();
    CVQCatModulePtr module;
    ASSERT_TRUE(before->GetModule(GUID_CM_ISNotes, &module));
    const auto notes = VQQueryInterface<CVQCatModuleISNotesI>(module, IID_CVQCatModuleISNotesI);
    {
        // No file may grow: the first page the note changes cannot be kept aside.
        const fs::path journal = catalogPath.string() + "-journal";
        ScopedFileSizeLimit full(fs::exists(journal) ? fs::file_size(journal) : 0);
        CVQISNotePtr note;
        EXPECT_FALSE(notes->AddISNote(scanned, note) && notes->UpdateISNote(note));
    }
    ASSERT_TRUE(before->IsTransactionLost(nullptr));
    SaveCommand();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, LoadResStringOrThrow(46014));
    std::wstring noRoom = qbwin::SystemMessageText(ERROR_DISK_FULL);
    noRoom.resize(noRoom.size() - 2);
    EXPECT_NE(boxes[0].content.find(noRoom), std::wstring::npos) << qbwin::WideToUtf8(boxes[0].content);
    EXPECT_NE(boxes[0].content.find(LoadResStringOrThrow(46015)), std::wstring::npos);
    // The file as last saved is open again, and works.
    ASSERT_NE(Catalog(), nullptr);
    EXPECT_NE(Catalog(), before);
    EXPECT_EQ(OpenPath(), catalogPath.wstring());
    EXPECT_FALSE(Catalog()->IsModified());
    EXPECT_FALSE(TitleMarked()) << frame->windowTitle().toStdString();
    EXPECT_EQ(DiscNames(*Catalog()).size(), entries);
    EXPECT_NE(ScanThroughEngine(Catalog(), source.wstring()), 0u);
    SaveCommand();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(Catalog()->IsModified());
}

} // namespace
