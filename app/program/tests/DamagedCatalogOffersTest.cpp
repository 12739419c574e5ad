// Damaged catalogues in the whole program: damage that the check of the file finds on its
// worker while the user browses is offered for repair at once, before any save; "Repair"
// from the save question keeps what the user changed; a catalogue that fails to open leaves
// the one that was open as it was.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/catalog/CCatalogSaveDecisionShellImpl.h"
#include "app/shell/catalog/CCmdCtrlCatalog.h"
#include "app/shell/catalog/CFileCheckWatcher.h"
#include "app/shell/catalog/VQCatalogUI.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogCodes.h"
#include "catalog/repair/CatalogRepair.h"
#include "catalog/vfolders/UserItems.h"
#include "model/helpers/ISAttrHelpers.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "testsupport/database/DbTestSupport.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <chrono>
#include <deque>
#include <fstream>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct SBox {
    std::wstring text;
    std::wstring content;
};

class DamagedCatalogOffersTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back({box.text().toStdWString(), box.informativeText().toStdWString()});
            // Unasked boxes (the closing program's save question): No.
            const int id = answers.empty() ? 7 : answers.front();
            if (!answers.empty())
                answers.pop_front();
            QBUI::ClickTaskDialogButton(box, id);
        });
    }
    void TearDown() override
    {
        answers.clear();
        ProgramTestFixture::TearDown();
        QBUI::CTaskDialog::SetAutoAnswerHook({});
    }

    // A copy of the demo catalogue whose second disc entry names no parent (the root still
    // lists it), padded so that its item tree is checked on the file check's worker.
    fs::path DamagedCopy(const std::string& name)
    {
        const fs::path path = dir.Path() / name;
        fs::copy_file(QB_DEMO_CATALOG, path);
        dbtest::ExecOnFile(path.wstring(),
                           "update tblISData set ID_Parent = NULL where ID_IS = (select max(ID_IS) from tblISData where "
                           "ID_Parent = (select min(ID_IS) from tblISData where ID_Parent is null));"
                           "create table tblPad(b); insert into tblPad values (zeroblob(8388608))");
        return path;
    }

    std::shared_ptr<CVQCatalog> OpenCatalogue() const
    {
        return FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
    }
    QBUI::SCatalogUIEnv Env() const { return {app->GetMainFrame(), app->GetUIEngine()}; }

    std::vector<SBox> boxes;
    std::deque<int> answers;
};

// Browsing, with nothing changed: the worker's finding is told and its repair offered as soon
// as it is found; no save is needed for it.
TEST_F(DamagedCatalogOffersTest, DamageFoundWhileBrowsingIsOfferedForRepairBeforeAnySave)
{
    const fs::path path = DamagedCopy("browsed.vqdb");
    answers = {QBUI::kFoundDamageRepair, QBUI::kIdOk};
    ASSERT_TRUE(Start(ProgramEnv(), {L"/nosplash", path.wstring()}));
    const auto catalog = OpenCatalogue();
    ASSERT_NE(catalog, nullptr);
    EXPECT_TRUE(catalog->IsFileCheckPending());
    // The user browses: the program's event loop runs, nothing is saved.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (boxes.size() < 2 && std::chrono::steady_clock::now() < deadline)
        QTest::qWait(50);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find(L"found damage"), std::wstring::npos) << qbwin::WideToUtf8(boxes[0].text);
    EXPECT_NE(boxes[0].content.find(L"The item tree is damaged"), std::wstring::npos)
        << qbwin::WideToUtf8(boxes[0].content);
    EXPECT_EQ(boxes[1].text, L"The catalog was repaired.");
    EXPECT_FALSE(catalog->AreSavesHeld());
    std::vector<SRepairProblem> problems;
    EXPECT_EQ(CheckCatalogForRepair(*catalog, problems), S_FALSE);
    EXPECT_EQ(QBUI::SaveCatalogUI(Env()), S_OK);
}

// A change made before the worker's answer: the answer waits for the save, whose question
// offers the repair; the repair keeps the change, which is saved with it.
TEST_F(DamagedCatalogOffersTest, RepairFromTheSaveQuestionKeepsTheUsersChange)
{
    const fs::path path = DamagedCopy("changed.vqdb");
    ASSERT_TRUE(Start(ProgramEnv(), {L"/nosplash", path.wstring()}));
    auto catalog = OpenCatalogue();
    ASSERT_NE(catalog, nullptr);
    CVQISPtr root;
    ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    ASSERT_EQ(AddVirtualFolderIS(L"Kept change", root), S_OK);
    ASSERT_TRUE(catalog->IsModified());
    // The answer is in before the save; with the change unsaved it is not offered on its own.
    while (!catalog->IsFileCheckAnswered())
        QTest::qWait(50);
    QTest::qWait(700);
    EXPECT_TRUE(boxes.empty());
    answers = {QBUI::CCatalogSaveDecisionShellImpl::kRepair, QBUI::kIdOk};
    app->GetMainFrame()->OnCmdMsg(QBUI::CCmdCtrlCatalog::kCmdSave, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].content.find(L"The item tree is damaged"), std::wstring::npos);
    EXPECT_FALSE(catalog->IsModified());
    catalog.reset();
    QBUI::CloseCatalogUI(Env());
    std::shared_ptr<CVQCatalog> reopened;
    ASSERT_EQ(CVQCatalog::Open(path.wstring(), reopened), S_OK);
    CVQISPtr reopenedRoot;
    ASSERT_EQ(reopened->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, reopenedRoot), S_OK);
    bool kept = false;
    for (ULONGLONG child : reopenedRoot->GetChildIDs()) {
        CVQISPtr item;
        kept = kept || (SUCCEEDED(reopened->GetISModule()->GetIS(child, item)) &&
                        GetISStringAttr(item, L"SDAAls") == L"Kept change");
    }
    EXPECT_TRUE(kept);
    std::vector<SRepairProblem> problems;
    EXPECT_EQ(CheckCatalogForRepair(*reopened, problems), S_FALSE);
    reopened->Close();
}

// Opening another catalogue that fails: the one that was open stays open. A file refused
// before its search index is reached leaves the very same catalogue object; one found damaged
// only after that (the process has one search engine, so the open one was closed for it) has
// the one that was open opened again from its file.
TEST_F(DamagedCatalogOffersTest, AFailedOpenKeepsTheCatalogueThatWasOpen)
{
    ASSERT_NE(StartOnDemoCopy(ProgramEnv()), nullptr);
    ASSERT_NE(OpenCatalogue(), nullptr);
    const std::wstring path = app->GetUIEngine()->GetCatalogDocInfo()->GetPath();
    const fs::path refused = dir.Path() / "refused.vqdb";
    fs::copy_file(QB_DEMO_CATALOG, refused);
    dbtest::ZeroRootPageOnFile(refused.wstring(), "IDX_ID_Parent");
    const fs::path text = dir.Path() / "text.vqdb";
    std::ofstream(text) << "no catalogue";
    struct SCase {
        const char* what;
        fs::path file;
        std::deque<int> answers;
        HRESULT code;
        bool sameObject;
    };
    const SCase cases[] = {
        {"no catalogue", text, {QBUI::kIdOk}, VQ_E_CAT_UNKNOWN_ENGINE, true},
        {"a damaged file whose repair is declined", refused, {QBUI::kIdCancel}, VQ_E_CAT_DAMAGED, false},
        {"a missing file", dir.Path() / "gone.vqdb", {}, static_cast<HRESULT>(0x80070002u), true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        answers = c.answers;
        const auto before = OpenCatalogue();
        EXPECT_EQ(QBUI::OpenCatalogUI(Env(), c.file.wstring(), true, {}), c.code);
        ASSERT_NE(OpenCatalogue(), nullptr);
        if (c.sameObject) {
            EXPECT_EQ(OpenCatalogue(), before);
        }
        EXPECT_EQ(app->GetUIEngine()->GetCatalogDocInfo()->GetPath(), path);
        EXPECT_TRUE(app->GetMainFrame()->IsCatalogOpen());
    }
}

} // namespace
