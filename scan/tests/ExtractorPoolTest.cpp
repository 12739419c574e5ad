/*
 * Sends reading jobs to separate extractor processes through CExtractorPool and checks that the
 * replies match what the same readers give inside this process. The fixture supplies a song, its
 * open descriptor and pool options; ExpectSongRead is the usual sign that a pool still works after
 * something went wrong. The test extractor obeys special requests, or files that begin with a
 * poison marker, to crash, loop or overflow, while the product's extractor serves the comparisons.
 * Later tests put CExtractorReadAhead on top of a pool: requests are planned first, workers run
 * them, and Take hands each result out by path and request. Tests that set the process-wide pool
 * clear it again at their end.
 */
#include "scan/audiotags/CMp3Driver.h"
#include "scan/extractor/ExtractorTestRequests.h"
#include "scan/sandbox/CDSMediaDetWrapper.h"
#include "scan/sandbox/CExtractorPool.h"
#include "scan/sandbox/CExtractorReadAhead.h"
#include "scan/sandbox/ExtractorCpuWatch.h"
#include "scan/sandbox/ExtractorReplies.h"
#include "scan/sandbox/ExtractorRequests.h"
#include "scan/access/ScanElementAccess.h"
#include "core/files/CVQFileFSImpl.h"
#include "core/files/CVQFileMemImpl.h"
#include "scan/sandbox/ExtractorWork.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/scan/ExtractorTestPaths.h"
#include "testsupport/database/ArchiveTestFiles.h"
#include "testsupport/database/CChmWriter.h"
#include "testsupport/scan/TestMediaWriter.h"
#include "testsupport/scan/TestMp3Writer.h"
#include "testsupport/fulltext/TestDocuments.h"

#include "fulltext/extract/DocTextExtractors.h"

#include "database/archives/C7ZStorageImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <pthread.h>
#include <sched.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace VQScan;
using namespace VQScan::Extractor;
using VQExtractor::ETestRequest;

namespace {

// The iterator holds a descriptor of its own while it runs, and that one is counted too. The
// result is therefore only good for comparison with another call of this function.
std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// A child that was already waited for gives ECHILD. A running child gives 0 and a zombie gives its
// pid, and both count as not reaped; in the zombie's case this very call collects it, so a second
// call for the same pid would answer true.
bool Reaped(pid_t pid)
{
    return ::waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

// The kind becomes the request's code and the values stay empty. Tests whose request needs an
// argument append it before they run it.
SMessage TestRequest(ETestRequest kind)
{
    SMessage request;
    request.code = static_cast<std::uint8_t>(kind);
    return request;
}

class ExtractorPoolTest : public ::testing::Test {
protected:
    // A fatal assertion here makes the framework skip the test body, so the tests can rely on an
    // open descriptor.
    void SetUp() override
    {
        m_song = m_dir.Path() / "song.mp3";
        // The title holds a character beyond Latin-1, so a loss in the conversion between the tag,
        // the reply and wide text would show. The track number 7 is what the tests look for later.
        qbtest::WriteTestMp3(m_song, {.frames = 40, .tag = qbtest::SMp3Spec::ETag::Id3v2Utf16, .title = L"Ünïcode ☂", .track = 7});
        // With O_CLOEXEC a program started from this process does not inherit the descriptor by
        // accident.
        m_fd = ::open(m_song.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(m_fd, 0);
    }
    void TearDown() override { ::close(m_fd); }

    // A wall time that leaves a sanitized extractor time to decode on a busy machine.
    SPoolOptions Options(const char* program, unsigned size = 1) const
    {
        // A size of one makes process ids and start counts exact: whatever a test sees happened to
        // that single extractor.
        return {.program = program, .size = size, .wallTime = std::chrono::milliseconds(5000)};
    }

    // The song's tags through the pool, checked against the reader in this process.
    void ExpectSongRead(CExtractorPool& pool)
    {
        // The assertions in this helper leave only the helper, not the test that calls it. After a
        // failed read the caller goes on, so it checks the process ids for itself.
        SMessage reply;
        ASSERT_EQ(S_OK, pool.Run(MakeAudioTagsRequest(L"song.mp3"), m_fd, L"song.mp3", reply));
        SMp3Info read, here;
        ASSERT_EQ(S_OK, ReadAudioTagsReply(reply, read));
        ASSERT_TRUE(CMp3Driver().Process(qbwin::Utf8ToWide(m_song.string()), here));
        EXPECT_EQ(L"Ünïcode ☂", read.title);
        EXPECT_EQ(7, read.track);
        // The properties computed from the frames, such as length and bit rate, are not known to
        // the test as constants. They are compared with a second reading in this process, while
        // title and track are also checked against what was written.
        EXPECT_EQ(std::tie(here.mask, here.title, here.track, here.length, here.bitRate, here.sampleRate, here.channels),
                  std::tie(read.mask, read.title, read.track, read.length, read.bitRate, read.sampleRate, read.channels));
    }

    ScopedTempDir m_dir;
    std::filesystem::path m_song;
    int m_fd = -1;
};

} // namespace

// A crash, a loop past the wall time, an allocation without end (stopped at the memory limit,
// or by the sanitizer's allocator), bytes that are no reply, and a reader whose allocation
// fails at the memory limit.
constexpr ETestRequest kPoolPoisons[] = {ETestRequest::kAbort, ETestRequest::kLoop, ETestRequest::kAllocate,
                                         ETestRequest::kGarbage, ETestRequest::kOutOfMemory};

// Each round reads the song, sends one poison and reads the song again, all through the same pool.
// Only the poisoned request may fail; the reads around it have to succeed.
TEST_F(ExtractorPoolTest, APoisonedFileCostsOneFileAndItsExtractorIsReplaced)
{
    // Counted before the pool exists and again after it is destroyed, so that a descriptor left
    // open for any of the extractors shows as a difference.
    const std::size_t descriptors = OpenDescriptors();
    std::vector<pid_t> all;
    {
        CExtractorPool pool(Options(kTestExtractor));
        for (ETestRequest poison : kPoolPoisons) {
            SCOPED_TRACE(static_cast<int>(poison));
            ExpectSongRead(pool);
            // The ids have to be taken before the poison, because the pool no longer lists an
            // extractor that it has stopped.
            const std::vector<pid_t> before = pool.GetProcessIds();
            ASSERT_EQ(1u, before.size());
            SMessage reply;
            EXPECT_EQ(VQ_E_EXTRACTOR_STOPPED, pool.Run(TestRequest(poison), m_fd, L"poison", reply));
            EXPECT_EQ(L"The reader stopped on the file \"poison\".", CVQErrorGlobal::Snapshot().GetDescription());
            // A replacement is not started at once: the pool stays empty until the next request
            // needs an extractor.
            EXPECT_TRUE(pool.GetProcessIds().empty());
            EXPECT_TRUE(Reaped(before[0])); // no zombie left behind
            ExpectSongRead(pool);
            ASSERT_EQ(1u, pool.GetProcessIds().size());
            // A different pid shows that the second read was served by a new process and not by
            // the one that stopped.
            EXPECT_NE(before[0], pool.GetProcessIds()[0]);
            all.insert(all.end(), before.begin(), before.end());
            all.push_back(pool.GetProcessIds()[0]);
        }
        // The second song of a round starts the replacement, and the first song of the next round
        // uses it again. Five poisons therefore make 1 + 5 = 6 starts.
        EXPECT_EQ(1 + std::size(kPoolPoisons), pool.GetStartedCount()); // one at first, one after each poison
    }
    for (pid_t pid : all)
        EXPECT_TRUE(Reaped(pid)) << pid;
    EXPECT_EQ(descriptors, OpenDescriptors());
}

// The extractor itself attempts each forbidden action and replies with the error code it got, one
// value per attempt. EACCES means that the action was refused, and not that it failed for some
// other reason such as a missing file.
TEST_F(ExtractorPoolTest, TheExtractorCannotReachTheNetworkWriteFilesOrRunPrograms)
{
    CExtractorPool pool(Options(kTestExtractor));
    SMessage request = TestRequest(ETestRequest::kRefusals);
    // The folder in which the extractor tries to create things. It belongs to this test, so the
    // attempts could succeed if nothing held them back.
    request.values.push_back(SValue::Text(m_dir.Path().string()));
    SMessage reply;
    ASSERT_EQ(S_OK, pool.Run(request, m_fd, L"probe", reply));
    ASSERT_EQ(S_OK, ReplyResult(reply));
    const char* const probes[] = {"internet socket", "local socket", "file created", "handed file opened for writing",
                                  "folder made", "program run", "kernel work ring", "program's process opened",
                                  "signal to the program"};
    // The names are matched to the reply by position, so the counts have to agree before the
    // values are indexed.
    ASSERT_EQ(std::size(probes), reply.values.size());
    for (std::size_t i = 0; i < std::size(probes); ++i)
        EXPECT_EQ(EACCES, reply.values[i].integer) << probes[i];
    // The codes are only what the extractor reports. Looking in the folder confirms from outside
    // that nothing was made there.
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "created"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "made"));
    // The file is still readable there after the probes.
    ExpectSongRead(pool);
}

TEST_F(ExtractorPoolTest, TheExtractorRunsWithinItsLimits)
{
    CExtractorPool pool(Options(kTestExtractor));
    // A served request ensures that there is a running process whose limits can be read.
    ExpectSongRead(pool);
    std::ifstream in("/proc/" + std::to_string(pool.GetProcessIds().at(0)) + "/limits");
    // Each line: the limit's name (26 columns), its soft and hard values.
    std::map<std::string, std::pair<std::string, std::string>> limits;
    for (std::string line; std::getline(in, line);) {
        // A line with fewer than 26 characters would make substr throw, so it is given no values.
        std::istringstream values(line.size() > 26 ? line.substr(26) : "");
        std::string soft, hard;
        values >> soft >> hard;
        // The name is padded with spaces to its column width. The search backwards from column 25
        // finds its last letter: for "Max open files" that is index 13, which gives a key of 14
        // characters.
        limits[line.substr(0, line.find_last_not_of(' ', 25) + 1)] = {soft, hard};
    }
    const struct {
        const char* name;
        std::pair<std::string, std::string> value;
    } expected[] = {
        {"Max core file size", {"0", "0"}},
        {"Max open files", {"64", "64"}},
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.value, limits[e.name]) << e.name;
    // The next check of the request's CPU time comes on top of what the process has used so far.
    EXPECT_EQ("600", limits["Max cpu time"].second);
    // A limit printed as "unlimited" turns into 0 here and then fails the lower bound below.
    const int cpuSoft = std::atoi(limits["Max cpu time"].first.c_str());
    EXPECT_GE(cpuSoft, static_cast<int>(kCpuCheckSeconds));
    // The soft limit is the CPU time used so far plus one check period. An extractor that has read
    // one song has used less than a period, so the value lies from one period up to, but not
    // including, two.
    EXPECT_LT(cpuSoft, static_cast<int>(2 * kCpuCheckSeconds));
    EXPECT_NE("unlimited", limits["Max address space"].first);
    // With the hard limit equal to the soft one, an unprivileged process cannot raise its memory
    // limit again.
    EXPECT_EQ(limits["Max address space"].first, limits["Max address space"].second);
}

// Exercises the counting rule alone, without processes or real CPU time: a request is over at the
// third check after the one that first saw it, provided that no check in between saw another
// request.
TEST(ExtractorCpuWatchTest, ARequestIsOverWhenSeenAtEveryCheckOfItsCpuTime)
{
    // The check numbers in the table are worked out for three periods per request. With another
    // ratio they would be wrong, so the build stops here instead.
    static_assert(kRequestCpuSeconds / kCpuCheckSeconds == 3);
    const struct {
        const char* what;
        // The value 0 stands for no request at work, and however often it is seen it is never
        // over.
        std::vector<std::uint32_t> running; // the request at each check
        // In {1, 1, 2, 2, 2, 2} request 2 is first seen at check 2 and is over at check 5. In {1,
        // 1, 2, 1, 1, 1} the return of request 1 at check 3 starts a new count that would end at
        // check 6, past the end of the list.
        int over;                           // the check it is over at; -1 for none
    } cases[] = {
        {"one request throughout", {1, 1, 1, 1, 1}, 3},
        {"a later request counts from its own first check", {1, 1, 2, 2, 2, 2}, 5},
        {"requests that change", {1, 2, 3, 4, 5, 6, 7}, -1},
        {"one comes back after another", {1, 1, 2, 1, 1, 1}, -1},
        {"none at work", {0, 0, 0, 0, 0}, -1},
        {"none, then one", {0, 0, 4, 4, 4, 4}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The watch remembers the request it saw last, so each case needs a new one.
        CExtractorCpuWatch watch;
        int over = -1;
        // The loop ends at the first check that reports the request over, so an index that is too
        // early is caught as well as one that is too late.
        for (std::size_t i = 0; i < c.running.size() && over < 0; ++i)
            if (watch.IsOverAtCheck(c.running[i]))
                over = static_cast<int>(i);
        EXPECT_EQ(c.over, over);
    }
}

TEST_F(ExtractorPoolTest, ARequestSeenAtEveryCheckOfItsCpuTimeStopsItsExtractor)
{
    CExtractorPool pool(Options(kTestExtractor));
    // Asks the test extractor to stay at work through the given number of CPU time checks, so that
    // the test decides how often its request is seen.
    const auto checks = [&](std::int64_t count, SMessage& reply) {
        SMessage request = TestRequest(ETestRequest::kCpuChecks);
        request.values.push_back(SValue::Integer(count));
        return pool.Run(request, m_fd, L"cpu", reply);
    };
    // The ratio is 3, as asserted in the watch test above.
    constexpr std::int64_t kAllowed = kRequestCpuSeconds / kCpuCheckSeconds;
    // Each request may be seen at that many checks; each check sets the next one.
    for (int request = 0; request < 2; ++request) {
        SMessage reply;
        // Two requests of three checks each run on the same extractor. If the count were carried
        // over from one to the next, the second would be stopped on its way to a total of six.
        ASSERT_EQ(S_OK, checks(kAllowed, reply));
        ASSERT_EQ(1u, reply.values.size());
        // The value returned lies in the same range as the soft limit read from the process: at
        // least one period ahead, and less than two.
        EXPECT_GE(reply.values[0].integer, static_cast<std::int64_t>(kCpuCheckSeconds));
        EXPECT_LT(reply.values[0].integer, static_cast<std::int64_t>(2 * kCpuCheckSeconds));
    }
    // Both requests were served by the first extractor, which makes the failure that follows the
    // work of the extra check alone.
    EXPECT_EQ(1u, pool.GetStartedCount());
    const std::vector<pid_t> before = pool.GetProcessIds();
    SMessage reply;
    // One check more than allowed, 4 instead of 3, ends the process and not just the request.
    EXPECT_EQ(VQ_E_EXTRACTOR_STOPPED, checks(kAllowed + 1, reply));
    ASSERT_EQ(1u, before.size());
    EXPECT_TRUE(Reaped(before[0]));
    ExpectSongRead(pool);
}

TEST_F(ExtractorPoolTest, CancellingEndsTheExtractorsWork)
{
    SPoolOptions options = Options(kTestExtractor);
    // Far longer than the test may take, so that a quick return can only come from the cancel
    // callback.
    options.wallTime = std::chrono::minutes(10);
    CExtractorPool pool(options);
    // The callback says yes at its sixth call. The pool therefore has to go on asking while it
    // waits; asking once at the start would leave the request running until the wall time.
    std::atomic<int> asked = 0;
    SMessage reply;
    // Cancelled while the extractor spins: the answer comes long before the wall time.
    EXPECT_EQ(E_ABORT, pool.Run(TestRequest(ETestRequest::kLoop), m_fd, L"loop", reply, [&] { return ++asked > 5; }));
    // The spinning process does not outlive its cancelled request, and the next read starts
    // another.
    EXPECT_TRUE(pool.GetProcessIds().empty());
    ExpectSongRead(pool);
}

TEST_F(ExtractorPoolTest, AFileThatLoopsIsStoppedAtTheWallTimeOfTheProgramsPool)
{
    // Takes the options that the program itself would use for a setting of one second, and
    // replaces only the executable, since the product's extractor does not know the looping
    // request.
    SPoolOptions options = ProgramPoolOptions(1);
    ASSERT_EQ(std::chrono::milliseconds(1000), options.wallTime);
    options.program = kTestExtractor;
    CExtractorPool pool(options);
    ExpectSongRead(pool); // started and ready: its start-up is not the request's time
    // Kept from before the loop, because the pool drops the id when it stops the process.
    const std::vector<pid_t> looping = pool.GetProcessIds();
    ASSERT_EQ(1u, looping.size());
    SMessage reply;
    const auto start = std::chrono::steady_clock::now();
    // The extractor spins for ever: only the wall time ends the request.
    EXPECT_EQ(VQ_E_EXTRACTOR_STOPPED, pool.Run(TestRequest(ETestRequest::kLoop), m_fd, L"loop", reply));
    // Only a lower bound is checked. An upper one would depend on how busy the machine is.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000)); // not cut short
    // Stopped and reaped: no process is left, and the next file gets a new extractor.
    EXPECT_TRUE(pool.GetProcessIds().empty());
    EXPECT_TRUE(Reaped(looping[0]));
    ExpectSongRead(pool);
    // One start for the first song and one for the song after the loop; the loop itself ran in the
    // first extractor.
    EXPECT_EQ(2u, pool.GetStartedCount());
    // Seconds outside the range the pool takes give the default.
    for (const int seconds : {0, -1, 3601})
        EXPECT_EQ(std::chrono::milliseconds(30000), ProgramPoolOptions(seconds).wallTime) << seconds;
    // The upper end of the range is itself accepted: 3600 seconds are 3600000 ms, while 3601 above
    // falls back to the default.
    EXPECT_EQ(std::chrono::milliseconds(3600000), ProgramPoolOptions(3600).wallTime);
}

// Two results are kept apart here. Run returns S_OK because a well-formed reply arrived, and the
// refusal is inside that reply as E_INVALIDARG.
TEST_F(ExtractorPoolTest, TheProductsExtractorKnowsNoTestRequests)
{
    CExtractorPool pool(Options(kExtractor));
    for (ETestRequest kind : {ETestRequest::kAbort, ETestRequest::kLoop, ETestRequest::kRefusals}) {
        SMessage reply;
        ASSERT_EQ(S_OK, pool.Run(TestRequest(kind), m_fd, L"test", reply));
        EXPECT_EQ(E_INVALIDARG, ReplyResult(reply));
    }
    // Had the abort or the loop been carried out, the extractor would have been replaced and the
    // count would be higher.
    EXPECT_EQ(1u, pool.GetStartedCount());
    ExpectSongRead(pool);
}

// Each case builds a small install tree and asks for the extractor that belongs to a program path
// inside it. Where both places hold one, the installed extractor wins.
TEST(ExtractorProgramTest, TheInstalledExtractorComesFirstThenTheOneBesideTheProgram)
{
    // prefix/bin/quillbrook: installed at prefix/lib/quillbrook; in the build tree beside it.
    struct Case {
        const char* what;
        bool installed;
        bool beside;
        const char* expected; // relative to the prefix; "" for none
    };
    const Case cases[] = {
        {"installed", true, false, "lib/quillbrook/quillbrook-extractor"},
        {"build tree", false, true, "bin/quillbrook-extractor"},
        {"both", true, true, "lib/quillbrook/quillbrook-extractor"},
        {"neither", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that a file created for one case cannot be found in the
        // next.
        ScopedTempDir prefix;
        // Both folders are made in every case. What decides is then the extractor file itself and
        // not a missing folder.
        std::filesystem::create_directories(prefix.Path() / "bin");
        std::filesystem::create_directories(prefix.Path() / "lib" / "quillbrook");
        // The file is created without execute permission and holds a single letter, so the search
        // goes by the presence of a regular file and does not try to run it.
        if (c.installed)
            std::ofstream(prefix.Path() / "lib" / "quillbrook" / "quillbrook-extractor") << "x";
        if (c.beside)
            std::ofstream(prefix.Path() / "bin" / "quillbrook-extractor") << "x";
        // The program file is never created: only its path is used to work out where to look.
        const std::string program = (prefix.Path() / "bin" / "quillbrook").string();
        // An empty expectation has to stay empty. Joined to the prefix it would name the prefix
        // folder instead of no program.
        const std::string expected = *c.expected ? (prefix.Path() / c.expected).string() : std::string();
        EXPECT_EQ(FindExtractorProgramFor(program), expected);
    }
    // A folder of that name is no program.
    ScopedTempDir prefix;
    std::filesystem::create_directories(prefix.Path() / "bin" / "quillbrook-extractor");
    EXPECT_EQ(FindExtractorProgramFor((prefix.Path() / "bin" / "quillbrook").string()), "");
    // Without a program path there is no place to search from, and the answer is again the empty
    // string.
    EXPECT_EQ(FindExtractorProgramFor(""), "");
}

TEST_F(ExtractorPoolTest, RequestsOfSeveralThreadsShareThePool)
{
    // Two extractors for four threads, so some requests have to wait for one to become free.
    CExtractorPool pool(Options(kTestExtractor, 2));
    std::atomic<int> done = 0;
    {
        // The threads join when this vector goes out of scope at the end of the block, so the
        // counter is final when it is read below.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                // Its own open file: a file's position is shared with the extractor reading it.
                const int fd = ::open(m_song.c_str(), O_RDONLY | O_CLOEXEC);
                for (int i = 0; i < 5; ++i) {
                    SMessage reply;
                    SMp3Info info;
                    // A read counts only if the run, the decoding of the reply and the track
                    // number are all right. Four threads with five reads each give 20.
                    if (pool.Run(MakeAudioTagsRequest(L"song.mp3"), fd, L"song.mp3", reply) == S_OK &&
                        ReadAudioTagsReply(reply, info) == S_OK && info.track == 7)
                        ++done;
                }
                ::close(fd);
            });
    }
    EXPECT_EQ(20, done.load());
    // An upper bound only: if the requests happen to follow one another, a single extractor can
    // serve them all.
    EXPECT_LE(pool.GetStartedCount(), 2u);
}

namespace {

// The thread's processors while the test changes them, given back at its end.
class ScopedThreadProcessors {
public:
    // Saves the calling thread's processor set at construction. Whether that worked is kept,
    // because the saved set must not be applied otherwise.
    ScopedThreadProcessors() { m_ok = ::pthread_getaffinity_np(::pthread_self(), sizeof m_saved, &m_saved) == 0; }
    // Gives the set back on every way out of the test, including an early return from a failed
    // assertion. It has to run on the thread that made the object, since it acts on the current
    // thread.
    ~ScopedThreadProcessors()
    {
        if (m_ok)
            ::pthread_setaffinity_np(::pthread_self(), sizeof m_saved, &m_saved);
    }
    // A copy would restore the set a second time, possibly after somebody had changed it again.
    ScopedThreadProcessors(const ScopedThreadProcessors&) = delete;
    ScopedThreadProcessors& operator=(const ScopedThreadProcessors&) = delete;
    bool IsOk() const { return m_ok; }
    const cpu_set_t& Saved() const { return m_saved; }

private:
    // Not initialised here: it holds a valid set only when m_ok is true, so IsOk is asked before
    // Saved is used.
    cpu_set_t m_saved;
    bool m_ok = false;
};

cpu_set_t ProcessorsOf(pid_t pid)
{
    cpu_set_t set;
    // Cleared first, so that a failed call yields an empty set and not whatever was in memory.
    CPU_ZERO(&set);
    EXPECT_EQ(0, ::sched_getaffinity(pid, sizeof set, &set));
    return set;
}

// Asks for the thread's own set, which may be narrower than that of other threads in the process.
cpu_set_t ProcessorsOfThisThread()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(0, ::pthread_getaffinity_np(::pthread_self(), sizeof set, &set));
    return set;
}

} // namespace

// First checks a thread that may run on every processor it had, then pins the thread to one
// processor after another and expects the same extractor to follow it.
TEST_F(ExtractorPoolTest, ARequestsThreadAndExtractorKeepToOneProcessor)
{
    // Declared before the pool, so it is destroyed after it, and the thread's processors come back
    // last.
    const ScopedThreadProcessors restore;
    ASSERT_TRUE(restore.IsOk());
    CExtractorPool pool(Options(kTestExtractor));
    // The thread may run anywhere it could before; its extractor is kept to one of those.
    ExpectSongRead(pool);
    cpu_set_t threadSet = ProcessorsOfThisThread();
    // If the pool narrows the calling thread during a request, it has to undo that before Run
    // returns.
    EXPECT_TRUE(CPU_EQUAL(&threadSet, &restore.Saved()));
    ASSERT_EQ(1u, pool.GetProcessIds().size());
    cpu_set_t extractorSet = ProcessorsOf(pool.GetProcessIds()[0]);
    EXPECT_EQ(1, CPU_COUNT(&extractorSet));
    // The extractor has exactly one processor. If one is still left after the intersection, that
    // processor is among those the thread may use.
    CPU_AND(&extractorSet, &extractorSet, &threadSet);
    EXPECT_EQ(1, CPU_COUNT(&extractorSet));
    // A request from another processor moves the extractor there.
    std::vector<int> processors;
    // Collects at most two processors from those the thread was allowed. On a machine that offers
    // only one, the loop below runs once and shows no move.
    for (int cpu = 0; cpu < CPU_SETSIZE && processors.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &restore.Saved()))
            processors.push_back(cpu);
    for (const int cpu : processors) {
        SCOPED_TRACE(cpu);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        ASSERT_EQ(0, ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one));
        ExpectSongRead(pool);
        threadSet = ProcessorsOfThisThread();
        EXPECT_TRUE(CPU_EQUAL(&threadSet, &one));
        ASSERT_EQ(1u, pool.GetProcessIds().size());
        extractorSet = ProcessorsOf(pool.GetProcessIds()[0]);
        // Equality and not mere overlap: the extractor has to sit on the very processor of the
        // thread that sent the request.
        EXPECT_TRUE(CPU_EQUAL(&extractorSet, &one));
    }
    // The extractor was moved between processors while it lived; it was not replaced to get there.
    EXPECT_EQ(1u, pool.GetStartedCount());
}

TEST_F(ExtractorPoolTest, PictureHeadersReadOutsideAsInTheProgram)
{
    // Width, height and depth are all different, so values swapped in the reply would be noticed.
    FIBITMAP* dib = FreeImage_Allocate(33, 21, 24);
    const std::filesystem::path picture = m_dir.Path() / "p.png";
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, dib, picture.c_str(), 0));
    FreeImage_Unload(dib);
    CExtractorPool pool(Options(kExtractor));
    int fd = ::open(picture.c_str(), O_RDONLY | O_CLOEXEC);
    const CVQFilePtr onDisk = std::make_shared<CVQFileFSImpl>(fd);
    CVQFilePtr inMemory;
    // Gives the same bytes as a file in memory, which has no descriptor on disk to hand over and
    // so takes the other way to the extractor.
    ASSERT_EQ(S_OK, CacheSmallFile(onDisk, inMemory));
    for (const CVQFilePtr& file : {onDisk, inMemory}) {
        RKFreeImage::SBasicBitmapInfo here, outside;
        // Each reader moves the position of the shared file object, so it is set back before both.
        ASSERT_EQ(S_OK, file->Seek(0, 0));
        ASSERT_EQ(S_OK, RKFreeImage::LoadBasicBitmapInfoHere(file, RKFreeImage::kFormatPNG, here));
        ASSERT_EQ(S_OK, file->Seek(0, 0));
        ASSERT_EQ(S_OK, ReadImageInfoOutside(pool, file, RKFreeImage::kFormatPNG, outside));
        EXPECT_EQ(std::tie(here.width, here.height, here.bpp), std::tie(outside.width, outside.height, outside.bpp));
        EXPECT_EQ(33, outside.width);
    }
}

TEST_F(ExtractorPoolTest, APictureOnDiskIsHandedToTheExtractorWithoutACopy)
{
    const auto outside = std::make_shared<CExtractorPool>(Options(kExtractor));
    // Options without a program give a pool that has no extractor to run, which stands for
    // decoding inside this process.
    const auto here = std::make_shared<CExtractorPool>(SPoolOptions{});
    // Each call opens the song anew, so the cases do not share a file position.
    const auto openSong = [&] {
        int fd = ::open(m_song.c_str(), O_RDONLY | O_CLOEXEC);
        return std::make_shared<CVQFileFSImpl>(fd);
    };
    CVQFilePtr inMemory;
    ASSERT_EQ(S_OK, CacheSmallFile(openSong(), inMemory)); // as an archive's member comes
    const struct {
        const char* what;
        std::shared_ptr<CExtractorPool> pool;
        CVQFilePtr file;
        bool handedAsItIs;
    } cases[] = {
        {"on disk, decoded outside", outside, openSong(), true},
        {"on disk, decoded here", here, openSong(), false},
        {"in memory, decoded outside", outside, inMemory, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // FileForDecoding has no pool parameter and goes by the process-wide one, which is
        // therefore set before each call.
        SetExtractorPool(c.pool);
        // A position other than zero, so that the check for zero below shows a real rewind and not
        // the state of a newly opened file.
        ASSERT_EQ(S_OK, c.file->Seek(100, 0));
        CVQFilePtr decoded;
        ASSERT_EQ(S_OK, FileForDecoding(c.file, decoded));
        // The same pointer means that no copy was made. Only a file on disk together with an
        // outside extractor gives that; in the other two cases another file object comes back.
        EXPECT_EQ(c.handedAsItIs, decoded == c.file);
        LONGLONG position = -1, size = 0, expected = 0;
        ASSERT_EQ(S_OK, decoded->GetPosition(position));
        EXPECT_EQ(0, position); // read from its start
        ASSERT_EQ(S_OK, decoded->GetSize(size));
        ASSERT_EQ(S_OK, c.file->GetSize(expected));
        // Whether handed over or copied, the file has to be complete; a copy made from position
        // 100 onwards would be 100 bytes short.
        EXPECT_EQ(expected, size);
    }
    // The pool is process-wide, so it is taken away again before the next test runs.
    SetExtractorPool(nullptr);
}

// Makes each thumbnail in this process, in an extractor and ahead of time on a worker, and expects
// identical pixels from the first two and an identical JPEG from the third.
TEST_F(ExtractorPoolTest, ThumbnailsMadeOutsideAsInTheProgram)
{
    const struct {
        const char* name;
        FREE_IMAGE_FORMAT format;
        int width, height, bpp, boxWidth, boxHeight;
    } cases[] = {
        {"wide.jpg", FIF_JPEG, 1600, 1200, 24, 128, 96},
        {"tall.png", FIF_PNG, 30, 200, 8, 128, 96},
        {"small.png", FIF_PNG, 20, 10, 32, 512, 512}, // never made larger
    };
    CExtractorPool pool(Options(kExtractor));
    // The read-ahead shares ownership of its pool, so it needs one behind a shared pointer, apart
    // from the local one.
    const auto sharedPool = std::make_shared<CExtractorPool>(Options(kExtractor));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FIBITMAP* dib = FreeImage_Allocate(c.width, c.height, c.bpp);
        for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y) // a gradient, so that scaling shows
            for (unsigned x = 0; x < FreeImage_GetLine(dib); ++x)
                FreeImage_GetScanLine(dib, static_cast<int>(y))[x] = static_cast<BYTE>(x * 3 + y);
        const std::filesystem::path picture = m_dir.Path() / c.name;
        ASSERT_TRUE(FreeImage_Save(c.format, dib, picture.c_str(), 0));
        FreeImage_Unload(dib);
        const int format = RKFreeImage::GetFormatFromFileName(qbwin::Utf8ToWide(c.name));
        int fd = ::open(picture.c_str(), O_RDONLY | O_CLOEXEC);
        const CVQFilePtr onDisk = std::make_shared<CVQFileFSImpl>(fd);
        CVQFilePtr inMemory;
        ASSERT_EQ(S_OK, CacheSmallFile(onDisk, inMemory));
        for (const CVQFilePtr& file : {onDisk, inMemory}) {
            VQISPreview::SImageThumbnail here, outside;
            ASSERT_EQ(S_OK, file->Seek(0, 0));
            ASSERT_EQ(S_OK, VQISPreview::MakeImageThumbnailHere(file, format, c.boxWidth, c.boxHeight, here));
            ASSERT_EQ(S_OK, file->Seek(0, 0));
            ASSERT_EQ(S_OK, MakeImageThumbnailOutside(pool, file, format, c.boxWidth, c.boxHeight, outside));
            EXPECT_EQ(here.attributes, outside.attributes);
            EXPECT_EQ(std::tie(here.width, here.height), std::tie(outside.width, outside.height));
            // Compared inside EXPECT_TRUE, so that a failure does not print the whole pixel
            // buffer.
            EXPECT_TRUE(here.pixels == outside.pixels);
            EXPECT_EQ(c.width, outside.attributes.width);
            EXPECT_LE(outside.width, std::min(c.boxWidth, c.width));
            EXPECT_LE(outside.height, std::min(c.boxHeight, c.height));
            // The picture fills the box in at least one direction, or keeps its own size. For 30 x
            // 200 in a box of 128 x 96 the limits are 30 and 96: the height reaches 96 and the
            // width shrinks to about 14. For 20 x 10 both limits are the picture's own size.
            EXPECT_TRUE(outside.width == std::min(c.boxWidth, c.width) || outside.height == std::min(c.boxHeight, c.height));
        }
        // Read ahead of the scan, the JPEG the scan stores is made on the worker: the very
        // bytes the scan makes of the reply's pixels.
        CExtractorReadAhead ahead(sharedPool, 1, {});
        const std::wstring path = qbwin::Utf8ToWide(picture.string());
        const SMessage request = MakeImageThumbnailRequest(format, c.boxWidth, c.boxHeight);
        ahead.Request(path, request);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Waits until the worker has finished, since Take could otherwise find the request not yet
        // begun and leave it to the caller. The deadline keeps a stuck worker from hanging the
        // test.
        while (ahead.GetDone() < 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        SReadAheadResult result;
        // The result is found by path and request together, so the same request object serves for
        // planning and taking.
        ASSERT_TRUE(ahead.Take(path, request, result));
        ASSERT_EQ(result.hr, S_OK);
        ASSERT_TRUE(result.thumbnailJpeg);
        VQISPreview::SImageThumbnail taken;
        ASSERT_EQ(S_OK, ReadImageThumbnailReply(result.reply, c.boxWidth, c.boxHeight, taken));
        const auto made = std::make_shared<CVQFileMemImpl>();
        // Repeats what the scan does with a reply: the pixels are saved as a JPEG on this thread,
        // to be compared with the one the worker made.
        ASSERT_EQ(S_OK, VQISPreview::SaveImageThumbnail(taken, made));
        // Reads a whole file from its start, wherever its position was left by the writer, and
        // cuts the string to the bytes really read, so a short read makes the comparison fail.
        const auto bytes = [](CVQFileI& file) {
            LONGLONG size = 0;
            EXPECT_EQ(S_OK, file.GetSize(size));
            std::string content(static_cast<std::size_t>(size), '\0');
            DWORD read = 0;
            EXPECT_EQ(S_OK, file.Seek(0, 0));
            EXPECT_EQ(S_OK, file.Read(content.data(), static_cast<DWORD>(size), &read));
            content.resize(read);
            return content;
        };
        const std::string jpeg = bytes(*result.thumbnailJpeg);
        // Two empty files would compare equal as well, so there has to be real content.
        EXPECT_GT(jpeg.size(), 2u);
        EXPECT_TRUE(jpeg == bytes(*made));
    }
}

TEST_F(ExtractorPoolTest, AThumbnailsReplyOverItsCapStopsItsExtractor)
{
    const std::filesystem::path poisoned = m_dir.Path() / "large.png";
    {
        std::ofstream out(poisoned, std::ios::binary);
        // The marker is followed by one byte that names the poison, then by filler. The request
        // stays an ordinary one; the test extractor misbehaves because of the content of the file
        // it is handed.
        out << VQExtractor::kPoisonMarker << static_cast<char>(ETestRequest::kLargeReply) << std::string(100, 'x');
    }
    CExtractorPool pool(Options(kTestExtractor));
    const int fd = ::open(poisoned.c_str(), O_RDONLY | O_CLOEXEC);
    // The same 5 MiB reply is read for a request with the general cap (and then refused as no
    // picture size), and stops the extractor of a thumbnail request.
    SMessage reply;
    // Run succeeds, as the reply arrived whole and within the general cap. It is the decoding that
    // finds no picture size in it, and the extractor stays alive.
    ASSERT_EQ(S_OK, pool.Run(MakeImageInfoRequest(RKFreeImage::kFormatPNG), fd, L"large.png", reply));
    RKFreeImage::SBasicBitmapInfo info;
    EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadImageInfoReply(reply, info));
    // The extractor that survived the first request is the one that the thumbnail request has to
    // stop.
    const std::vector<pid_t> before = pool.GetProcessIds();
    EXPECT_EQ(VQ_E_EXTRACTOR_STOPPED,
              pool.Run(MakeImageThumbnailRequest(RKFreeImage::kFormatPNG, 128, 96), fd, L"large.png", reply));
    ::close(fd);
    ASSERT_EQ(1u, before.size());
    EXPECT_TRUE(Reaped(before[0]));
    EXPECT_TRUE(pool.GetProcessIds().empty());
}

// Compares the pages of a PDF read in an extractor with those read here, then shows that a damaged
// document fails without costing the extractor.
TEST_F(ExtractorPoolTest, DocumentTextReadOutsideAsInTheProgram)
{
    const std::filesystem::path report = m_dir.Path() / "report.pdf";
    const std::filesystem::path broken = m_dir.Path() / "broken.pdf";
    // The unnamed stream is closed at the end of the statement, so the content is on disk before
    // the readers open the file.
    std::ofstream(report, std::ios::binary) << fttest::MakePdf("Quarterly lighthouse report");
    std::ofstream(broken, std::ios::binary) << "%PDF-1.4\nnot really a pdf";
    CExtractorPool pool(Options(kExtractor));
    std::vector<std::wstring> outside;
    ASSERT_EQ(S_OK, ReadPdfTextOutside(pool, report.wstring(), outside));
    std::vector<std::wstring> here;
    CTextChunkSourcePtr source;
    ASSERT_EQ(S_OK, MakePdfTextExtractorHere()->Open(report.wstring(), source));
    // The local reader hands out one chunk per page until something other than S_OK comes back,
    // which gives a list of the same shape as the extractor's.
    for (std::wstring page; source->NextChunk(page) == S_OK;)
        here.push_back(page);
    EXPECT_EQ(here, outside);
    ASSERT_EQ(1u, outside.size());
    EXPECT_NE(std::wstring::npos, outside[0].find(L"Quarterly lighthouse report"));
    // A document the reader cannot read is its failure; the extractor goes on.
    const unsigned started = pool.GetStartedCount();
    EXPECT_TRUE(FAILED(ReadPdfTextOutside(pool, broken.wstring(), outside)));
    // The good document is read once more after the broken one, and the start count then shows
    // that the same process did both.
    EXPECT_EQ(S_OK, ReadPdfTextOutside(pool, report.wstring(), outside));
    EXPECT_EQ(started, pool.GetStartedCount());
}

TEST_F(ExtractorPoolTest, PageTextReadOutsideIsThatOfTheProgram)
{
    // Past the cap of a page's text: a page in a single-byte charset whose characters each take
    // three bytes of UTF-8.
    std::string huge = "<html><head><meta charset=\"windows-1252\"></head><body>";
    // The byte 0x80 is the euro sign in windows-1252 and takes three bytes in UTF-8, so a page
    // well below the cap in size produces text above it.
    const std::string paragraph = "<p>" + std::string(4000, '\x80') + " euro</p>";
    // A third of the cap in source bytes would just reach the cap if every byte were a euro sign.
    // The extra 100000 bytes make up for the markup, which adds no text.
    while (huge.size() < ::kMaxHtmlTextBytes / 3 + 100000)
        huge += paragraph;
    const struct {
        const char* name;
        std::string bytes;
        const wchar_t* words; // null: no page
    } pages[] = {
        {"plain.html", "<html><body><p>A heron</p><p>in the reeds</p></body></html>", L"A heron in the reeds"},
        {"entities.htm", "<p>caf&eacute; &amp; &#x263A; &lt;tag&gt;</p>", L"caf\u00e9 & \u263a <tag>"},
        {"skipped.html",
         "<html><head><style>p { colour: red }</style><script>var hidden = 'scripted';</script></head>"
         "<body><noscript>enable</noscript><p>Light<b>house</b></p></body></html>",
         L"Lighthouse"},
        {"cyrillic.html", "<meta charset=\"windows-1251\"><p>\xCC\xEE\xF1\xEA\xE2\xE0</p>", L"\u041c\u043e\u0441\u043a\u0432\u0430"},
        {"broken.html", "<html><body><p>unclosed <b>bold <i>italic</table></div>&bogus; <a href='x>tail", L"unclosed bold italic"},
        {"empty.html", "", nullptr},
        {"huge.html", huge, L"\u20ac euro"},
    };
    // The huge page takes a sanitized extractor seconds on a busy machine.
    SPoolOptions options = Options(kExtractor);
    options.wallTime = std::chrono::milliseconds(60000);
    CExtractorPool pool(options);
    // One local extractor serves all the pages; each Open gives a new source.
    const auto here = MakeHtmlTextExtractorHere();
    std::wstring hugeText;
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        const std::filesystem::path path = m_dir.Path() / page.name;
        std::ofstream(path, std::ios::binary) << page.bytes;
        std::wstring mine;
        CTextChunkSourcePtr source;
        const HRESULT hrHere = here->Open(path.wstring(), source);
        // The source is asked only if Open succeeded, because a declined page gives none. The
        // pieces are joined, since the extractor returns the text in one string.
        for (std::wstring piece; SUCCEEDED(hrHere) && source->NextChunk(piece) == S_OK;)
            mine += piece;
        std::wstring theirs;
        EXPECT_EQ(hrHere, ReadHtmlTextOutside(pool, path.wstring(), theirs));
        if (!page.words) {
            // An empty file is declined with the same code by both readers, and there is no text
            // to compare.
            EXPECT_EQ(hrHere, HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)); // declined: no page
            continue;
        }
        ASSERT_EQ(S_OK, hrHere);
        EXPECT_TRUE(mine == theirs) << mine.size() << " " << theirs.size();
        EXPECT_NE(std::wstring::npos, theirs.find(page.words)) << qbwin::WideToUtf8(theirs.substr(0, 200));
        // These words stand only inside noscript, script and style elements, whose content is not
        // text of the page.
        EXPECT_EQ(std::wstring::npos, theirs.find(L"enable"));
        EXPECT_EQ(std::wstring::npos, theirs.find(L"scripted"));
        EXPECT_EQ(std::wstring::npos, theirs.find(L"colour"));
        if (std::string_view(page.name) == "huge.html")
            hugeText = std::move(theirs);
    }
    // The huge page's text is cut at the cap, between characters.
    ASSERT_FALSE(hugeText.empty());
    // Every character left is a euro sign, a space or a letter of "euro". A cut inside a
    // three-byte character would leave something else behind.
    EXPECT_EQ(std::wstring::npos, hugeText.find_first_not_of(L"\u20ac euro"));
    const std::size_t hugeBytes = qbwin::WideToUtf8(hugeText).size();
    EXPECT_LE(hugeBytes, ::kMaxHtmlTextBytes);
    // When the next character needs three bytes, at most two can stay unused below the cap. More
    // unused space would mean that text was cut too early.
    EXPECT_GT(hugeBytes, ::kMaxHtmlTextBytes - 3);
    std::wstring text;
    // A link is not followed, by either reader: the same failure in the same words.
    std::filesystem::create_symlink(m_dir.Path() / "plain.html", m_dir.Path() / "link.html");
    const std::wstring link = (m_dir.Path() / "link.html").wstring();
    CTextChunkSourcePtr source;
    const HRESULT hrHere = here->Open(link, source);
    // The description is copied at once, because the next reader writes its own failure to the
    // same global error.
    const std::wstring wordsHere = CVQErrorGlobal::Snapshot().GetDescription();
    EXPECT_TRUE(FAILED(hrHere));
    EXPECT_EQ(hrHere, ReadHtmlTextOutside(pool, link, text));
    EXPECT_EQ(wordsHere, CVQErrorGlobal::Snapshot().GetDescription());
    // Neither the declined page, the cut page nor the refused link stopped the extractor.
    EXPECT_EQ(1u, pool.GetStartedCount());
}

// The functions ending in Here decode in this process, while OpenFile, GetFrame and GetFrames go
// through the pool set for the process. Streams and pixels have to be the same either way.
TEST_F(ExtractorPoolTest, VideoStreamsAndFramesReadOutsideAsInTheProgram)
{
    const std::filesystem::path clip = m_dir.Path() / "clip.avi";
    // Twelve seconds at two frames a second, with sound, which gives the two streams expected
    // below.
    qbtest::WriteTestMedia(clip, {.width = 64, .height = 48, .seconds = 12, .fps = 2, .audio = true});
    CDSMediaDetWrapper here;
    ASSERT_EQ(S_OK, here.OpenFileHere(clip.wstring()));
    const auto pool = std::make_shared<CExtractorPool>(Options(kExtractor));
    SetExtractorPool(pool);
    CDSMediaDetWrapper outside;
    ASSERT_EQ(S_OK, outside.OpenFile(clip.wstring()));
    EXPECT_EQ(here.GetStreams(), outside.GetStreams());
    ASSERT_EQ(2u, outside.GetStreams().size());
    // The times are out of order, so the decoder has to go back as well as forward. The last lies
    // within the final half-second frame, which begins at 11.5.
    for (const double t : {7.6, 0.2, 11.9}) {
        RKFreeImage::CFIBitmapPtr mine, theirs;
        ASSERT_EQ(S_OK, here.GetFrameHere(t, 40, 30, mine)) << t;
        ASSERT_EQ(S_OK, outside.GetFrame(t, 40, 30, theirs)) << t;
        std::string minePixels, theirPixels;
        // Both bitmaps are turned into plain rows of 24-bit pixels, so that only the picture is
        // compared and not how the bitmap is stored.
        ASSERT_EQ(S_OK, RKFreeImage::GetBGR24Rows(*mine, minePixels));
        ASSERT_EQ(S_OK, RKFreeImage::GetBGR24Rows(*theirs, theirPixels));
        EXPECT_TRUE(minePixels == theirPixels) << t;
    }
    // A frame sheet's frames in one request are those grabbed one by one here.
    const std::vector<double> times = {7.6, 0.2, 11.9, 3.0, 3.0};
    std::vector<RKFreeImage::CFIBitmapPtr> sheet;
    ASSERT_EQ(S_OK, outside.GetFrames(times, 40, 30, sheet));
    // The time 3.0 is asked for twice and has to give two frames. A reader that merged equal times
    // would return four bitmaps for five times, and the indices below would no longer match.
    ASSERT_EQ(times.size(), sheet.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        RKFreeImage::CFIBitmapPtr mine;
        ASSERT_EQ(S_OK, here.GetFrameHere(times[i], 40, 30, mine)) << times[i];
        std::string minePixels, theirPixels;
        ASSERT_EQ(S_OK, RKFreeImage::GetBGR24Rows(*mine, minePixels));
        ASSERT_EQ(S_OK, RKFreeImage::GetBGR24Rows(*sheet[i], theirPixels));
        EXPECT_TRUE(minePixels == theirPixels) << times[i];
    }
    EXPECT_EQ(1u, pool->GetStartedCount()); // one extractor for every request
    // What is no media is the reader's failure, not a stopped extractor.
    std::ofstream(m_dir.Path() / "junk.avi", std::ios::binary) << std::string(3000, 'j');
    CDSMediaDetWrapper junk;
    EXPECT_TRUE(FAILED(junk.OpenFile((m_dir.Path() / "junk.avi").wstring())));
    EXPECT_EQ(1u, pool->GetStartedCount());
    // Clears the process-wide pool; the local pointer then keeps the last reference held by this
    // test.
    SetExtractorPool(nullptr);
}

TEST_F(ExtractorPoolTest, HelpFileListingsReadOutsideAsInTheProgram)
{
    qbtest::CChmWriter writer;
    writer.Add("/", "");
    writer.Add("/html/", "");
    writer.Add("/html/page.htm", "<html>page</html>");
    writer.Add("/#SYSTEM", std::string(40, 's'));
    const std::filesystem::path help = m_dir.Path() / "help.chm";
    std::ofstream(help, std::ios::binary) << writer.Build();
    std::vector<SChmUnit> here, outside;
    ASSERT_EQ(S_OK, ListChmUnitsHere(help.wstring(), here));
    CExtractorPool pool(Options(kExtractor));
    ASSERT_EQ(S_OK, ListChmUnitsOutside(pool, help.wstring(), outside));
    EXPECT_EQ(here, outside);
    // Folders are listed like files: two folders, the page and the "/#SYSTEM" entry make four.
    EXPECT_EQ(4u, outside.size());
    // A file that is no help file is the listing's own failure, as in the program.
    // So is one that begins as a help file and goes on otherwise, or ends within the header.
    const std::string signature = "ITSF";
    // The three contents are 200, 204 and 6 bytes long: no signature, a signature followed by
    // nonsense, and a file that ends inside the header.
    for (const std::string& bytes : {std::string(200, 'j'), signature + std::string(200, 'j'), signature + "jj"}) {
        SCOPED_TRACE(bytes.size());
        const std::filesystem::path junk = m_dir.Path() / "junk.chm";
        // The name is used again in each round, so the old content is cut off before the new is
        // written.
        std::ofstream(junk, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(ListChmUnitsHere(junk.wstring(), here), ListChmUnitsOutside(pool, junk.wstring(), outside));
    }
    // The failed listings came back as replies; none of them cost the extractor.
    EXPECT_EQ(1u, pool.GetStartedCount());
}

// Plans five files twice each, waits until the workers are through, and then takes the results as
// a scan would, with one file passed by and one asked for again.
TEST_F(ExtractorPoolTest, RequestsReadAheadAreHandedOutOnceInTheOrderPlanned)
{
    const auto pool = std::make_shared<CExtractorPool>(Options(kTestExtractor, 2));
    const auto path = [this](const char* name) { return qbwin::Utf8ToWide((m_dir.Path() / name).string()); };
    for (unsigned track : {1u, 2u, 3u})
        qbtest::WriteTestMp3(m_dir.Path() / ("song" + std::to_string(track) + ".mp3"),
                             {.frames = 20, .tag = qbtest::SMp3Spec::ETag::Id3v2Utf8, .track = track});
    {
        std::ofstream out(m_dir.Path() / "poisoned.mp3", std::ios::binary);
        // The marker makes the test extractor abort while it serves an ordinary request for audio
        // tags, so the failure goes the way of a real crash.
        out << VQExtractor::kPoisonMarker << static_cast<char>(ETestRequest::kAbort) << std::string(100, 'x');
    }
    const char* planned[] = {"song1.mp3", "song2.mp3", "missing.mp3", "poisoned.mp3", "song3.mp3"};
    // Two workers to match the pool's two extractors, and an empty callback, so nothing cancels
    // them.
    CExtractorReadAhead ahead(pool, 2, {});
    for (const char* name : planned) {
        ahead.Request(path(name), MakeAudioTagsRequest(path(name)));
        ahead.Request(path(name), MakeAudioTagsRequest(path(name))); // counted once
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ahead.GetDone() < std::size(planned) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Every planned file counts as done once, however it ended: read, failed to open or stopped.
    // With repeats counted the number would be ten.
    ASSERT_EQ(ahead.GetDone(), std::size(planned));
    EXPECT_EQ(ahead.GetWorkerCount(), 2u);

    // In the order the readers ask: a file passed by is dropped, one that could not be opened
    // is left to its reader, a stopped extractor is told as the pool tells it.
    const struct {
        const char* name;
        bool taken;
        HRESULT hr;
        int track;
    } takes[] = {
        {"song2.mp3", true, S_OK, 2},        {"song1.mp3", false, S_OK, 0},     {"missing.mp3", false, S_OK, 0},
        {"poisoned.mp3", true, VQ_E_EXTRACTOR_STOPPED, 0}, {"song3.mp3", true, S_OK, 3},
        {"song3.mp3", false, S_OK, 0},
    };
    for (const auto& t : takes) {
        SCOPED_TRACE(t.name);
        SReadAheadResult result;
        // Taking song2 passes song1, whose reply is then dropped, so asking for song1 afterwards
        // gives nothing. song3 is given out once and refused the second time.
        ASSERT_EQ(ahead.Take(path(t.name), MakeAudioTagsRequest(path(t.name)), result), t.taken);
        if (!t.taken)
            continue;
        EXPECT_EQ(result.hr, t.hr);
        if (FAILED(t.hr)) {
            // The stop happened on a worker's thread, so its text travels with the result and can
            // be reported where the scan takes it.
            EXPECT_EQ(result.failure, L"The reader stopped on the file \"" + path(t.name) + L"\".");
            continue;
        }
        SMp3Info info;
        ASSERT_EQ(S_OK, ReadAudioTagsReply(result.reply, info));
        EXPECT_EQ(info.track, t.track);
    }
    // Another request for a planned file was never planned.
    SReadAheadResult other;
    EXPECT_FALSE(ahead.Take(path("song3.mp3"), MakeImageInfoRequest(FIF_PNG), other));
    // Counts only results handed out: song2, the poisoned file and song3.
    EXPECT_EQ(ahead.GetTaken(), 3u);
}

TEST_F(ExtractorPoolTest, WorkersStoppedAtTheBoundGoOnAsTheScanTakesTheirReplies)
{
    const auto pool = std::make_shared<CExtractorPool>(Options(kTestExtractor, 2));
    // More files than the workers may hold ready plus the amount at which they go on again, so
    // they have to stop and resume at least once before all are read.
    constexpr std::size_t kFiles = CExtractorReadAhead::kMaxAhead + CExtractorReadAhead::kResumeAhead + 8;
    std::vector<std::wstring> paths;
    for (std::size_t i = 0; i < kFiles; ++i) {
        const std::filesystem::path file = m_dir.Path() / ("song" + std::to_string(i) + ".mp3");
        // Tracks run from 1 to 200 and then start again: file 0 has track 1, file 199 has 200 and
        // file 200 has 1. Replies handed to a neighbouring file would therefore be noticed.
        qbtest::WriteTestMp3(file, {.frames = 2, .tag = qbtest::SMp3Spec::ETag::Id3v2Utf8,
                                    .track = static_cast<unsigned>(i % 200 + 1)});
        paths.push_back(file.wstring());
    }
    CExtractorReadAhead ahead(pool, 2, {});
    for (const std::wstring& path : paths)
        ahead.Request(path, MakeAudioTagsRequest(path));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // All waits share the one deadline set above, so a stall ends the test after two minutes in
    // total and not after two minutes per file.
    const auto waitForDone = [&](std::size_t count) {
        while (ahead.GetDone() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ahead.GetDone() >= count;
    };
    // Lets the workers fill up to the bound before anything is taken, so that the loop starts with
    // the workers stopped.
    ASSERT_TRUE(waitForDone(CExtractorReadAhead::kMaxAhead));
    // Every reply is taken from ahead: a request is begun before the scan reaches it (the
    // workers run in the order planned), though the workers stopped at the bound first.
    for (std::size_t i = 0; i < kFiles; ++i) {
        SCOPED_TRACE(i);
        // The count includes results already taken, so file i is ready once i + 1 are done. If
        // taking did not wake the workers, this would run into the deadline soon after the bound.
        ASSERT_TRUE(waitForDone(i + 1));
        SReadAheadResult result;
        ASSERT_TRUE(ahead.Take(paths[i], MakeAudioTagsRequest(paths[i]), result));
        ASSERT_EQ(result.hr, S_OK);
        SMp3Info info;
        ASSERT_EQ(S_OK, ReadAudioTagsReply(result.reply, info));
        EXPECT_EQ(info.track, static_cast<WORD>(i % 200 + 1));
    }
    EXPECT_EQ(ahead.GetTaken(), kFiles);
    EXPECT_EQ(ahead.GetDone(), kFiles);
}

// Plans the single member of several compressed files and compares each reply with that for an
// unpacked copy. Files that do not unpack to a usable member count as done but give nothing to
// take.
TEST_F(ExtractorPoolTest, AMemberOfACompressedFileReadAheadIsReadAsItsCopyOnDisk)
{
    using qbtest::CompressStream;
    using qbtest::ECompression;
    const std::string pdf = fttest::MakePdf("Lighthouse keepers annual");
    const std::string page = "<html><body><p>a heron</p><p>wading &amp; plover</p></body></html>";
    // Compressed in full here; the table uses the first half of it, a stream that begins correctly
    // and then breaks off.
    const std::string cutPdf = CompressStream(ECompression::Gzip, pdf);
    const struct {
        const char* name; // the compressed file; its member is named without the suffix
        std::string bytes;
        std::string member; // what the scan's copy of the member holds; empty: none is read ahead
    } cases[] = {
        {"report.pdf.gz", CompressStream(ECompression::Gzip, pdf), pdf},
        {"page.html.xz", CompressStream(ECompression::Xz, page), page},
        {"page.htm.bz2", CompressStream(ECompression::Bzip2, page), page},
        // Not compressed, cut off, an archive of its own, larger than a member read ahead.
        {"plain.pdf.gz", pdf, {}},
        {"cut.pdf.gz", cutPdf.substr(0, cutPdf.size() / 2), {}},
        {"tar.pdf.gz", qbtest::BuildArchive(qbtest::EArchiveFormat::TarGz, {{"tar.pdf", pdf}}), {}},
        {"huge.html.gz",
         CompressStream(ECompression::Gzip, page + std::string(CExtractorReadAhead::kMaxMemberBytes, ' ')), {}},
    };
    const auto pool = std::make_shared<CExtractorPool>(Options(kExtractor, 2));
    CExtractorReadAhead ahead(pool, 2, {});
    // Searches for ".pdf" anywhere in the name, since the name of a compressed file ends in its
    // own suffix.
    const auto requestOf = [](const std::string& name) {
        return name.find(".pdf") != std::string::npos ? MakePdfTextRequest() : MakeHtmlTextRequest();
    };
    // Builds the path under which the scan knows the member: the compressed file, a backslash and
    // the name without its last suffix, so "report.pdf.gz" gives "...\report.pdf".
    const auto memberOf = [this](const std::string& name) {
        return qbwin::Utf8ToWide((m_dir.Path() / name).string()) + L"\\" +
               qbwin::Utf8ToWide(name.substr(0, name.rfind('.')));
    };
    for (const auto& c : cases) {
        // An empty result means that the compression itself failed, which would otherwise look
        // like a member that is rightly not read ahead.
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        std::ofstream(m_dir.Path() / c.name, std::ios::binary) << c.bytes;
        // The member's path is the key for taking the result, while the second path is the file on
        // disk that the worker opens and unpacks.
        ahead.RequestMember(memberOf(c.name), qbwin::Utf8ToWide((m_dir.Path() / c.name).string()), requestOf(c.name));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ahead.GetDone() < std::size(cases) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(ahead.GetDone(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SReadAheadResult result;
        // For the last four files Take says no, and the scan would read them in its usual way.
        ASSERT_EQ(!c.member.empty(), ahead.Take(memberOf(c.name), requestOf(c.name), result));
        if (c.member.empty())
            continue;
        // The reply the extractor gives the copy the scan makes of the member.
        const std::filesystem::path copy = m_dir.Path() / "copy";
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << c.member;
        const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        SMessage direct;
        // By now the planned work is finished, so this direct request does not compete with the
        // workers for an extractor.
        ASSERT_EQ(S_OK, pool->Run(requestOf(c.name), fd, copy.wstring(), direct));
        ::close(fd);
        ASSERT_EQ(S_OK, result.hr);
        // Compares the complete messages, code and values, before the text is looked at.
        EXPECT_EQ(direct, result.reply);
        std::vector<std::wstring> pages;
        std::wstring text;
        if (std::string(c.name).find(".pdf") != std::string::npos) {
            ASSERT_EQ(S_OK, ReadPdfTextReply(result.reply, pages));
            ASSERT_EQ(1u, pages.size());
            EXPECT_NE(std::wstring::npos, pages[0].find(L"Lighthouse keepers annual"));
        } else {
            ASSERT_EQ(S_OK, ReadHtmlTextReply(result.reply, text));
            EXPECT_NE(std::wstring::npos, text.find(L"plover"));
        }
    }
    EXPECT_EQ(ahead.GetTaken(), 3u);
}

TEST_F(ExtractorPoolTest, ACancelEndsTheReadAheadOfACompressedFilesMemberAtOnce)
{
    // A member whose decoding loops, past any wall time the test waits for.
    const std::filesystem::path loops = m_dir.Path() / "loops.pdf.gz";
    // The marker is inside the compressed data, so the loop begins only after the worker has
    // unpacked the member and handed it to the extractor.
    std::string poisoned = VQExtractor::kPoisonMarker;
    poisoned += static_cast<char>(ETestRequest::kLoop);
    poisoned += std::string(4000, 'x');
    std::ofstream(loops, std::ios::binary) << qbtest::CompressStream(qbtest::ECompression::Gzip, poisoned);
    const auto pool = std::make_shared<CExtractorPool>(
        SPoolOptions{.program = kTestExtractor, .size = 2, .wallTime = std::chrono::milliseconds(120000)});
    // Declared before the read-ahead, because the callback refers to it for as long as the workers
    // run.
    std::atomic<bool> cancelled{false};
    std::vector<pid_t> running;
    {
        CExtractorReadAhead ahead(pool, 2, [&cancelled] { return cancelled.load(); });
        const std::wstring member = loops.wstring() + L"\\loops.pdf";
        ahead.RequestMember(member, loops.wstring(), MakePdfTextRequest());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Waits until an extractor has been started, so that the cancel meets work in progress and
        // not a request still waiting.
        while (pool->GetProcessIds().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        running = pool->GetProcessIds();
        ASSERT_EQ(1u, running.size());
        // The cancel comes from a second thread because this one is blocked in Take. The short
        // delay lets Take begin its wait first.
        std::thread canceller([&cancelled] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            cancelled = true;
        });
        const auto start = std::chrono::steady_clock::now();
        SReadAheadResult result;
        // A cancelled request still counts as taken: Take returns true, and the abort is in the
        // result's code.
        EXPECT_TRUE(ahead.Take(member, MakePdfTextRequest(), result));
        canceller.join();
        EXPECT_EQ(E_ABORT, result.hr);
        // Far below the wall time of 120 seconds, so the wait cannot have ended by the timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }
    // The worker stopped its request: the extractor at work was killed and reaped.
    EXPECT_TRUE(pool->GetProcessIds().empty());
    // The ids were saved while the loop ran, as the pool no longer knows them.
    for (pid_t pid : running)
        EXPECT_TRUE(Reaped(pid)) << pid;
}

// Plans the documents of one archive as a group and takes them in reverse, to show that each
// result is found by its member's path and does not depend on the order of the archive.
TEST_F(ExtractorPoolTest, AnArchivesDocumentsReadAheadInOnePassAreHandedOutByMember)
{
    // Pages and a PDF in folders of a compressed tar, a page that crashes its extractor and
    // one that is no page, among members no document reader takes.
    const std::string pdf = fttest::MakePdf("Lighthouse keepers annual");
    std::string crash = VQExtractor::kPoisonMarker;
    crash += static_cast<char>(ETestRequest::kAbort);
    crash += std::string(4000, 'x');
    // Seven files, of which the text file is left out of the plan. The page with a single zero
    // byte is no page for the reader, yet it still yields a reply that can be compared.
    const std::vector<qbtest::SArchiveMember> files = {
        {"site/index.html", "<html><body><p>a heron</p></body></html>"},
        {"site/notes.txt", "plain words"},
        {"site/sub/plover.htm", "<p>wading &amp; plover</p>"},
        {"docs/report.pdf", pdf},
        {"site/crash.html", crash},
        {"site/sub/empty.html", std::string(1, '\0')},
        {"site/sub/dunlin.html", "<html><p>dunlin</html>"},
    };
    const std::filesystem::path tar = m_dir.Path() / "site.tar.gz";
    std::ofstream(tar, std::ios::binary) << qbtest::BuildArchive(qbtest::EArchiveFormat::TarGz, files);
    const std::wstring archive = qbwin::Utf8ToWide(tar.string());
    // All slashes become backslashes, those of the archive's own path included. Planning and
    // taking both go through this function, so the keys are the same on both sides.
    const auto memberPath = [&](const std::string& path) {
        std::wstring member = archive + L"\\" + qbwin::Utf8ToWide(path);
        std::replace(member.begin(), member.end(), L'/', L'\\');
        return member;
    };
    const auto requestOf = [](const std::string& path) {
        return path.ends_with(".pdf") ? MakePdfTextRequest() : MakeHtmlTextRequest();
    };
    // The documents planned as the scan lists them, with the archive's own item records.
    std::shared_ptr<CVQStorageI> root;
    ASSERT_EQ(S_OK, C7ZStorageImpl::OpenRootStorage(archive, std::make_shared<CRKGetPasswordNoUIImpl>(), root));
    const std::vector<SArchiveEntry>& entries = std::dynamic_pointer_cast<C7ZStorageImpl>(root)->GetInArchive()->GetEntries();
    std::vector<CExtractorReadAhead::SArchiveMember> planned;
    std::vector<std::string> documents;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The listing's path is brought to forward slashes, so that it can later be compared with
        // the names in the table of files.
        std::string path = qbwin::WideToUtf8(entries[i].path);
        std::replace(path.begin(), path.end(), '\\', '/');
        if (entries[i].isDir || path.ends_with(".txt"))
            continue;
        // The number passed is the place in the archive's full listing, not the count of planned
        // documents. Folders and the text file are skipped but still take up a number, and the
        // worker finds the member by it.
        planned.push_back({memberPath(path), i, entries[i].path, *entries[i].size, requestOf(path)});
        documents.push_back(path);
    }
    // Seven files less the text file; folders were skipped as well.
    ASSERT_EQ(6u, planned.size());
    const auto pool = std::make_shared<CExtractorPool>(Options(kTestExtractor, 2));
    CExtractorReadAhead ahead(pool, 2, {});
    // A file planned beside the archive, as the scan plans the folder it is in.
    const std::wstring song = qbwin::Utf8ToWide(m_song.string());
    ahead.Request(song, MakeAudioTagsRequest(song));
    ahead.RequestArchiveMembers(archive, planned);
    ahead.RequestArchiveMembers(archive, planned); // planned once
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ahead.GetDone() < planned.size() + 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Six documents and the song. The group is planned twice but counted once.
    ASSERT_EQ(ahead.GetDone(), planned.size() + 1);
    // The file beside the archive is taken first, then the members in another order than the
    // archive's: passing requests drops none of them.
    SReadAheadResult songResult;
    // Taken before the archive's members because it was planned before them: a single file that
    // has been passed by is dropped.
    EXPECT_TRUE(ahead.Take(song, MakeAudioTagsRequest(song), songResult));
    // Reversed, the last member is asked for first. Under the rule for single files this would
    // drop the five others, so members of one archive need a rule of their own.
    std::reverse(documents.begin(), documents.end());
    for (const std::string& path : documents) {
        SCOPED_TRACE(path);
        SReadAheadResult result;
        ASSERT_TRUE(ahead.Take(memberPath(path), requestOf(path), result));
        const auto file = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.path == path; });
        ASSERT_NE(file, files.end());
        if (path.find("crash") != std::string::npos) {
            EXPECT_EQ(result.hr, VQ_E_EXTRACTOR_STOPPED);
            // The message names the member by its path inside the archive, as the user knows it,
            // and not a temporary copy.
            EXPECT_EQ(result.failure, L"The reader stopped on the file \"" + memberPath(path) + L"\".");
            continue;
        }
        // The reply the extractor gives the copy the scan makes of the member.
        const std::filesystem::path copy = m_dir.Path() / "copy";
        // The copy is overwritten for each member, so its old content has to be cut off before a
        // shorter one is written.
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << file->content;
        const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        SMessage direct;
        ASSERT_EQ(S_OK, pool->Run(requestOf(path), fd, copy.wstring(), direct));
        ::close(fd);
        ASSERT_EQ(S_OK, result.hr);
        // This holds for the page that is declined too: both messages then carry the same refusal.
        EXPECT_EQ(direct, result.reply);
    }
    // Taken once; what was not planned was not read.
    SReadAheadResult again;
    EXPECT_FALSE(ahead.Take(memberPath("site/index.html"), MakeHtmlTextRequest(), again));
    EXPECT_FALSE(ahead.Take(memberPath("site/notes.txt"), MakeHtmlTextRequest(), again));
    // The refused calls above are not counted, nor is the second planning: six members and the
    // song make seven.
    EXPECT_EQ(ahead.GetTaken(), planned.size() + 1);
    EXPECT_EQ(ahead.GetDone(), planned.size() + 1);
}

// Keeps a worker busy with the first member while the scan asks for the second. The second is then
// given up to the scan's own reader, and the pass goes on with the third.
TEST_F(ExtractorPoolTest, AnArchiveMemberTheScanReachesFirstIsLeftToItsReader)
{
    // The first member loops until its wall time: the ones after it are not begun when the
    // scan reaches them, nor afterwards; a member that does not read as listed ends the pass.
    std::string loops = VQExtractor::kPoisonMarker;
    loops += static_cast<char>(ETestRequest::kLoop);
    loops += std::string(4000, 'x');
    const std::filesystem::path tar = m_dir.Path() / "slow.tar.gz";
    std::ofstream(tar, std::ios::binary) << qbtest::BuildArchive(
        qbtest::EArchiveFormat::TarGz,
        {{"a/loops.html", loops}, {"a/second.html", "<p>second</p>"}, {"a/third.html", "<p>third</p>"}});
    const std::wstring archive = qbwin::Utf8ToWide(tar.string());
    // Builds one planned member from its number in the listing, its path in the archive and its
    // expected size. The size is a parameter so that one of them can be given wrongly.
    const auto member = [&](int index, const wchar_t* path, std::uint64_t size) {
        return CExtractorReadAhead::SArchiveMember{archive + L"\\" + path, static_cast<std::size_t>(index), path,
                                                   size, MakeHtmlTextRequest()};
    };
    const auto pool = std::make_shared<CExtractorPool>(
        SPoolOptions{.program = kTestExtractor, .size = 2, .wallTime = std::chrono::milliseconds(1500)});
    CExtractorReadAhead ahead(pool, 2, {});
    // Planned with the listing's indices (the folder "a" is not an item of its own); the third
    // with a size its archive does not list.
    ahead.RequestArchiveMembers(archive, {member(0, L"a\\loops.html", loops.size()), member(1, L"a\\second.html", 13),
                                          member(2, L"a\\third.html", 99)});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // An extractor process shows that the first member is being read, which is the state the next
    // call depends on.
    while (pool->GetProcessIds().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    SReadAheadResult result;
    // The request was not begun, so Take answers at once and does not wait behind the looping
    // member.
    EXPECT_FALSE(ahead.Take(archive + L"\\a\\second.html", MakeHtmlTextRequest(), result));
    // The looping member is waited for, and stopped at the wall time as on the scan's thread.
    EXPECT_TRUE(ahead.Take(archive + L"\\a\\loops.html", MakeHtmlTextRequest(), result));
    EXPECT_EQ(result.hr, VQ_E_EXTRACTOR_STOPPED);
    // Done counts the looping member and the third one. The second was withdrawn when the scan
    // asked for it and is not counted.
    while (ahead.GetDone() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ahead.GetDone(), 2u); // the third, unpacked, was not as listed: not handed out
    // The page "<p>third</p>" has 12 bytes and was planned with 99, so the unpacked member does
    // not match its listing and no result is kept for it.
    EXPECT_FALSE(ahead.Take(archive + L"\\a\\third.html", MakeHtmlTextRequest(), result));
    // Only the stopped first member was handed out; the refused requests leave the count alone.
    EXPECT_EQ(ahead.GetTaken(), 1u);
}
