#include "scan/sandbox/CExtractorPool.h"

#include "core/errors/VQError.h"
#include "core/files/VQPathHelpers.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"
#include "scan/sandbox/ExtractorChannel.h"
#include "scan/sandbox/ExtractorLimits.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace VQScan::Extractor {

namespace {

constexpr int kChildChannel = 3;
// How often a waiting request asks whether it was cancelled.
constexpr int kCancelPollMs = 20;
// The longest a new extractor may take to get ready.
constexpr std::chrono::milliseconds kStartTime{60000};
constexpr UINT kIdsReaderStopped = 46700;

// CPU seconds the process has used (one system call, nothing to read or parse); 0 when unknown.
double CpuSecondsOf(clockid_t clock)
{
    timespec used{};
    if (::clock_gettime(clock, &used) != 0)
        return 0;
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

std::string DescribeStatus(int status)
{
    if (WIFSIGNALED(status)) {
        const char* name = ::sigabbrev_np(WTERMSIG(status));
        return "signal " + std::to_string(WTERMSIG(status)) + (name ? std::string(" (SIG") + name + ")" : "");
    }
    if (WIFEXITED(status))
        return "exit code " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

} // namespace

std::wstring ExtractorStoppedText(const std::wstring& file)
{
    if (file.empty())
        return L"The reader stopped on this file.";
    try {
        const std::wstring text = FormatStringID(kIdsReaderStopped, file);
        if (!text.empty())
            return text;
    } catch (const CVQRCError&) {
        // No string table (a test without the program's data): the same sentence.
    }
    return L"The reader stopped on the file \"" + file + L"\".";
}

namespace {

// A reply that says the work ran out of memory: in an extractor, the limit of its address
// space (kAddressSpaceBytes) stopped the reader.
bool SaysOutOfMemory(const SMessage& reply)
{
    return reply.code == static_cast<std::uint8_t>(EReply::kFailed) && !reply.values.empty() &&
           reply.values[0].type == SValue::EType::kInteger &&
           reply.values[0].integer == static_cast<std::uint32_t>(E_OUTOFMEMORY);
}

HRESULT Fail(HRESULT hr, const std::wstring& text)
{
    CVQErrorGlobal::Store(CVQError(hr, text));
    return hr;
}

// The innermost scope of this thread (a plain pointer: nothing to destroy at exit).
thread_local const CExtractorScope* t_scope = nullptr;

} // namespace

CExtractorScope::CExtractorScope(std::function<bool()> cancelled, std::function<std::wstring()> fileName)
    : m_cancelled(std::move(cancelled)), m_fileName(std::move(fileName)), m_outer(t_scope)
{
    t_scope = this;
}

CExtractorScope::~CExtractorScope()
{
    t_scope = m_outer;
}

const CExtractorScope* CExtractorScope::Current()
{
    return t_scope;
}

struct CExtractorPool::SProcess {
    pid_t pid = -1;
    int channel = -1;
    bool ready = false; // its hello was read
    bool hasCpuClock = false;
    clockid_t cpuClock{}; // its CPU time
    int processor = -1;   // the one processor it is kept to; -1: those it was started with
};

// A request's thread and its extractor take turns: the thread writes the request and waits,
// the extractor decodes and answers, the thread goes on and the extractor waits. On one
// processor each turn is a switch between the two; on two, the one woken is woken on a
// processor that went idle while it waited, which on a virtual machine costs up to a few
// hundred microseconds each way: the most of what a small file's decoding outside costs. So
// while a request runs, its thread keeps to the processor it runs on, and its extractor is
// moved there (it stays there until a request from another processor moves it). A processor
// that another request of the pool keeps to is not shared (two extractors would take turns
// on it while others stay idle): that request runs where the scheduler puts it. The thread's
// own processors come back at the end of the request.
class CExtractorPool::CProcessorHold {
public:
    CProcessorHold(CExtractorPool& pool, SProcess& process) : m_pool(pool)
    {
        CPU_ZERO(&m_threadSet);
        const int processor = ::sched_getcpu();
        if (processor < 0 || processor >= CPU_SETSIZE ||
            ::pthread_getaffinity_np(::pthread_self(), sizeof m_threadSet, &m_threadSet) != 0 ||
            !CPU_ISSET(processor, &m_threadSet))
            return;
        bool taken = false;
        {
            std::lock_guard lock(m_pool.m_mutex);
            std::vector<int>& held = m_pool.m_heldProcessors;
            taken = std::find(held.begin(), held.end(), processor) != held.end();
            if (!taken)
                held.push_back(processor);
        }
        if (taken) {
            if (process.processor >= 0 && ::sched_setaffinity(process.pid, sizeof m_threadSet, &m_threadSet) == 0)
                process.processor = -1;
            return;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        if (process.processor != processor && ::sched_setaffinity(process.pid, sizeof one, &one) == 0)
            process.processor = processor;
        if (process.processor == processor && ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one) == 0)
            m_processor = processor;
        else
            Unhold(processor);
    }
    ~CProcessorHold()
    {
        if (m_processor < 0)
            return;
        ::pthread_setaffinity_np(::pthread_self(), sizeof m_threadSet, &m_threadSet);
        Unhold(m_processor);
    }
    CProcessorHold(const CProcessorHold&) = delete;
    CProcessorHold& operator=(const CProcessorHold&) = delete;

private:
    void Unhold(int processor)
    {
        std::lock_guard lock(m_pool.m_mutex);
        std::vector<int>& held = m_pool.m_heldProcessors;
        held.erase(std::remove(held.begin(), held.end(), processor), held.end());
    }

    CExtractorPool& m_pool;
    cpu_set_t m_threadSet;
    int m_processor = -1; // the one the thread keeps to now
};

unsigned DefaultPoolSize()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int count = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                                     : static_cast<int>(std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::clamp(count, 1, 4));
}

std::string FindExtractorProgram()
{
    return FindExtractorProgramFor(qbwin::WideToUtf8(GetExecutablePath()));
}

std::string FindExtractorProgramFor(const std::string& program)
{
    const std::filesystem::path self(program);
    if (self.empty())
        return {};
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path& candidate :
         {folder.parent_path() / "lib" / "quillbrook" / "quillbrook-extractor", folder / "quillbrook-extractor"}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
}

CExtractorPool::CExtractorPool(SPoolOptions options) : m_options(std::move(options))
{
    m_options.size = std::max(1u, m_options.size);
}

CExtractorPool::~CExtractorPool()
{
    std::vector<ProcessPtr> idle;
    {
        std::lock_guard lock(m_mutex);
        idle.swap(m_idle);
    }
    for (ProcessPtr& process : idle)
        Dispose(std::move(process), true, nullptr);
}

std::vector<pid_t> CExtractorPool::GetProcessIds() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

unsigned CExtractorPool::GetStartedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

unsigned CExtractorPool::GetMostAtOnce() const
{
    std::lock_guard lock(m_mutex);
    return m_mostAtWork;
}

CExtractorPool::ProcessPtr CExtractorPool::Acquire()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_idle.empty()) {
            ProcessPtr process = std::move(m_idle.back());
            m_idle.pop_back();
            // Replaced before a request could run into its lifetime CPU limit.
            static_assert(kRequestCpuSeconds + kCpuCheckSeconds <= 2 * kRequestCpuSeconds);
            if (!process->hasCpuClock || CpuSecondsOf(process->cpuClock) < kLifetimeCpuSeconds - 2.0 * kRequestCpuSeconds)
                return process;
            lock.unlock();
            Dispose(std::move(process), true, nullptr);
            lock.lock();
            continue;
        }
        if (m_running.size() < m_options.size)
            break;
        m_returned.wait(lock);
    }
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    // The child's end must not already be the descriptor it is moved to (a move onto itself
    // would keep its close-on-exec flag).
    if (ends[1] == kChildChannel) {
        const int moved = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kChildChannel + 1);
        ::close(ends[1]);
        ends[1] = moved;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, ends[1], kChildChannel);
    char* const argv[] = {const_cast<char*>(m_options.program.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = ends[1] < 0 ? EBADF : ::posix_spawn(&pid, m_options.program.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (ends[1] >= 0)
        ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, L"The extractor \"" + qbwin::Utf8ToWide(m_options.program) +
                                                           L"\" cannot be started: " +
                                                           qbwin::Utf8ToWide(std::strerror(spawned)));
        return nullptr;
    }
    auto process = std::make_unique<SProcess>();
    process->pid = pid;
    process->channel = ends[0];
    process->hasCpuClock = ::clock_getcpuclockid(pid, &process->cpuClock) == 0;
    m_running.push_back(pid);
    ++m_started;
    return process;
}

void CExtractorPool::Release(ProcessPtr process)
{
    {
        std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(process));
    }
    m_returned.notify_one();
}

void CExtractorPool::Dispose(ProcessPtr process, bool kill, std::string* ending)
{
    // Killing one that has already ended keeps the status it ended with.
    if (kill)
        ::kill(process->pid, SIGKILL);
    ::close(process->channel);
    int status = 0;
    while (::waitpid(process->pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (ending)
        *ending = DescribeStatus(status);
    {
        std::lock_guard lock(m_mutex);
        m_running.erase(std::remove(m_running.begin(), m_running.end(), process->pid), m_running.end());
    }
    m_returned.notify_one();
}

HRESULT CExtractorPool::ReadReply(SProcess& process, std::chrono::milliseconds limit, std::uint32_t maxBytes, SMessage& reply,
                                  const std::function<bool()>& cancelled, std::string& ending)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    HRESULT stop = S_OK;
    const ReadSome read = [&](std::uint8_t* buffer, std::size_t size) -> long {
        for (;;) {
            if (cancelled && cancelled()) {
                stop = E_ABORT;
                return -1;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                stop = VQ_E_EXTRACTOR_STOPPED;
                ending = "it ran past its time of " + std::to_string(limit.count()) + " ms";
                return -1;
            }
            pollfd poll{process.channel, POLLIN, 0};
            const int ready = ::poll(&poll, 1, static_cast<int>(std::min<long long>(left.count(), kCancelPollMs)));
            if (ready < 0 && errno != EINTR)
                return -1;
            if (ready <= 0)
                continue;
            const ssize_t n = ::read(process.channel, buffer, size);
            if (n < 0 && errno == EINTR)
                continue;
            return static_cast<long>(n);
        }
    };
    std::vector<std::uint8_t> payload;
    HRESULT hr = ReadFrame(read, payload, maxBytes);
    if (stop != S_OK)
        return stop;
    if (hr == S_OK)
        hr = DecodePayload(payload, reply);
    if (hr != S_OK) {
        ending = hr == S_FALSE ? "it ended" : "its reply was damaged";
        return VQ_E_EXTRACTOR_STOPPED;
    }
    return S_OK;
}

HRESULT CExtractorPool::Exchange(SProcess& process, const SMessage& request, int fd, SMessage& reply,
                                 const std::function<bool()>& cancelled, std::string& ending)
{
    if (!process.ready) {
        // A new extractor's start-up (loading, limits, filter) is not counted in the wall
        // time of its first request: it says hello when it is ready.
        SMessage hello;
        HRESULT hr = ReadReply(process, kStartTime, kMaxFrameBytes, hello, cancelled, ending);
        if (hr == S_OK && (hello.code != static_cast<std::uint8_t>(EReply::kDone) || !hello.values.empty())) {
            ending = "its hello was damaged";
            hr = VQ_E_EXTRACTOR_STOPPED;
        }
        if (hr != S_OK)
            return hr;
        process.ready = true;
    }
    const CProcessorHold hold(*this, process);
    if (SendFrame(process.channel, EncodeFrame(request), fd) != S_OK) {
        ending = "its channel closed";
        return VQ_E_EXTRACTOR_STOPPED;
    }
    return ReadReply(process, m_options.wallTime, MaxReplyBytes(request), reply, cancelled, ending);
}

HRESULT CExtractorPool::Run(const SMessage& request, int fd, const std::wstring& file, SMessage& reply,
                            const std::function<bool()>& cancelled)
{
    const CExtractorScope* scope = CExtractorScope::Current();
    std::function<bool()> cancel = cancelled;
    if (!cancel && scope)
        cancel = [scope] { return scope->IsCancelled(); };
    ProcessPtr process = DecodesInProcess() ? nullptr : Acquire();
    if (!process)
        return Fail(E_FAIL, L"The extractor cannot be started.");
    struct SAtWork {
        CExtractorPool& pool;
        explicit SAtWork(CExtractorPool& p) : pool(p)
        {
            std::lock_guard lock(pool.m_mutex);
            pool.m_mostAtWork = std::max(pool.m_mostAtWork, ++pool.m_atWork);
        }
        ~SAtWork()
        {
            std::lock_guard lock(pool.m_mutex);
            --pool.m_atWork;
        }
    };
    std::string ending;
    HRESULT hr = E_FAIL;
    {
        // Counted while its extractor works for it, not while it is handed back or replaced.
        const SAtWork atWork(*this);
        hr = Exchange(*process, request, fd, reply, cancel, ending);
    }
    if (hr == S_OK && SaysOutOfMemory(reply)) {
        // Stopped at its memory limit as at its others; what the failed work left behind in
        // the extractor is not trusted with another file.
        ending = "it ran out of its " + std::to_string(kAddressSpaceBytes >> 20) + " MiB of memory";
        hr = VQ_E_EXTRACTOR_STOPPED;
    }
    if (hr == S_OK) {
        Release(std::move(process));
        return S_OK;
    }
    std::string status;
    Dispose(std::move(process), true, &status);
    if (hr == E_ABORT)
        return Fail(E_ABORT, L"The scan was cancelled.");
    const std::wstring name = file.empty() && scope ? scope->GetFileName() : file;
    CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, L"The reader stopped on \"" + name + L"\": " +
                                                       qbwin::Utf8ToWide(ending) + L", " + qbwin::Utf8ToWide(status));
    return Fail(VQ_E_EXTRACTOR_STOPPED, ExtractorStoppedText(name));
}

} // namespace VQScan::Extractor
