#include "app/shell/tests/CatalogCommandsFixture.h"
#include "app/shell/catalog/CCatalogSaveDecisionShellImpl.h"
#include "catalog/repair/CatalogRepair.h"
#include "catalog/module/CatalogCodes.h"
#include "testsupport/database/DbTestSupport.h"

namespace {

TEST_F(CatalogCommandsTest, OpenFailuresAnswerWithTheirCodeAndTheRightWarning)
{
    const std::wstring text = dir.WPath("notes.vqdb");
    std::ofstream(dir.Path() / "notes.vqdb") << "just some text, not a catalogue\n";
    const std::wstring locked = MakeCatalogFile("held.vqdb");
    std::shared_ptr<CVQCatalog> holder;
    ASSERT_EQ(CVQCatalog::Open(locked, holder), S_OK); // another user of the file

    struct Case {
        const char* what;
        std::wstring path;
        bool report;
        HRESULT code;
        std::wstring warning; // empty: no box at all
    };
    const Case cases[] = {
        {"a missing file is silent", dir.WPath("gone.vqdb"), true, kNotFound, L""},
        {"a text file is named as no catalogue", text, true, kNotACatalog, FormatStringID(7132, text)},
        {"without the report flag it is a plain failure", text, false, kNotACatalog, Res(7110)},
        {"a catalogue held by another user", locked, true, kLocked, Res(7110)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        int splashHidden = 0;
        EXPECT_EQ(OpenCatalogUI(Env(), c.path, c.report, [&] { ++splashHidden; }), c.code);
        EXPECT_EQ(Open(), nullptr);
        EXPECT_FALSE(frame->IsCatalogOpen());
        if (c.warning.empty()) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(splashHidden, 0);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.warning);
            EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
            EXPECT_EQ(splashHidden, 1);
        }
    }
    EXPECT_EQ(engine->GetRecentFileList()[0], L"");
    holder->Close();
}

TEST_F(CatalogCommandsTest, OpeningTheSameFileTwiceReopensItAsTheDocument)
{
    const std::wstring path = MakeCatalogFile("films.vqdb", 2);
    ASSERT_EQ(OpenCatalogUI(Env(), path, true, {}), S_OK);
    const auto first = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(OpenCatalogUI(Env(), path, true, {}), S_OK);
    ASSERT_NE(Open(), nullptr);
    EXPECT_NE(Open(), first); // closed and opened again, not kept
    EXPECT_TRUE(boxes.empty());

    EXPECT_TRUE(frame->IsCatalogOpen());
    EXPECT_EQ(engine->GetCatalogDocInfo()->GetPath(), path);
    EXPECT_EQ(engine->GetRecentFileList()[0], path);
    EXPECT_EQ(engine->GetRecentFileList()[1], L""); // listed once
    EXPECT_EQ(frame->windowTitle().toStdWString().rfind(L"films.vqdb", 0), 0u);
    EXPECT_EQ(view->GetCurrentISRef(), RootKey());
    SISKey focused;
    SISKeyArray selected;
    ASSERT_TRUE(view->GetSelection(&focused, &selected));
    EXPECT_EQ(focused, RootKey());
}

TEST_F(CatalogCommandsTest, NewCatalogueIsSavedWithItsRootCurrentAndSelected)
{
    pick = dir.WPath("new.vqdb");
    Command(CCmdCtrlCatalog::kCmdNew);
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(fs::exists(dir.Path() / "new.vqdb"));
    EXPECT_FALSE(IsAnyModelModified());
    EXPECT_TRUE(frame->IsCatalogOpen());
    EXPECT_EQ(view->GetCurrentISRef(), RootKey());
    SISKey focused;
    SISKeyArray selected;
    ASSERT_TRUE(view->GetSelection(&focused, &selected));
    EXPECT_EQ(focused, RootKey());
    EXPECT_EQ(selected, SISKeyArray{RootKey()});
    EXPECT_EQ(engine->GetCatalogDocInfo()->GetPath(), pick);
    EXPECT_EQ(engine->GetRecentFileList()[0], pick);
    EXPECT_EQ(settings->m_strLastCatalogPath, pick);

    // A cancelled file dialog changes nothing.
    pick.clear();
    const auto before = Open();
    Command(CCmdCtrlCatalog::kCmdNew);
    EXPECT_EQ(fileDialogs, 2);
    EXPECT_EQ(Open(), before);
}

// The new-catalogue dialog carries the command's name and starts in the program's catalogue
// folder until the user has chosen another.
TEST_F(CatalogCommandsTest, TheNewCatalogueDialogIsTitledByItsCommandAndStartsInTheCatalogueFolder)
{
    const fs::path catalogs = dir.Path() / "My Quillbrook Catalogs";
    fs::create_directories(catalogs);
    engine->GetCatalogDocInfo()->SetDefaultFolder(qbwin::Utf8ToWide(catalogs.string()));
    QString title;
    QString folder;
    SetFileDialogShownHook([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        folder = dialog.directory().absolutePath();
        dialog.selectFile(QString::fromStdString((catalogs / "mine.vqdb").string()));
        static_cast<QDialog&>(dialog).accept();
    });
    Command(CCmdCtrlCatalog::kCmdNew);
    EXPECT_EQ(title, "New Catalog");
    EXPECT_EQ(folder.toStdString(), catalogs.string());
    ASSERT_NE(Open(), nullptr);

    // The folder chosen last wins from then on.
    const fs::path other = dir.Path() / "elsewhere";
    fs::create_directories(other);
    engine->GetCatalogDocInfo()->SetInitialFolder(qbwin::Utf8ToWide(other.string()));
    SetFileDialogShownHook([&](QFileDialog& dialog) {
        folder = dialog.directory().absolutePath();
        dialog.reject();
    });
    Command(CCmdCtrlCatalog::kCmdNew);
    EXPECT_EQ(folder.toStdString(), other.string());
}

TEST_F(CatalogCommandsTest, FailedCreationOverAnExistingCatalogueKeepsItAndSaysSo)
{
    const std::wstring path = MakeCatalogFile("keep.vqdb", 3);
    ASSERT_EQ(FoldersOf(path), 3u);
    {
        ScopedFactory failing(GUID_CM_ISAttrSrch, std::make_shared<CFailingFactory>());
        EXPECT_EQ(CVQUICmdCatalogNew(Env()).Execute(path), E_OUTOFMEMORY);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, FormatStringID(7133, path));
    EXPECT_EQ(Open(), nullptr);
    EXPECT_FALSE(frame->IsCatalogOpen());
    EXPECT_EQ(FoldersOf(path), 3u);
    EXPECT_EQ(engine->GetRecentFileList()[0], L"");

    // Made anew over it when nothing fails.
    EXPECT_EQ(CVQUICmdCatalogNew(Env()).Execute(path), S_OK);
    CloseCatalogUI(Env());
    EXPECT_EQ(FoldersOf(path), 0u);
}

TEST_F(CatalogCommandsTest, SavePromptAnswersDecideWhetherCloseGoesOnAndWhatIsKept)
{
    struct Case {
        const char* what;
        int answer;
        bool staysOpen;
        DWORD foldersOnDisk;
    };
    const Case cases[] = {
        {"Cancel stops the close", QBUI::kIdCancel, true, 0},
        {"No closes without saving", QBUI::kIdNo, false, 0},
        {"Yes saves, then closes", QBUI::kIdYes, false, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = MakeCatalogFile("prompt" + std::to_string(n++) + ".vqdb");
        ASSERT_EQ(OpenCatalogUI(Env(), path, true, {}), S_OK);
        AddFolder(L"Photos");
        boxes.clear();
        answers = {c.answer};
        Command(CCmdCtrlCatalog::kCmdClose);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, Res(9502));
        EXPECT_EQ(Open() != nullptr, c.staysOpen);
        EXPECT_EQ(frame->IsCatalogOpen(), c.staysOpen);
        if (c.staysOpen) {
            EXPECT_TRUE(IsAnyModelModified());
            CloseCatalogUI(Env());
        }
        EXPECT_EQ(FoldersOf(path), c.foldersOnDisk);
    }
    // Nothing modified: no question.
    const std::wstring path = MakeCatalogFile("clean.vqdb");
    ASSERT_EQ(OpenCatalogUI(Env(), path, true, {}), S_OK);
    boxes.clear();
    Command(CCmdCtrlCatalog::kCmdClose);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Open(), nullptr);
}

TEST_F(CatalogCommandsTest, YesWithAFailingSaveStopsTheCommand)
{
    const std::wstring path = MakeCatalogFile("unsaved.vqdb");
    const std::wstring other = MakeCatalogFile("other.vqdb");
    pick = other;
    for (UINT id : {CCmdCtrlCatalog::kCmdNew, CCmdCtrlCatalog::kCmdOpen, CCmdCtrlCatalog::kCmdClose,
                    CCmdCtrlCatalog::kCmdRecentFirst}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(OpenCatalogUI(Env(), path, true, {}), S_OK);
        const auto opened = Open();
        LoadTestModule(true);
        ASSERT_TRUE(IsAnyModelModified());
        boxes.clear();
        fileDialogs = 0;
        answers = {QBUI::kIdYes};
        Command(id);
        // The save prompt, then what the failed save says.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text, Res(9502));
        EXPECT_EQ(boxes[1].text, kCatalogNotSavedText);
        // Open asks only once the chosen file was found to be a catalogue; New asks first.
        EXPECT_EQ(fileDialogs, id == CCmdCtrlCatalog::kCmdOpen ? 1 : 0);
        EXPECT_EQ(Open(), opened);
        EXPECT_TRUE(frame->IsCatalogOpen());
        EXPECT_TRUE(IsAnyModelModified());
        testFactory->made->throwOnFlush = false;
        testFactory->made->modified = false;
    }
}

TEST_F(CatalogCommandsTest, RecentEntriesOpenTheirFileAndOnesOutsideTheListDoNothing)
{
    const std::wstring first = MakeCatalogFile("first.vqdb");
    const std::wstring second = MakeCatalogFile("second.vqdb", 1);
    ASSERT_EQ(OpenCatalogUI(Env(), first, true, {}), S_OK);
    ASSERT_EQ(OpenCatalogUI(Env(), second, true, {}), S_OK);
    ASSERT_EQ(engine->GetRecentFileList()[1], first);

    AddFolder(L"Unsaved");
    const auto opened = Open();
    Command(CCmdCtrlCatalog::kCmdRecentLast); // no such entry: nothing asked, nothing done
    Command(CCmdCtrlCatalog::kCmdRecentFirst + 2);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Open(), opened);

    answers = {QBUI::kIdNo};
    Command(CCmdCtrlCatalog::kCmdRecentFirst + 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(engine->GetCatalogDocInfo()->GetPath(), first);
    EXPECT_EQ(engine->GetRecentFileList()[0], first);
    CloseCatalogUI(Env()); // the program reads one catalogue at a time
    EXPECT_EQ(FoldersOf(second), 1u); // the No left the folder unsaved
}

TEST_F(CatalogCommandsTest, OpenCommandTakesTheChosenFileAndNamesAnUnreadableOne)
{
    const std::wstring path = MakeCatalogFile("chosen.vqdb");
    pick = path;
    Command(CCmdCtrlCatalog::kCmdOpen);
    EXPECT_EQ(engine->GetCatalogDocInfo()->GetPath(), path);
    ASSERT_NE(Open(), nullptr);

    // A text file chosen while a modified catalogue is open: named as no catalogue before
    // anything is asked or closed; the catalogue stays open with its changes.
    AddFolder(L"Unsaved");
    const auto opened = Open();
    std::ofstream(dir.Path() / "text.vqdb") << "plain text";
    pick = dir.WPath("text.vqdb");
    Command(CCmdCtrlCatalog::kCmdOpen);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, FormatStringID(7132, pick));
    EXPECT_EQ(Open(), opened);
    EXPECT_TRUE(frame->IsCatalogOpen());
    EXPECT_TRUE(IsAnyModelModified());
    EXPECT_EQ(engine->GetCatalogDocInfo()->GetPath(), path);
    // The same through the open operation itself (the command line, the start page).
    boxes.clear();
    EXPECT_EQ(OpenCatalogUI(Env(), pick, true, {}), kNotACatalog);
    EXPECT_EQ(Open(), opened);
    EXPECT_TRUE(frame->IsCatalogOpen());
    EXPECT_EQ(boxes.size(), 1u);
}

// A recent catalogue that is gone says so and offers to leave the list; nothing else changes.
TEST_F(CatalogCommandsTest, AMissingRecentCatalogueIsNamedAndMayBeRemovedFromTheList)
{
    const std::wstring gone = MakeCatalogFile("gone.vqdb");
    const std::wstring kept = MakeCatalogFile("kept.vqdb");
    ASSERT_EQ(OpenCatalogUI(Env(), gone, true, {}), S_OK);
    ASSERT_EQ(OpenCatalogUI(Env(), kept, true, {}), S_OK);
    ASSERT_EQ(engine->GetRecentFileList()[1], gone);
    fs::remove(dir.Path() / "gone.vqdb");
    const auto opened = Open();

    struct {
        int answer;
        bool listed;
    } const cases[] = {{QBUI::kIdNo, true}, {QBUI::kIdYes, false}};
    for (const auto& c : cases) {
        boxes.clear();
        answers = {c.answer};
        Command(CCmdCtrlCatalog::kCmdRecentFirst + 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, FormatStringID(7156, gone));
        EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(engine->GetRecentFileList()[0], kept);
        EXPECT_EQ(engine->GetRecentFileList()[1], c.listed ? gone : L"");
        EXPECT_EQ(Open(), opened);
    }
}

// The wizards and managers run through the seams their libraries fill: each command is on
// once its seam is there and hands it the frame and what it needs; the category manager is
// not asked without an open catalogue, and the scan-profile manager, which manages the open
// catalogue's profiles, is off until one is open.
TEST_F(CatalogCommandsTest, DialogSeamsTurnTheirCommandsOnAndRunThem)
{
    std::vector<std::string> runs;
    SCatalogDialogSeams seams = frame->GetCatalogController().GetDialogSeams();
    seams.xmlWizard = [&](QWidget* owner, bool importing) {
        EXPECT_EQ(owner, frame.get());
        runs.push_back(importing ? "import" : "export");
    };
    seams.categoryManager = [&](QWidget* owner, const std::shared_ptr<CVQCatalog>& open) {
        EXPECT_EQ(owner, frame.get());
        EXPECT_EQ(open, Open());
        runs.push_back("categories");
    };
    seams.scanProfiles = [&](QWidget* owner) {
        EXPECT_EQ(owner, frame.get());
        runs.push_back("profiles");
    };
    frame->GetCatalogController().SetDialogSeams(seams);
    const UINT ids[] = {CCmdCtrlCatalog::kCmdExportXml, CCmdCtrlCatalog::kCmdImportXml,
                        CCmdCtrlCatalog::kCmdCategories, CCmdCtrlCatalog::kCmdScanProfiles};
    for (UINT id : ids) {
        EXPECT_EQ(QueryCommandState(*frame, id).enabled, id != CCmdCtrlCatalog::kCmdScanProfiles) << id;
        Command(id);
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"export", "import"})); // no catalogue open

    ASSERT_EQ(OpenCatalogUI(Env(), MakeCatalogFile("seams.vqdb"), true, {}), S_OK);
    runs.clear();
    EXPECT_TRUE(QueryCommandState(*frame, CCmdCtrlCatalog::kCmdScanProfiles).enabled);
    Command(CCmdCtrlCatalog::kCmdCategories);
    Command(CCmdCtrlCatalog::kCmdScanProfiles);
    EXPECT_EQ(runs, (std::vector<std::string>{"categories", "profiles"}));

    frame->GetCatalogController().SetDialogSeams({});
    for (UINT id : ids)
        EXPECT_FALSE(QueryCommandState(*frame, id).enabled) << id;
}

TEST_F(CatalogCommandsTest, DialogsStillToComeAreDisabledAndTheOthersEnabled)
{
    for (UINT id : {CCmdCtrlCatalog::kCmdExportXml, CCmdCtrlCatalog::kCmdImportXml,
                    CCmdCtrlCatalog::kCmdCategories, CCmdCtrlCatalog::kCmdScanProfiles})
        EXPECT_FALSE(QueryCommandState(*frame, id).enabled) << id;
    for (UINT id : {CCmdCtrlCatalog::kCmdNew, CCmdCtrlCatalog::kCmdOpen, CCmdCtrlCatalog::kCmdSave,
                    CCmdCtrlCatalog::kCmdClose, CCmdCtrlCatalog::kCmdRepair, CCmdCtrlCatalog::kCmdCompact,
                    CCmdCtrlCatalog::kCmdRecentFirst, CCmdCtrlCatalog::kCmdRecentLast})
        EXPECT_TRUE(QueryCommandState(*frame, id).enabled) << id;
}

TEST_F(CatalogCommandsTest, SaveCommandSavesAndRefreshesTheTitle)
{
    const std::wstring path = MakeCatalogFile("saved.vqdb");
    ASSERT_EQ(OpenCatalogUI(Env(), path, true, {}), S_OK);
    AddFolder(L"Music");
    catalog->Notify(0, nullptr); // the frame's title follows the models' messages
    EXPECT_NE(frame->windowTitle().indexOf('*'), -1);
    Command(CCmdCtrlCatalog::kCmdSave);
    EXPECT_FALSE(IsAnyModelModified());
    EXPECT_EQ(frame->windowTitle().indexOf('*'), -1);
    // A save that fails answers its failure and leaves the catalogue modified.
    LoadTestModule(true);
    boxes.clear();
    EXPECT_EQ(SaveCatalogUI(Env()), E_FAIL);
    EXPECT_TRUE(IsAnyModelModified());
    // ... and tells the user, who would otherwise think the work safe.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].text, kCatalogNotSavedText);
    EXPECT_FALSE(boxes[0].content.empty());
    testFactory->made->throwOnFlush = false;
    CloseCatalogUI(Env());
    EXPECT_EQ(FoldersOf(path), 1u);
}

TEST_F(CatalogCommandsTest, ADamagedCatalogueIsSavedOverOnlyWhenTheUserSaysSo)
{
    catalog->SetSaveDecision(std::make_shared<CCatalogSaveDecisionShellImpl>(frame.get()));
    const std::wstring path = MakeCatalogFile("damaged.vqdb");
    ASSERT_EQ(OpenCatalogUI(Env(), path, true, {}), S_OK);
    const std::shared_ptr<CVQCatalog> opened = catalog->GetCatalog();
    // The open left SQLite's read of every page to a worker; the first save takes its answer.
    EXPECT_TRUE(opened->IsFileCheckPending());
    AddFolder(L"Music");
    // As when that answer was damage.
    opened->HoldSaves(true, L"The file is damaged: page 7 is never used");
    boxes.clear();
    answers = {CCatalogSaveDecisionShellImpl::kCancel};
    EXPECT_EQ(SaveCatalogUI(Env()), VQ_E_CAT_DAMAGED);
    EXPECT_FALSE(opened->IsFileCheckPending());
    // The question says what was found; declining needs no error box after it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].content.find(L"page 7"), std::wstring::npos);
    EXPECT_TRUE(IsAnyModelModified());
    answers = {CCatalogSaveDecisionShellImpl::kSaveAnyway};
    EXPECT_EQ(SaveCatalogUI(Env()), S_OK);
    EXPECT_FALSE(IsAnyModelModified());
    CloseCatalogUI(Env());
    EXPECT_EQ(FoldersOf(path), 1u);
}

TEST_F(CatalogCommandsTest, ADamagedItemTreeFoundAfterTheOpenIsRepairedFromTheSaveQuestion)
{
    catalog->SetSaveDecision(std::make_shared<CCatalogSaveDecisionShellImpl>(frame.get()));
    const std::wstring path = MakeCatalogFile("large.vqdb", 2);
    // The second folder names no parent (unreachable, though the root still lists it); the
    // file is large enough for its tree to be checked on the worker.
    dbtest::ExecOnFile(path, "update tblISData set ID_Parent = NULL where ID_IS = (select max(ID_IS) from tblISData);"
                             "create table tblPad(b); insert into tblPad values (zeroblob(8388608))");
    ASSERT_EQ(OpenCatalogUI(Env(), path, true, {}), S_OK);
    const std::shared_ptr<CVQCatalog> opened = catalog->GetCatalog();
    EXPECT_TRUE(opened->IsFileCheckPending());
    EXPECT_FALSE(opened->AreSavesHeld());
    AddFolder(L"Music");
    boxes.clear();
    answers = {CCatalogSaveDecisionShellImpl::kRepair, QBUI::kIdOk};
    EXPECT_EQ(SaveCatalogUI(Env()), S_OK);
    // The question, saying what the worker found, then what the quick repair changed: the
    // folder is given back to the root that lists it.
    std::string asked;
    for (const auto& box : boxes)
        asked += qbwin::WideToUtf8(box.text + L" | " + box.content) + "\n";
    ASSERT_EQ(boxes.size(), 2u) << asked;
    EXPECT_NE(boxes[0].content.find(L"The item tree is damaged"), std::wstring::npos);
    EXPECT_EQ(boxes[1].text, L"The catalog was repaired.");
    EXPECT_NE(boxes[1].content.find(L"1 items were put back"), std::wstring::npos);
    EXPECT_FALSE(opened->AreSavesHeld());
    EXPECT_FALSE(IsAnyModelModified());
    CloseCatalogUI(Env());
    // Both folders and the new one are saved (the user's change kept), and the file's tree
    // is sound.
    EXPECT_EQ(FoldersOf(path), 3u);
    std::shared_ptr<CVQCatalog> reopened;
    ASSERT_EQ(CVQCatalog::Open(path, reopened), S_OK);
    std::vector<SRepairProblem> problems;
    EXPECT_EQ(CheckCatalogForRepair(*reopened, problems), S_FALSE);
    EXPECT_TRUE(problems.empty());
    reopened->Close();
}

TEST_F(CatalogCommandsTest, WhatADamagedFileStillHoldsIsCopiedIntoANewCatalogueOnlyWhenAsked)
{
    constexpr int kCopyIntoNew = 102; // the choice "Copy into a New Catalog"
    const std::wstring path = MakeCatalogFile("hurt.vqdb", 2);
    // The storage's parent index lost its root page: the open refuses the file.
    dbtest::ZeroRootPageOnFile(path, "IDX_ID_Parent");
    const auto bytes = std::filesystem::file_size(dir.Path() / "hurt.vqdb");
    const std::wstring copy = dir.WPath("hurt copy.vqdb");
    struct Case {
        const char* what;
        std::deque<int> answers;
        std::wstring pick;
        HRESULT code;
        bool copied;
    };
    const Case cases[] = {
        {"declined", {QBUI::kIdCancel}, copy, VQ_E_CAT_DAMAGED, false},
        {"no file chosen", {kCopyIntoNew}, L"", VQ_E_CAT_DAMAGED, false},
        {"copied and opened", {kCopyIntoNew}, copy, S_OK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        answers = c.answers;
        pick = c.pick;
        EXPECT_EQ(OpenCatalogUI(Env(), path, true, {}), c.code);
        ASSERT_FALSE(boxes.empty());
        // What is damaged, in words, and the choices.
        EXPECT_NE(boxes[0].text.find(L"The file is damaged"), std::wstring::npos) << qbwin::WideToUtf8(boxes[0].text);
        EXPECT_EQ(boxes[0].content, FormatStringID(46204, path));
        EXPECT_EQ(std::filesystem::exists(dir.Path() / "hurt copy.vqdb"), c.copied);
        // The damaged file is only read.
        EXPECT_EQ(std::filesystem::file_size(dir.Path() / "hurt.vqdb"), bytes);
        if (!c.copied) {
            EXPECT_EQ(Open(), nullptr);
            continue;
        }
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(engine->GetCatalogDocInfo()->GetPath(), copy);
        CloseCatalogUI(Env());
        EXPECT_EQ(FoldersOf(copy), 2u);
    }
}

} // namespace
