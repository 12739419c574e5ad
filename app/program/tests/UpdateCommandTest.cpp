// Command 169 in the whole program: a temporary tree catalogued through the engine's scan
// command (standing for a disc; a scan through 161 is not yet known to finish in the
// program) is selected and updated through the update-folder dialog and the scan progress
// window; the file added to the tree since is in the catalogue after. An entry made from a
// folder of a drive is updated by that folder, the update tells what it changed (also in
// the scan log), and its questions open over the progress window.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/shell/frame/CMainFrame.h"
#include "catalog/catalog/CVQCatalog.h"
#include "dialogs/scan/progress/CVQDlgScanProgress.h"
#include "dialogs/scan/update/CVQDlgUpdateFolder.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"
#include "catalog/sessions/CCatModuleI.h"
#include "core/resources/VQResources.h"
#include "services/commands/scan/CVQCommandUpdateImpl.h"
#include "services/commands/scan/EntryFolders.h"
#include "uifw/views/CAppViewManager.h"
#include "views/nav/views/CAppViewScanLogImpl.h"
#include "views/nav/views/CSplitViewSessionData.h"
#include "views/nav/views/CSplitViewSessionsList.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQCommandState.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

constexpr UINT kCmdUpdateItems = 169;

class UpdateCommandTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(fs::exists("demo/demo.vqdb")) << "the build makes the demo catalogue beside the program";
        fs::copy_file("demo/demo.vqdb", dir.Path() / "demo.vqdb");
        SAppEnvironment env = ProgramEnv();
        env.runModal = [this](QDialog& dialog) { return onDialog ? onDialog(dialog) : 0; };
        ASSERT_TRUE(Start(std::move(env), {L"/nosplash", dir.WPath("demo.vqdb")}));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        frame->resize(1100, 760);
        frame->show();
        qbtest::PumpEvents(50);
        ASSERT_TRUE(app->GetCatalogModel(catalogModel));
        ASSERT_NE(catalogModel->GetCatalog(), nullptr);
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdWString());
            details.push_back(box.informativeText().toStdWString());
            // Told at once: the owner may be gone when the test looks.
            QWidget* owner = box.parentWidget();
            owners.push_back(owner == nullptr         ? "none"
                             : owner == frame         ? "main window"
                             : owner == progress      ? "progress window"
                                                      : owner->metaObject()->className());
            if (!boxShot.empty()) {
                qbtest::SaveScreenshot(&box, boxShot);
                boxShot.clear();
            }
            // A box without that answer (the account: OK alone) is closed with OK.
            if (!QBUI::ClickTaskDialogButton(box, boxAnswer))
                QBUI::ClickTaskDialogButton(box, QBUI::kIdOk);
        });
    }
    void TearDown() override
    {
        if (catalogModel && catalogModel->GetCatalog()) {
            EXPECT_EQ(catalogModel->GetCatalog()->Save(), S_OK);
        }
        ProgramTestFixture::TearDown();
        QBUI::CTaskDialog::SetAutoAnswerHook({});
    }
    std::shared_ptr<CVQCatalog> Catalog() const { return catalogModel->GetCatalog(); }

    QBUI::CMainFrame* frame = nullptr;
    std::shared_ptr<CVQAppModelCatalogImpl> catalogModel;
    // Runs the update of the selected entry through its dialog, with the update-mode radio
    // given and the path of its drive typed in; the dialog is shown to look at before OK.
    void RunUpdate(const CVQISPtr& entry, const std::wstring& drive, int modeRadio, const std::string& shot,
                   const std::function<void(QBUI::CVQDlgUpdateFolder&)>& look = {})
    {
        SISKey key;
        ASSERT_EQ(GetISRef(*entry, key), 1);
        std::shared_ptr<CVQAppModelISViewImpl> isView;
        ASSERT_TRUE(app->GetISViewModel(isView));
        isView->SetSelection(key, {key}, 0);
        qbtest::PumpEvents(20);
        onDialog = [&](QDialog& dialog) {
            if (auto* update = dynamic_cast<QBUI::CVQDlgUpdateFolder*>(&dialog)) {
                ++updateDialogs;
                update->show();
                qbtest::PumpEvents(20);
                auto* path =
                    qobject_cast<QLineEdit*>(QBUI::FindWidgetById(update, QBUI::CVQDlgUpdateBase::kIdScanPath));
                auto* mode = qobject_cast<QAbstractButton*>(
                    QBUI::FindWidgetById(update, QBUI::CVQDlgUpdateFolder::kIdModeFirst + modeRadio));
                if (!path || !mode)
                    return 0;
                path->setText(QString::fromStdWString(drive + L"/"));
                emit path->editingFinished();
                mode->click();
                qbtest::PumpEvents(20);
                if (look)
                    look(*update);
                qbtest::SaveScreenshot(update, shot);
                if (auto* ok = qobject_cast<QAbstractButton*>(QBUI::FindWidgetById(update, kIdOk)))
                    ok->click();
                qbtest::PumpEvents();
                return update->result();
            }
            // The scan progress: it closes itself when the update ends (a guard against a hang).
            ++progressWindows;
            progress = &dialog;
            QTimer::singleShot(120000, &dialog, [&dialog] {
                ADD_FAILURE() << "the progress window did not close";
                dialog.reject();
            });
            const int result = dialog.exec();
            progress = nullptr;
            return result;
        };
        frame->OnCmdMsg(kCmdUpdateItems, CN_COMMAND, nullptr, nullptr);
        qbtest::PumpEvents(50);
    }

    // The media-reading sessions of the open catalogue.
    std::shared_ptr<VQReadISMedia::CCatModuleI> Sessions() const
    {
        CVQCatModulePtr module;
        if (!Catalog()->GetModule(GUID_CM_ISMediaReader, &module))
            return nullptr;
        return VQQueryInterface<VQReadISMedia::CCatModuleI>(module, IID_VQReadISMediaCatModuleI);
    }

    std::function<int(QDialog&)> onDialog;
    std::vector<std::wstring> boxes;
    std::vector<std::wstring> details;
    std::vector<std::string> owners;
    std::string boxShot;
    int boxAnswer = QBUI::kIdCancel;
    int updateDialogs = 0;
    int progressWindows = 0;
    QDialog* progress = nullptr;
};

} // namespace

TEST_F(UpdateCommandTest, UpdatingAScannedEntryAddsTheNewFile)
{
    ScopedTempDir tree;
    tree.Write("docs/a.txt", "alpha");
    tree.Write("b.txt", "bravo");
    CVolumeServiceTestDouble volumes;
    volumes.SetDrive({tree.WPath(), L"TREE", 0x2468ACE0});

    // The entry, catalogued through the engine's scan command.
    const std::shared_ptr<CVQCatalog> catalog = Catalog();
    const std::uint64_t entryId = ScanThroughEngine(catalog, tree.WPath());
    ASSERT_NE(entryId, 0u);
    qbtest::PumpEvents(50);
    CVQISPtr entry;
    ASSERT_EQ(catalog->GetISModule()->GetIS(entryId, entry), S_OK) << "the scan made the entry";
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(GetISDisplayName(entry), L"TREE");
    CVQISPtr docs;
    ASSERT_TRUE(FindISChildByName(entry, L"docs", &docs) && docs);
    EXPECT_FALSE(FindISChildByName(docs, L"new.txt"));

    // The medium gained a file; the entry is selected as a list selects it.
    tree.Write("docs/new.txt", "new");
    SISKey key;
    ASSERT_EQ(GetISRef(*entry, key), 1);
    std::shared_ptr<CVQAppModelISViewImpl> isView;
    ASSERT_TRUE(app->GetISViewModel(isView));
    isView->SetSelection(key, {key}, 0);
    qbtest::PumpEvents(20);
    ASSERT_TRUE(QueryCommandState(*frame, kCmdUpdateItems).enabled) << "169 has its dialogs";

    int updateDialogs = 0;
    int progressWindows = 0;
    onDialog = [&](QDialog& dialog) {
        if (auto* update = dynamic_cast<QBUI::CVQDlgUpdateFolder*>(&dialog)) {
            ++updateDialogs;
            update->show();
            qbtest::PumpEvents(20);
            EXPECT_EQ(update->GetRestriction(), 0) << "the entry alone";
            // The tree is no mount point of the machine's drive list: its path is typed.
            auto* path = qobject_cast<QLineEdit*>(QBUI::FindWidgetById(update, QBUI::CVQDlgUpdateBase::kIdScanPath));
            if (!path)
                return 0;
            path->setText(QString::fromStdWString(tree.WPath() + L"/"));
            emit path->editingFinished();
            EXPECT_TRUE(update->IsMediumMatching());
            qbtest::SaveScreenshot(update, "program_update_folder");
            if (auto* ok = qobject_cast<QAbstractButton*>(QBUI::FindWidgetById(update, kIdOk)))
                ok->click();
            qbtest::PumpEvents();
            return update->result();
        }
        // The scan progress: it closes itself when the update ends (a guard against a hang).
        ++progressWindows;
        QTimer::singleShot(120000, &dialog, [&dialog] {
            ADD_FAILURE() << "the progress window did not close";
            dialog.reject();
        });
        return dialog.exec();
    };
    frame->OnCmdMsg(kCmdUpdateItems, CN_COMMAND, nullptr, nullptr);
    qbtest::PumpEvents(50);
    EXPECT_EQ(updateDialogs, 1);
    EXPECT_EQ(progressWindows, 1);
    // Only the account of what the update did.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], LoadResStringOrThrow(CVQCommandUpdateImpl::kDoneTextId));
    EXPECT_EQ(details[0].rfind(FormatStringID(CVQCommandUpdateImpl::kAddedTextId, L"1"), 0), 0u)
        << qbwin::WideToUtf8(details[0]);
    CVQISPtr added;
    EXPECT_TRUE(FindISChildByName(docs, L"new.txt", &added) && added) << "the update added the new file";
    qbtest::SaveScreenshot(frame, "program_after_update");
}

// A disc entry made from a folder of a drive: its update proposes that folder (not the
// whole drive, asks nothing about it), and after a file and a folder were added to it and a
// file deleted, exactly that is done and told, in a box and in the scan log; what lies
// beside the folder on the drive stays out of the catalogue.
TEST_F(UpdateCommandTest, AFolderDiscIsUpdatedByItsFolderAndTheUpdateTellsWhatChanged)
{
    ScopedTempDir drive;
    drive.Write("photos/a.txt", "alpha");
    drive.Write("photos/old.txt", "old");
    drive.Write("photos/trip/b.txt", "bravo");
    drive.Write("beside.txt", "not scanned");
    CVolumeServiceTestDouble volumes;
    volumes.SetDrive({drive.WPath(), L"DATA", 0x13572468});

    const std::shared_ptr<CVQCatalog> catalog = Catalog();
    const std::uint64_t entryId = ScanThroughEngine(catalog, drive.WPath("photos"));
    ASSERT_NE(entryId, 0u);
    qbtest::PumpEvents(50);
    CVQISPtr entry;
    ASSERT_EQ(catalog->GetISModule()->GetIS(entryId, entry), S_OK);
    CVQISPtr photos;
    ASSERT_TRUE(FindISChildByName(entry, L"photos", &photos) && photos);
    const CVQISPtr old = [&] {
        CVQISPtr item;
        EXPECT_TRUE(FindISChildByName(photos, L"old.txt", &item));
        return item;
    }();
    std::size_t sessionsBefore = 0;
    ASSERT_NE(Sessions(), nullptr);
    ASSERT_TRUE(Sessions()->GetSessionCount(sessionsBefore));

    drive.Write("photos/new.txt", "new");
    drive.Write("photos/newdir/c.txt", "charlie");
    std::filesystem::remove(drive.Path() / "photos" / "old.txt");
    drive.Write("more.txt", "also beside");

    boxShot = "program_update_account";
    boxAnswer = QBUI::kIdOk;
    RunUpdate(entry, drive.WPath(), 1, "program_update_folder_disc", [&](QBUI::CVQDlgUpdateFolder& update) {
        EXPECT_EQ(update.GetRestriction(), 1) << "the folder, not the whole disc entry";
        EXPECT_EQ(update.GetFolders(), std::vector<std::wstring>{drive.WPath("photos")});
        EXPECT_TRUE(update.IsMediumMatching());
    });
    EXPECT_EQ(updateDialogs, 1);
    EXPECT_EQ(progressWindows, 1);

    // Told once, at the end: two added, one removed, nothing read again.
    ASSERT_EQ(boxes.size(), 1u) << "no question about the whole drive, one account";
    EXPECT_EQ(boxes[0], LoadResStringOrThrow(CVQCommandUpdateImpl::kDoneTextId));
    EXPECT_EQ(details[0], FormatStringID(CVQCommandUpdateImpl::kAddedTextId, L"2") + L"\n" +
                              FormatStringID(CVQCommandUpdateImpl::kRemovedTextId, L"1"));
    EXPECT_EQ(owners[0], "main window");

    // The catalogue holds exactly that.
    photos = nullptr;
    ASSERT_TRUE(FindISChildByName(entry, L"photos", &photos) && photos);
    std::vector<std::wstring> names;
    const CVQISColExPtr children = GetISChildrenCol(photos);
    for (const CVQISPtr& child : *children)
        names.push_back(GetISDisplayName(child));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a.txt", L"new.txt", L"newdir", L"trip"}));
    CVQISPtr newdir;
    ASSERT_TRUE(FindISChildByName(photos, L"newdir", &newdir) && newdir);
    EXPECT_TRUE(FindISChildByName(newdir, L"c.txt"));
    EXPECT_EQ(GetISChildrenCol(entry)->GetCount(), 1u) << "nothing beside the folder came in";
    const std::vector<ULONGLONG> left = photos->GetChildIDs();
    EXPECT_EQ(std::count(left.begin(), left.end(), old->GetID()), 0) << "the deleted file left";

    // The scan log holds the update's session with what it changed.
    std::size_t sessionsAfter = 0;
    ASSERT_TRUE(Sessions()->GetSessionCount(sessionsAfter));
    ASSERT_EQ(sessionsAfter, sessionsBefore + 1);
    frame->OnCmdMsg(910, CN_COMMAND, nullptr, nullptr);
    qbtest::PumpEvents(50);
    const auto manager = app->GetUIEngine()->GetViewManager();
    std::size_t position = 0;
    ASSERT_TRUE(manager->FindFirstOfKind(QBUI::kAppViewScanLog, position));
    const auto log = std::dynamic_pointer_cast<QBUI::CAppViewScanLogImpl>(manager->GetViewAt(position));
    ASSERT_NE(log, nullptr);
    QBUI::CSplitViewSessionsList& list = *log->GetSessionsList();
    ASSERT_EQ(static_cast<std::size_t>(list.topLevelItemCount()), sessionsAfter);
    list.setCurrentItem(list.topLevelItem(static_cast<int>(sessionsAfter) - 1));
    qbtest::PumpEvents(20);
    const QAbstractItemModel* rows = log->GetSessionData()->model();
    std::vector<std::wstring> lines;
    for (int row = 0; row < rows->rowCount(); ++row)
        lines.push_back(rows->index(row, 0).data().toString().toStdWString() + L": " +
                        rows->index(row, 1).data().toString().toStdWString());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"new.txt: " + LoadResStringOrThrow(46103),
                                                L"newdir: " + LoadResStringOrThrow(46103),
                                                L"photos: " + LoadResStringOrThrow(46105)}));
    qbtest::SaveScreenshot(frame, "program_update_scan_log");

    // The entry keeps its folder for the next update, in the saved file too.
    ASSERT_EQ(catalog->Save(), S_OK);
    std::vector<std::wstring> kept;
    EXPECT_EQ(ReadEntryFolders(*catalog, entryId, kept), S_OK);
    EXPECT_EQ(kept, std::vector<std::wstring>{L"photos"});
}

// Two items are gone from the medium, one with a note the update does not keep: the plain
// one goes, the question about the other comes from the scan's worker and opens over the
// progress window, and "No" keeps the item with its note.
TEST_F(UpdateCommandTest, AQuestionOfTheUpdateOpensOverTheProgressWindow)
{
    ScopedTempDir drive;
    drive.Write("docs/noted.txt", "with a note");
    drive.Write("docs/plain.txt", "plain");
    CVolumeServiceTestDouble volumes;
    volumes.SetDrive({drive.WPath(), L"DOCS", 0x1122AABB});
    const std::shared_ptr<CVQCatalog> catalog = Catalog();
    const std::uint64_t entryId = ScanThroughEngine(catalog, drive.WPath("docs"));
    ASSERT_NE(entryId, 0u);
    qbtest::PumpEvents(50);
    CVQISPtr entry;
    ASSERT_EQ(catalog->GetISModule()->GetIS(entryId, entry), S_OK);
    const CVQISPtr noted = [&] {
        CVQISPtr docs, item;
        EXPECT_TRUE(FindISChildByName(entry, L"docs", &docs) && docs && FindISChildByName(docs, L"noted.txt", &item));
        return item;
    }();
    ASSERT_NE(noted, nullptr);
    CVQCatModulePtr module;
    ASSERT_TRUE(catalog->GetModule(GUID_CM_ISNotes, &module));
    const auto notes = VQQueryInterface<CVQCatModuleISNotesI>(module, IID_CVQCatModuleISNotesI);
    ASSERT_NE(notes, nullptr);
    CVQISNotePtr note;
    ASSERT_TRUE(notes->AddISNote(noted->GetID(), note));
    note->SetText(L"Do not lose me.");
    ASSERT_TRUE(notes->UpdateISNote(note));
    std::filesystem::remove(drive.Path() / "docs" / "noted.txt");
    std::filesystem::remove(drive.Path() / "docs" / "plain.txt");
    // Notes are not kept by the update: the user is asked before one is lost.
    app->GetAppSettings()->m_strUpdateCleanerExclusions.clear();

    boxShot = "program_update_question";
    boxAnswer = QBUI::kIdNo;
    RunUpdate(entry, drive.WPath(), 1, "program_update_noted");
    ASSERT_EQ(boxes.size(), 2u) << "the question, then the account";
    EXPECT_NE(details[0].find(L"noted.txt"), std::wstring::npos) << qbwin::WideToUtf8(details[0]);
    EXPECT_EQ(owners[0], "progress window") << "the question opens over the progress window";
    EXPECT_EQ(owners[1], "main window");
    EXPECT_NE(details[1].find(FormatStringID(CVQCommandUpdateImpl::kKeptTextId, L"1")), std::wstring::npos)
        << qbwin::WideToUtf8(details[1]);
    CVQISPtr docs;
    ASSERT_TRUE(FindISChildByName(entry, L"docs", &docs) && docs);
    EXPECT_TRUE(FindISChildByName(docs, L"noted.txt")) << "No keeps the noted item";
    EXPECT_FALSE(FindISChildByName(docs, L"plain.txt")) << "the plain file was not asked about";
    EXPECT_TRUE(notes->HasISNotes(noted->GetID()));
}
