// The copy-files command: the folder choice and its setting, the run under the progress
// dialog, the prompts of the conflicts and the answers remembered for the rest of a run.
#include "services/commands/copy/CVQCommandCopyFile.h"
#include "services/commands/copy/CVQDlgCopyProgressNoUIImpl.h"
#include "services/commands/copy/CopyFileCodes.h"

#include "testsupport/scan/ScannerFixture.h"
#include "testsupport/services/CopyTestDoubles.h"

#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "platform/win/Win32Error.h"

#include <filesystem>

using namespace VQCopy;
namespace fs = std::filesystem;

namespace {

// Connects the command to doubles for the folder choice, the prompts and the progress dialog, on
// top of a catalogue that a test can fill by a scan. A test sets up the doubles, runs the command
// and then reads what they recorded.
class CopyFilesCommandTest : public CScannerFixture {
protected:
    // The chooser and prompt pointers are copied into the seams here, so a test may change these
    // doubles later but not replace them. dialogFactory is looked up through the fixture when the
    // dialog is opened and can be replaced until then. The lambdas hold this, so the command must
    // not outlive the fixture.
    std::shared_ptr<CVQCommandCopyFile> MakeCommand(std::vector<CVQISPtr> selection = {})
    {
        auto items = std::make_shared<CVQISColEx>();
        for (const CVQISPtr& item : selection)
            items->Add(item);
        SCopyFilesSeams seams;
        seams.folderChooser = chooser;
        seams.prompt = prompt;
        seams.accessPrompt = [this] { return access; };
        seams.progressDialog = [this](const CVQCommandPtr& command, const CVQUICntxPtr& ui, DWORD contextId) {
            ++dialogs;
            dialogContext = contextId;
            return dialogFactory(command, ui, contextId);
        };
        return std::make_shared<CVQCommandCopyFile>(catalog, items, settings, seams);
    }
    // Builds the event of a conflict as OnCopyError receives it. The Win32 code counts for
    // kKindFailure only; other kinds carry E_FAIL whatever is passed.
    static SCmdCallbackInfo Event(LONG kind, DWORD win32 = 0)
    {
        SCmdCallbackInfo info(kind, nullptr);
        info.hr = kind == kKindFailure ? HRESULT_FROM_WIN32(win32) : E_FAIL;
        return info;
    }

    copytest::CScopedNoUIFactory factory;
    ScopedTempDir target;
    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    std::shared_ptr<copytest::CFolderChooserDouble> chooser = std::make_shared<copytest::CFolderChooserDouble>();
    std::shared_ptr<copytest::CCopyPromptDouble> prompt = std::make_shared<copytest::CCopyPromptDouble>();
    std::shared_ptr<copytest::CAccessPromptDouble> access = std::make_shared<copytest::CAccessPromptDouble>();
    CVQDlgCopyProgressFactory dialogFactory = CVQDlgCopyProgressNoUIImpl::Factory();
    int dialogs = 0;
    // Starts at a value no test expects, so that the check for context 0 cannot pass without a
    // dialog having been opened.
    DWORD dialogContext = 99;
};

TEST_F(CopyFilesCommandTest, ACancelledFolderChoiceCopiesNothingAndSucceeds)
{
    settings->m_strCopyActualFilesTargetDir = L"/remembered/folder";
    chooser->choose = false;

    // A cancelled choice is no failure: Execute returns true, no progress dialog is opened and the
    // remembered folder stays as it was.
    EXPECT_TRUE(MakeCommand()->Execute(std::make_shared<CVQUICntxBaseImpl>()));

    EXPECT_EQ(chooser->shownInitial, L"/remembered/folder");
    EXPECT_EQ(chooser->shownInstruction, LoadResStringOrThrow(10017));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(settings->m_strCopyActualFilesTargetDir, L"/remembered/folder");
}

TEST_F(CopyFilesCommandTest, AnEmptySelectionRunsTheDialogCopiesNothingAndKeepsTheChosenFolder)
{
    chooser->chosen = target.WPath();

    EXPECT_TRUE(MakeCommand()->Execute(std::make_shared<CVQUICntxBaseImpl>()));

    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(dialogContext, 0u) << "the whole copy is the dialog's context 0";
    // The chosen folder is stored even though there was nothing to copy.
    EXPECT_EQ(settings->m_strCopyActualFilesTargetDir, target.WPath());
    EXPECT_TRUE(fs::is_empty(target.Path()));
}

TEST_F(CopyFilesCommandTest, ADialogThatCannotRunIsAFailure)
{
    chooser->chosen = target.WPath();
    struct CNoDialog : CVQDlgCopyProgressI {
        // A result of -1 means that the dialog did not run, and so the command did not either;
        // Execute has to report this as false.
        int DoModal() override { return -1; }
        std::uintptr_t GetWindow() const override { return 0; }
    };
    dialogFactory = [](const CVQCommandPtr&, const CVQUICntxPtr&, DWORD) { return std::make_shared<CNoDialog>(); };
    EXPECT_FALSE(MakeCommand()->Execute(std::make_shared<CVQUICntxBaseImpl>()));
}

// A whole run from a real catalogue: the target exists and is read-only, so the user is
// asked twice (Overwrite both times) before it is replaced.
TEST_F(CopyFilesCommandTest, AnExistingReadOnlyTargetIsAskedTwiceThenReplaced)
{
    drive.Write("dir/a.txt", "new content");
    std::uint64_t entry = 0;
    // The scan fills entry with the id of what it added, and Walk goes down from there by name to
    // the item to copy.
    ASSERT_EQ(Scan({drive.WPath() + L"/"}, entry), S_OK);
    const CVQISPtr file = Walk(Item(entry), {L"dir", L"a.txt"});
    ASSERT_TRUE(file);
    const fs::path old = target.Write("a.txt", "old");
    // The write permission is taken from the file only. Its folder stays writable, so the file can
    // still be replaced once the user agrees.
    fs::permissions(old, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    chooser->chosen = target.WPath();
    // One button for each prompt, in order: the first answers that the target exists, the second
    // that it is read-only.
    prompt->buttons = {kButtonOverwrite, kButtonOverwrite};

    EXPECT_TRUE(MakeCommand({file})->Execute(std::make_shared<CVQUICntxBaseImpl>()));

    ASSERT_EQ(prompt->prompts.size(), 2u);
    EXPECT_NE(prompt->prompts[0].text.find(drive.WPath("dir/a.txt")), std::wstring::npos) << "exists: the source";
    EXPECT_NE(prompt->prompts[0].text.find(LoadResStringOrThrow(10010)), std::wstring::npos);
    EXPECT_NE(prompt->prompts[1].text.find(target.WPath("a.txt")), std::wstring::npos) << "read-only: the target";
    EXPECT_EQ(prompt->prompts[1].buttonSet, kButtonSetOverwriteSkip);
    EXPECT_EQ(ScopedTempDir::Read(old), "new content");
}

// Answers given with the check box: per kind for existing and read-only targets, per
// Win32 code for failures, and there only Skip and Skip Disk.
TEST_F(CopyFilesCommandTest, CheckedAnswersAreRememberedPerKindAndPerWin32Code)
{
    // Both files must exist, as the prompt for an existing target describes them; the next test
    // shows that a conflict is cancelled when they cannot be described.
    const std::wstring source = qbwin::Utf8ToWide(target.Write("src.txt", "source").string());
    const std::wstring existing = qbwin::Utf8ToWide(target.Write("dst.txt", "target").string());
    // One command serves all the steps because it is what remembers the answers. The order of the
    // steps matters for the same reason.
    const auto command = MakeCommand();
    prompt->check = true;

    struct SStep {
        LONG kind;
        DWORD win32;
        int button; // pressed when asked
        LONG answer;
        bool asked;
    };
    // When asked is false, the button differs from the remembered answer, which shows where the
    // answer came from. For ERROR_ACCESS_DENIED, Retry and Cancel are not kept despite the check
    // box, so the prompt returns until Skip is given. ERROR_FILE_NOT_FOUND then asks afresh, being
    // another code, and an unknown button such as 12345 counts as Cancel.
    const SStep steps[] = {
        {kKindExists, 0, kButtonOverwrite, kAnswerOverwrite, true},
        {kKindExists, 0, kButtonSkip, kAnswerOverwrite, false},
        {kKindReadOnly, 0, kButtonSkipDisk, kAnswerSkipDisk, true},
        {kKindReadOnly, 0, kButtonOverwrite, kAnswerSkipDisk, false},
        {kKindFailure, ERROR_ACCESS_DENIED, kButtonRetry, kAnswerRetry, true},
        {kKindFailure, ERROR_ACCESS_DENIED, kButtonCancel, kAnswerCancel, true},
        {kKindFailure, ERROR_ACCESS_DENIED, kButtonSkip, kAnswerSkip, true},
        {kKindFailure, ERROR_ACCESS_DENIED, kButtonRetry, kAnswerSkip, false},
        {kKindFailure, ERROR_FILE_NOT_FOUND, kButtonSkipDisk, kAnswerSkipDisk, true},
        {kKindFailure, ERROR_FILE_NOT_FOUND, kButtonRetry, kAnswerSkipDisk, false},
        {kKindFailure, ERROR_DISK_FULL, 12345, kAnswerCancel, true},
    };
    int n = 0;
    for (const SStep& step : steps) {
        SCOPED_TRACE(n++);
        const std::size_t before = prompt->prompts.size();
        // The list is replaced and not extended, so a button left over from a step without a
        // prompt cannot answer the next one.
        prompt->buttons = {step.button};
        EXPECT_EQ(command->OnCopyError(source, existing, Event(step.kind, step.win32)), step.answer);
        // The double keeps its prompts over all steps, so only the growth in this step tells
        // whether the user was asked.
        EXPECT_EQ(prompt->prompts.size() - before, step.asked ? 1u : 0u);
        if (step.asked && step.kind == kKindFailure) {
            EXPECT_EQ(prompt->prompts.back().buttonSet, kButtonSetRetrySkip);
            EXPECT_EQ(prompt->prompts.back().verification, LoadResStringOrThrow(9702));
            // Only the first ten characters of the system's message are looked for, so the prompt
            // may treat the rest of it differently.
            EXPECT_NE(prompt->prompts.back().text.find(qbwin::SystemMessageText(step.win32).substr(0, 10)),
                      std::wstring::npos);
        }
    }
}

TEST_F(CopyFilesCommandTest, AConflictWhoseFilesCannotBeDescribedCancelsWithoutAPrompt)
{
    const auto command = MakeCommand();
    EXPECT_EQ(command->OnCopyError(target.WPath("gone.txt"), target.WPath("also-gone.txt"), Event(kKindExists)),
              kAnswerCancel);
    EXPECT_TRUE(prompt->prompts.empty());
}

} // namespace
