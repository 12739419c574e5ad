// The copy of one file and the command list it runs in: conflicts, failures and their
// answers, cancelling between chunks, and the old target kept until the new file is whole.
#include "services/commands/breakers/CVQWndBreaker.h"
#include "services/commands/copy/CCmdCopyFileImpl.h"
#include "services/commands/copy/CCmdMacroImpl.h"
#include "services/commands/copy/CopyFileCodes.h"

#include "testsupport/ScopedTempDir.h"
#include "testsupport/services/CopyTestDoubles.h"

#include "core/uicontext/CVQNonGUIProgressIndImpl.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace VQCopy;
namespace fs = std::filesystem;

namespace {

// Each test writes its files into a temporary folder, scripts the owner's answers, runs one copy
// and then compares three things: the questions the owner recorded, the bytes on disk and the
// temporaries left behind. The command gets the breaker of the whole operation through its
// constructor and the breaker of the file through the UI context, so a test can break either one
// by itself. The command list at the end is tested without this fixture, on commands that only
// count their runs.
class CopyFileTest : public ::testing::Test {
protected:
    void SetUp() override { ui->SetBreaker(fileBreaker); }

    // Runs the copy of source to target (relative to the temporary folder).
    void Copy(const std::string& source, const std::string& target)
    {
        // The command takes the progress object as it is now, so a test that swaps progress or
        // scripts the owner must do so before this call.
        command = std::make_shared<CCmdCopyFileImpl>(dir.WPath(source), dir.WPath(target), wholeBreaker, owner, progress);
        // Execute is expected to answer true for skipped failures and cancelled copies too, so a
        // test learns the outcome from owner->asked and from the disk.
        EXPECT_TRUE(command->Execute(ui));
    }
    // Keeps the order in which the questions were asked, so comparing the result checks the
    // sequence as well as the number of questions.
    std::vector<LONG> AskedKinds() const
    {
        std::vector<LONG> kinds;
        for (const copytest::SAsked& a : owner->asked)
            kinds.push_back(a.kind);
        return kinds;
    }
    // Names in the folder that are neither expected nor the copy's temporaries.
    std::vector<std::string> Temporaries(const std::string& folder) const
    {
        std::vector<std::string> names;
        // Looks at this one folder and not below it. The folder has to exist, because the
        // iterator's constructor throws otherwise.
        for (const auto& entry : fs::directory_iterator(dir.Path() / folder))
            if (entry.path().filename().string().starts_with(".qbcopy-"))
                names.push_back(entry.path().filename().string());
        return names;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    copytest::CScopedNoUIFactory factory;
    ScopedTempDir dir;
    // The number is the context that FireCntxOpBroken names: 0 is the whole operation,
    // kContextFile the single file.
    std::shared_ptr<CVQWndBreaker> wholeBreaker = std::make_shared<CVQWndBreaker>(0);
    std::shared_ptr<CVQWndBreaker> fileBreaker = std::make_shared<CVQWndBreaker>(kContextFile);
    std::shared_ptr<CVQUICntxBaseImpl> ui = std::make_shared<CVQUICntxBaseImpl>();
    std::shared_ptr<copytest::CScriptedOwner> owner = std::make_shared<copytest::CScriptedOwner>();
    CVQProgressIndPtr progress = std::make_shared<CVQNonGUIProgressIndImpl>();
    std::shared_ptr<CCmdCopyFileImpl> command;
};

TEST_F(CopyFileTest, CopiesIntoANewFolderTreeWithItsTimeAndLeavesNoTemporary)
{
    dir.Write("src/a.bin", std::string(300000, 'x'));
    // Two days back, so a target that merely kept the time of its own writing could not pass the
    // comparison below.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(dir.Path() / "src/a.bin", old);
    auto listener = std::make_shared<copytest::CProgressRecorder>();
    progress->SetListener(listener);

    Copy("src/a.bin", "out/deep/a.bin");

    EXPECT_EQ(ScopedTempDir::Read(dir.Path() / "out/deep/a.bin"), std::string(300000, 'x'));
    EXPECT_EQ(fs::last_write_time(dir.Path() / "out/deep/a.bin"), old);
    EXPECT_TRUE(owner->asked.empty());
    EXPECT_TRUE(Temporaries("out/deep").empty());
    // The range equals the file's size, so positions count bytes here.
    EXPECT_EQ(listener->upper, 300000);
    EXPECT_EQ(listener->texts.front(), dir.WPath("src/a.bin"));
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(listener->positions.empty());
    EXPECT_EQ(listener->positions.back(), 300000);
}

// An existing target is asked about (kind 5), a read-only one a second time (kind 3); it
// is replaced only when both are answered Overwrite.
TEST_F(CopyFileTest, AnExistingReadOnlyTargetIsAskedAboutTwiceBeforeItIsReplaced)
{
    struct SCase {
        bool readOnly;
        std::deque<LONG> answers;
        std::vector<LONG> kinds;
        bool replaced;
    };
    // In the second case the first Overwrite leads to the read-only question, whose Skip keeps
    // "old". In the third, Skip at the first question means the second is never asked.
    const SCase cases[] = {
        {true, {kAnswerOverwrite, kAnswerOverwrite}, {kKindExists, kKindReadOnly}, true},
        {true, {kAnswerOverwrite, kAnswerSkip}, {kKindExists, kKindReadOnly}, false},
        {true, {kAnswerSkip}, {kKindExists}, false},
        {false, {kAnswerOverwrite}, {kKindExists}, true},
        {false, {kAnswerSkipDisk}, {kKindExists}, false},
    };
    int n = 0;
    for (const SCase& c : cases) {
        // Traced before n is incremented in the next line, so a failure reported for case 1
        // belongs to out/t1.txt.
        SCOPED_TRACE(n);
        const std::string target = "out/t" + std::to_string(n++) + ".txt";
        dir.Write("src.txt", "new content");
        dir.Write(target, "old");
        // The write bits go only after the old content is written; the read bits stay, so the
        // check below can still read the file.
        if (c.readOnly)
            fs::permissions(dir.Path() / target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        // One owner serves all the cases and its record grows with each question, so it is emptied
        // before every copy.
        owner->asked.clear();
        owner->answers = c.answers;

        Copy("src.txt", target);

        EXPECT_EQ(AskedKinds(), c.kinds);
        EXPECT_EQ(ScopedTempDir::Read(dir.Path() / target), c.replaced ? "new content" : "old");
        EXPECT_TRUE(Temporaries("out").empty());
    }
}

TEST_F(CopyFileTest, AFolderBlockedByAFileIsAFailureAndRetryMakesItAgain)
{
    dir.Write("src.txt", "content");
    dir.Write("out/sub", "a file where the folder must be");
    owner->answers = {kAnswerRetry};
    // Removes the blocking file while the question is open, so the retried attempt can make the
    // folder. Left in place, it would cause a second failure and a second entry in AskedKinds.
    owner->beforeAnswer = [&](const SCmdCallbackInfo&) { fs::remove(dir.Path() / "out/sub"); };

    Copy("src.txt", "out/sub/file.txt");

    ASSERT_EQ(AskedKinds(), std::vector<LONG>{kKindFailure});
    EXPECT_EQ(owner->asked[0].hr, HRESULT_FROM_WIN32(ERROR_FILE_EXISTS));
    EXPECT_EQ(ScopedTempDir::Read(dir.Path() / "out/sub/file.txt"), "content");
}

TEST_F(CopyFileTest, ASkippedFailureMovesTheProgressToItsEndSoTheOwnerAdvances)
{
    dir.Write("src.bin", std::string(50000, 'y'));
    dir.Write("out", "a file where the folder must be");
    auto overall = std::make_shared<CVQNonGUIProgressIndImpl>();
    // The bounds are the upper ends of the two shares: the first child covers 0 to 50000, as many
    // units as the file has bytes, and the second 50000 to 60000.
    const LONG bounds[] = {50000, 60000};
    overall->Split(2, 0, 60000, bounds);
    progress = overall->GetChild(0);
    // No answers are scripted, so the fallback answers the failure.
    owner->fallback = kAnswerSkip;

    Copy("src.bin", "out/file.bin");

    EXPECT_EQ(AskedKinds(), std::vector<LONG>{kKindFailure});
    // No byte could be copied, as the folder cannot be made, yet the position must stand at the
    // end of the share.
    EXPECT_EQ(progress->GetPos(), 50000);
    EXPECT_EQ(overall->GetPos(), 50000) << "the owner's bar reaches the end of this file's share";
}

// The dialog's Cancel breaks the whole operation; the next progress call hands that to the
// owner, whose OnBreak breaks the file; the copy stops there and removes its temporary.
TEST_F(CopyFileTest, CancelDuringAFileStopsWithinOneCallbackAndLeavesNoFile)
{
    // 16 MiB, large enough that much is still uncopied when the first position above 0 arrives.
    dir.Write("src.bin", std::string(16 << 20, 'z'));
    // Made beforehand so that Temporaries can list it whatever the cancelled copy did.
    fs::create_directories(dir.Path() / "out");
    owner->onBreak = [] { FireCntxOpBroken(kContextFile); };
    auto listener = std::make_shared<copytest::CProgressRecorder>();
    std::size_t atCancel = 0;
    listener->onPos = [&](LONG pos) {
        // A position of 0 is passed over so that the break comes once copying is under way, and
        // the test on atCancel makes it fire only once.
        if (pos > 0 && atCancel == 0) {
            atCancel = listener->positions.size();
            // Breaks only the whole operation; the file's context is broken later, by the owner's
            // onBreak.
            FireCntxOpBroken(0);
        }
    };
    progress->SetListener(listener);

    Copy("src.bin", "out/file.bin");

    ASSERT_GT(atCancel, 0u);
    EXPECT_EQ(owner->breaks, 1);
    EXPECT_TRUE(owner->asked.empty()) << "a cancelled copy asks nothing";
    // One more chunk's call sees the break; the last position is the end of the range.
    EXPECT_LE(listener->positions.size(), atCancel + 2);
    // The last position is the jump to the end, so the one before it shows whether the copy really
    // stopped short.
    EXPECT_LT(listener->positions[listener->positions.size() - 2], 16 << 20);
    EXPECT_FALSE(fs::exists(dir.Path() / "out/file.bin"));
    EXPECT_TRUE(Temporaries("out").empty());
}

// Writing the new file fails part-way (the process may not write files beyond 4 KiB): the
// old target stays as it was, and the temporary is gone.
TEST_F(CopyFileTest, AFailingOverwriteKeepsTheOldTarget)
{
    dir.Write("src.bin", std::string(64 << 10, 'n'));
    dir.Write("out/file.bin", "old content");
    owner->answers = {kAnswerOverwrite, kAnswerSkip};
    {
        // The limit holds for the whole process, so it is bound to a scope that covers just the
        // copy and is lifted before the checks run.
        struct SLimit {
            rlimit saved{};
            void (*savedHandler)(int) = nullptr;
            SLimit()
            {
                ::getrlimit(RLIMIT_FSIZE, &saved);
                // The default action of SIGXFSZ ends the process. Ignored, it lets the write fail
                // with an error the copy can report, so this has to come before the limit is
                // lowered.
                savedHandler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit low = saved;
                // Only the soft limit is lowered. The hard limit stays, so the destructor may
                // raise the soft one again without privileges. The source has 65536 bytes, sixteen
                // times this limit.
                low.rlim_cur = 4096;
                ::setrlimit(RLIMIT_FSIZE, &low);
            }
            ~SLimit()
            {
                ::setrlimit(RLIMIT_FSIZE, &saved);
                // Restored after the limit, so no write can meet the low limit with the default
                // action back in force.
                std::signal(SIGXFSZ, savedHandler);
            }
        } limit;
        Copy("src.bin", "out/file.bin");
    }

    ASSERT_EQ(AskedKinds(), (std::vector<LONG>{kKindExists, kKindFailure}));
    EXPECT_EQ(owner->asked[1].hr, HRESULT_FROM_WIN32(ERROR_DISK_FULL));
    EXPECT_EQ(ScopedTempDir::Read(dir.Path() / "out/file.bin"), "old content");
    EXPECT_TRUE(Temporaries("out").empty());
}

TEST_F(CopyFileTest, ARefusedTargetIsAFailureOfItsOwnAndNothingIsWritten)
{
    dir.Write("src.txt", "content");
    // Built here and not through Copy, which would run the command before RefuseTarget could be
    // called.
    command = std::make_shared<CCmdCopyFileImpl>(dir.WPath("src.txt"), dir.WPath("out/x.txt"), wholeBreaker, owner,
                                                 progress);
    command->RefuseTarget();
    owner->answers = {kAnswerRetry, kAnswerSkip};

    EXPECT_TRUE(command->Execute(ui));

    ASSERT_EQ(AskedKinds(), (std::vector<LONG>{kKindFailure, kKindFailure})) << "Retry asks again";
    EXPECT_EQ(owner->asked[0].hr, HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
    // Not even the target's folder may be made for a refused target.
    EXPECT_FALSE(fs::exists(dir.Path() / "out"));
}

TEST_F(CopyFileTest, AMissingSourceIsAFailureNamedByItsCode)
{
    owner->answers = {kAnswerSkip};
    Copy("missing.txt", "out/missing.txt");
    ASSERT_EQ(AskedKinds(), std::vector<LONG>{kKindFailure});
    EXPECT_EQ(owner->asked[0].hr, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // The owner is given the full path of the source, not the name relative to the folder.
    EXPECT_EQ(owner->asked[0].source, dir.WPath("missing.txt"));
    EXPECT_FALSE(fs::exists(dir.Path() / "out/missing.txt"));
}

TEST_F(CopyFileTest, ANamedPipeAtTheSourceIsAFailureNotAWait)
{
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a copy
    // that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
    owner->answers = {kAnswerSkip};
    Copy("pipe", "out/pipe");
    ASSERT_EQ(AskedKinds(), std::vector<LONG>{kKindFailure});
    EXPECT_FALSE(fs::exists(dir.Path() / "out/pipe"));
    // Listing throws on a missing folder, so this check also relies on the copy having made "out"
    // before it failed.
    EXPECT_TRUE(Temporaries("out").empty());
}

// A command that counts its runs and answers as told.
class CCountingCommand : public CVQCommandI {
public:
    explicit CCountingCommand(bool result, std::function<void()> onRun = {}) : m_result(result), m_onRun(std::move(onRun)) {}
    bool QueryInterface(const GUID&, std::shared_ptr<void>& out) override
    {
        out.reset();
        return false;
    }
    bool Execute(const CVQUICntxPtr&) override
    {
        ++runs;
        // Calling an empty std::function throws, and most commands here are given no callback.
        if (m_onRun)
            m_onRun();
        return m_result;
    }
    int runs = 0;

private:
    bool m_result;
    std::function<void()> m_onRun;
};

TEST(CCmdMacroImpl, RunsInOrderUntilAFailureOrABreak)
{
    auto breaker = std::make_shared<CVQWndBreaker>(0);
    auto ui = std::make_shared<CVQUICntxBaseImpl>();
    ui->SetBreaker(breaker);

    // The null context shows that an empty list does not use it.
    EXPECT_TRUE(std::make_shared<CCmdMacroImpl>()->Execute(nullptr)) << "an empty list touches nothing";

    // This part must come before the breaking one: both use the same context, and once that is
    // broken a list runs nothing and answers true.
    auto failing = std::make_shared<CCmdMacroImpl>();
    auto first = std::make_shared<CCountingCommand>(false);
    auto second = std::make_shared<CCountingCommand>(true);
    failing->Add(first);
    failing->Add(second);
    EXPECT_FALSE(failing->Execute(ui));
    EXPECT_EQ(second->runs, 0);

    auto breaking = std::make_shared<CCmdMacroImpl>();
    // Succeeds but breaks the context during its run, so only the break can keep the next command
    // from running.
    auto breaks = std::make_shared<CCountingCommand>(true, [] { FireCntxOpBroken(0); });
    auto after = std::make_shared<CCountingCommand>(true);
    breaking->Add(breaks);
    breaking->Add(after);
    EXPECT_TRUE(breaking->Execute(ui)) << "a broken operation is no failure";
    EXPECT_EQ(breaks->runs, 1);
    EXPECT_EQ(after->runs, 0);
    // The breaker stays broken after the first run, so the count of 1 is unchanged.
    EXPECT_TRUE(breaking->Execute(ui));
    EXPECT_EQ(breaks->runs, 1) << "an already broken context runs nothing";
}

} // namespace
