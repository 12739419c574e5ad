/*
 * Runs the repair and compaction commands, and the repair offer made after a failed scan, on
 * catalogue files created for each case. A test opens a file, loads a test module that counts
 * repairs and whose results it can set, queues the answers to the message boxes, and then compares
 * the recorded boxes with the expected ones. The boxes and answers belong to the fixture and carry
 * over from step to step, so they are reset before a command whose boxes are counted.
 */
#include "app/shell/tests/CatalogCommandsFixture.h"

namespace {

// The catalogue commands' fixture under a suite name of this file's own.
class CatalogMaintenanceTest : public CatalogCommandsTest {
};

// Each row runs one command on its own file and checks three things: the boxes in their order, the
// number of repairs, and the folders in the file after closing.
TEST_F(CatalogMaintenanceTest, RepairAndCompactionReportTheirOutcome)
{
    // Unsaved changes go into the file only after Yes to the save prompt; any other answer
    // stops the command and keeps them unsaved.
    const SBox savePrompt{Res(9502), L"", QMessageBox::Warning};
    struct Case {
        const char* what;
        UINT command;
        // Used up in the order the boxes appear. The first answers the confirmation, where 1
        // accepts and 2 declines.
        std::deque<int> answers;
        bool modified;
        bool failSave;
        // What the module's repair returns; the compaction rows leave it at S_OK.
        HRESULT repairResult;
        // (instruction or text, content, icon) of every box after the confirmation
        std::vector<SBox> expected;
        // True when the command got past its prompts, even if the work then failed: the E_FAIL
        // repair row has it set because the repair was called once.
        bool ran;
    };
    // In the row that saves and then repairs, the answers 1, Yes and OK meet three boxes: the
    // confirmation, the save prompt and the result. The table lists only the last two.
    const std::vector<Case> cases = {
        {"compacted", 168, {1, QBUI::kIdOk}, false, false, S_OK, {{Res(7169), Res(7165), QMessageBox::Information}}, true},
        {"a modified catalogue saved after Yes, then compacted", 168, {1, QBUI::kIdYes, QBUI::kIdOk}, true, false, S_OK,
         {savePrompt, {Res(7169), Res(7165), QMessageBox::Information}}, true},
        {"No to the save prompt: no compaction, the changes stay unsaved", 168, {1, QBUI::kIdNo}, true, false, S_OK,
         {savePrompt}, false},
        {"a save that fails: no compaction, and the failure told", 168, {1, QBUI::kIdYes}, true, true, S_OK,
         {savePrompt, {kCatalogNotSavedText, L"", QMessageBox::Warning}}, false},
        {"compaction declined", 168, {2}, true, false, S_OK, {}, false},
        {"repaired", 167, {1, QBUI::kIdOk}, false, false, S_OK, {{Res(7169), Res(7162), QMessageBox::Information}}, true},
        {"a modified catalogue saved after Yes, then repaired", 167, {1, QBUI::kIdYes, QBUI::kIdOk}, true, false, S_OK,
         {savePrompt, {Res(7169), Res(7162), QMessageBox::Information}}, true},
        {"Cancel to the save prompt: no repair, the changes stay unsaved", 167, {1, QBUI::kIdCancel}, true, false, S_OK,
         {savePrompt}, false},
        {"a repair that fails is reported twice", 167, {1, QBUI::kIdOk, QBUI::kIdOk}, false, false, E_FAIL,
         {{Res(7161), L"", QMessageBox::Warning}, {Res(7170), Res(7161), QMessageBox::Critical}}, true},
        {"repair declined", 167, {2}, false, false, E_FAIL, {}, false},
    };
    // Gives every row its own file, maint0.vqdb, maint1.vqdb and so on, so a folder saved by one
    // row cannot be counted in the next.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = MakeCatalogFile("maint" + std::to_string(n++) + ".vqdb");
        ASSERT_EQ(OpenCatalogUI(Env(), path, true, {}), S_OK);
        auto module = LoadTestModule(c.failSave);
        module->repairResult = c.repairResult;
        if (c.modified)
            AddFolder(L"Unsaved");
        // Cleared only after the opening and the added folder, so that just the command's own
        // boxes are counted.
        boxes.clear();
        answers = c.answers;
        Command(c.command);
        // The extra one is the confirmation. It has to be an ASSERT, because the checks below
        // index into boxes.
        ASSERT_EQ(boxes.size(), c.expected.size() + 1);
        const bool repair = c.command == CCmdCtrlCatalog::kCmdRepair;
        EXPECT_EQ(boxes[0].text, Res(repair ? 7168 : 7167));
        EXPECT_EQ(boxes[0].content, Res(repair ? 7163 : 7166));
        EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(boxes[i + 1].text, c.expected[i].text) << i;
            // An empty content in the table means that the content is not compared.
            if (!c.expected[i].content.empty()) {
                EXPECT_EQ(boxes[i + 1].content, c.expected[i].content) << i;
            }
            EXPECT_EQ(boxes[i + 1].icon, c.expected[i].icon) << i;
        }
        // The condition is (repair && c.ran), so compaction has to leave the count at 0.
        EXPECT_EQ(module->repairs.load(), repair && c.ran ? 1 : 0);
        // The catalogue is expected to be open again even after a failed repair.
        ASSERT_NE(Open(), nullptr);
        // What a command that did not run was given stays unsaved.
        if (!c.ran) {
            EXPECT_EQ(IsAnyModelModified(), c.modified);
        }
        // With both flags cleared, closing neither fails nor saves the leftover change, so the
        // file shows only what the command itself wrote.
        module->throwOnFlush = false;
        module->modified = false;
        CloseCatalogUI(Env());
        EXPECT_EQ(FoldersOf(path), c.modified && c.ran ? 1u : 0u);
    }

    // Without an open catalogue neither does anything.
    boxes.clear();
    Command(CCmdCtrlCatalog::kCmdRepair);
    Command(CCmdCtrlCatalog::kCmdCompact);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CatalogMaintenanceTest, RepairOfferAfterAFailedScanAsksAboutTheDocument)
{
    const std::wstring path = MakeCatalogFile("scanned.vqdb");
    ASSERT_EQ(OpenCatalogUI(Env(), path, true, {}), S_OK);
    auto module = LoadTestModule(false);
    module->damaged = true;
    CCatalogRepairOfferShellImpl offer(Env());

    answers = {QBUI::kIdOk, 2}; // the warning, then the question declined
    offer.OnScanFailed(0, L"The scan failed.", Open());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"The scan failed.");
    EXPECT_EQ(boxes[1].text, Res(10059));
    EXPECT_EQ(boxes[1].content, FormatStringID(10060, path));
    EXPECT_EQ(boxes[1].icon, QMessageBox::Warning);
    EXPECT_EQ(module->repairs.load(), 0);
    EXPECT_NE(Open(), nullptr);
    EXPECT_FALSE(IsAnyModelModified());

    // Asked directly: declined is E_FAIL; accepted runs the repair.
    boxes.clear();
    answers = {2};
    EXPECT_EQ(AskAndRepairCatalog(Env(), Open(), path), E_FAIL);
    answers = {1};
    EXPECT_EQ(AskAndRepairCatalog(Env(), Open(), path), S_OK);
    EXPECT_EQ(module->repairs.load(), 1);
    // One question for each call; the accepted repair adds no result box here, unlike the menu
    // command.
    EXPECT_EQ(boxes.size(), 2u);
}

} // namespace
