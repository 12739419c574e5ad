#pragma once
// The program's extractor processes: up to a few of them, started when first needed and
// reused from request to request. A request goes to an idle extractor (or a new one while
// the pool is below its size; else it waits for one to come back).
//
// An extractor that crashes, is stopped by one of its limits (at its memory limit it answers
// that it ran out of memory), outlasts the wall time of a request or answers something that
// is no reply is killed, reaped and forgotten: that request answers VQ_E_EXTRACTOR_STOPPED
// with one text for every reader that names the file ("The reader stopped on the file
// "<path>"."), the log names the file and how the extractor ended, and the next request
// starts a new extractor.
// Cancelling a request kills its extractor too, so that its work ends at once.
//
// While a request runs, its thread and its extractor keep to the processor the thread ran on
// when it began (see CProcessorHold): they take turns, and a turn handed over on one
// processor costs far less than waking another one that went idle meanwhile.
//
// Thread-safe: each thread's request holds its own extractor while it runs.

#include "platform/win/WinTypes.h"
#include "scan/sandbox/ExtractorLimits.h"
#include "scan/sandbox/ExtractorProtocol.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace VQScan::Extractor {

inline constexpr HRESULT VQ_E_EXTRACTOR_STOPPED = static_cast<HRESULT>(0x80840071u);

struct SPoolOptions {
    // The extractor program (see FindExtractorProgram).
    std::string program;
    // How many extractors may run at once (1 to 4 in the program: one per processor).
    unsigned size = 1;
    // The longest a request may take before its extractor is killed (from the moment it is
    // sent: a new extractor's start-up is not counted).
    std::chrono::milliseconds wallTime{std::chrono::seconds(kDefaultWallSeconds)};
};

// The pool's size for this machine: one extractor per processor the program may run on,
// at least one and at most four.
unsigned DefaultPoolSize();

// The extractor that belongs to the running program: installed,
// <prefix>/bin/<program> -> <prefix>/lib/quillbrook/quillbrook-extractor; else (the build
// tree) quillbrook-extractor beside the program. Empty when neither is there.
std::string FindExtractorProgram();
// The same for a program at the path.
std::string FindExtractorProgramFor(const std::string& program);

// While it lives, the requests of this thread that name no cancel check or no file use these
// (the scan sets them around each item's steps): cancelled is asked while waiting for a reply,
// fileName only to log the file that stopped an extractor. Scopes nest; the innermost applies.
class CExtractorScope {
public:
    CExtractorScope(std::function<bool()> cancelled, std::function<std::wstring()> fileName);
    ~CExtractorScope();
    CExtractorScope(const CExtractorScope&) = delete;
    CExtractorScope& operator=(const CExtractorScope&) = delete;

    static const CExtractorScope* Current();
    bool IsCancelled() const { return m_cancelled && m_cancelled(); }
    std::wstring GetFileName() const { return m_fileName ? m_fileName() : std::wstring(); }

private:
    std::function<bool()> m_cancelled;
    std::function<std::wstring()> m_fileName;
    const CExtractorScope* m_outer;
};

// What every reader says of a file its extractor stopped on: one sentence that names it.
std::wstring ExtractorStoppedText(const std::wstring& file);

class CExtractorPool {
public:
    explicit CExtractorPool(SPoolOptions options);
    // Kills and reaps every extractor.
    ~CExtractorPool();
    // A pool without a program: its users decode in this process.
    bool DecodesInProcess() const { return m_options.program.empty(); }
    const SPoolOptions& GetOptions() const { return m_options; }
    CExtractorPool(const CExtractorPool&) = delete;
    CExtractorPool& operator=(const CExtractorPool&) = delete;

    // Hands request and the open file fd (-1 for none; it stays the caller's, and its position
    // moves as the extractor reads: the extractor shares it) to an extractor
    // and reads its reply. S_OK with the reply decoded (which may itself say that the work
    // failed, though never for a lack of memory); VQ_E_EXTRACTOR_STOPPED as above; E_ABORT
    // when cancelled (asked about every few milliseconds while waiting) answers before the
    // reply came; E_FAIL when no extractor can be started. The failures are stored as the
    // last error; file names the file in the log. Without cancelled or file, the thread's
    // CExtractorScope gives them.
    HRESULT Run(const SMessage& request, int fd, const std::wstring& file, SMessage& reply,
                const std::function<bool()>& cancelled = {});

    // The processes running now (idle or busy), how many were ever started, and the most
    // requests that ran at once.
    std::vector<pid_t> GetProcessIds() const;
    unsigned GetStartedCount() const;
    unsigned GetMostAtOnce() const;

private:
    struct SProcess;
    class CProcessorHold;
    using ProcessPtr = std::unique_ptr<SProcess>;

    ProcessPtr Acquire();
    void Release(ProcessPtr process);
    HRESULT Exchange(SProcess& process, const SMessage& request, int fd, SMessage& reply,
                     const std::function<bool()>& cancelled, std::string& ending);
    HRESULT ReadReply(SProcess& process, std::chrono::milliseconds limit, std::uint32_t maxBytes, SMessage& reply,
                      const std::function<bool()>& cancelled, std::string& ending);
    void Dispose(ProcessPtr process, bool kill, std::string* ending);

    SPoolOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<ProcessPtr> m_idle;
    std::vector<pid_t> m_running;
    std::vector<int> m_heldProcessors; // the processors requests of this pool keep to now
    unsigned m_started = 0;
    unsigned m_atWork = 0;  // requests holding an extractor now
    unsigned m_mostAtWork = 0;
};

} // namespace VQScan::Extractor
