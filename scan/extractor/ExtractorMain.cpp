// The extractor: decodes the contents of files for the program, in a process of its own
// that may crash, be stopped at a limit or be killed without taking the program with it.
//
// The program starts it with its end of the channel as descriptor 3. The extractor gives up
// what decoding does not need (limits, the system-call filter), then answers requests one at
// a time until the channel closes.

#include "scan/extractor/ExtractorSandbox.h"
#include "scan/sandbox/ExtractorChannel.h"
#include "scan/sandbox/ExtractorReplies.h"
#include "scan/sandbox/ExtractorRequests.h"
#include "scan/sandbox/ExtractorWork.h"

#ifdef QB_EXTRACTOR_TEST_REQUESTS
#include "scan/extractor/ExtractorTestRequests.h"

#include "core/resources/CLoadedLibrary.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#endif

#include <unistd.h>

namespace {

using namespace VQScan::Extractor;

constexpr int kChannel = 3;

#ifdef QB_EXTRACTOR_TEST_REQUESTS
std::int64_t Probe(int result)
{
    if (result < 0)
        return errno;
    ::close(result);
    return 0;
}

// Answers a test request into reply; false for every other request.
bool PerformTestRequest(const SMessage& request, int fd, SMessage& reply)
{
    switch (static_cast<VQExtractor::ETestRequest>(request.code)) {
    case VQExtractor::ETestRequest::kAbort:
        std::abort();
    case VQExtractor::ETestRequest::kLoop: {
        std::atomic<unsigned long> spins = 0;
        for (;;)
            spins.fetch_add(1, std::memory_order_relaxed);
    }
    case VQExtractor::ETestRequest::kAllocate:
        for (;;) {
            constexpr std::size_t kBlock = 64u << 20;
            char* block = new char[kBlock];
            std::memset(block, 1, kBlock);
        }
    case VQExtractor::ETestRequest::kGarbage: {
        static const char kGarbage[] = "\x10\x00\x00\x00garbage, not a reply at all";
        if (::write(STDOUT_FILENO, kGarbage, sizeof kGarbage) < 0 || ::write(kChannel, kGarbage, sizeof kGarbage) < 0)
            std::abort();
        reply = MakeFailedReply(E_FAIL);
        return true;
    }
    case VQExtractor::ETestRequest::kLargeReply:
        reply.code = static_cast<std::uint8_t>(EReply::kDone);
        reply.values = {SValue::Bytes(std::string(5u << 20, '\x42'))};
        return true;
    case VQExtractor::ETestRequest::kCpuChecks: {
        if (request.values.size() != 1 || request.values[0].type != SValue::EType::kInteger)
            return false;
        for (std::int64_t i = 0; i < request.values[0].integer; ++i)
            ::raise(SIGXCPU);
        rlimit limit{};
        ::getrlimit(RLIMIT_CPU, &limit);
        reply.code = static_cast<std::uint8_t>(EReply::kDone);
        reply.values = {SValue::Integer(static_cast<std::int64_t>(limit.rlim_cur))};
        return true;
    }
    case VQExtractor::ETestRequest::kOutOfMemory:
        throw std::bad_alloc();
    case VQExtractor::ETestRequest::kLibraryMissing: {
        [[maybe_unused]] const CLoadedLibrary library(VQExtractor::kMissingLibrary, L"Media files cannot be read");
        return false; // not reached: the library is never there
    }
    case VQExtractor::ETestRequest::kRefusals: {
        if (request.values.size() != 1)
            return false;
        const std::string folder = request.values[0].bytes;
        const std::string handed = "/proc/self/fd/" + std::to_string(fd);
        reply.code = static_cast<std::uint8_t>(EReply::kDone);
        reply.values = {
            SValue::Integer(Probe(::socket(AF_INET, SOCK_STREAM, 0))),
            SValue::Integer(Probe(::socket(AF_UNIX, SOCK_STREAM, 0))),
            SValue::Integer(Probe(::open((folder + "/created").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600))),
            SValue::Integer(Probe(::open(handed.c_str(), O_RDWR | O_CLOEXEC))),
            SValue::Integer(Probe(::mkdir((folder + "/made").c_str(), 0700) == 0 ? ::dup(0) : -1)),
            SValue::Integer(Probe([] {
                char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
                return ::execv("/bin/true", argv);
            }())),
            SValue::Integer(Probe([] {
                char params[512] = {}; // the ring's parameters, all zero
                return static_cast<int>(::syscall(SYS_io_uring_setup, 4, params));
            }())),
            SValue::Integer(Probe(static_cast<int>(::syscall(SYS_pidfd_open, ::getppid(), 0)))),
            SValue::Integer(Probe(::kill(::getppid(), 0) == 0 ? ::dup(0) : -1)),
        };
        return true;
    }
    }
    return false;
}

// A handed file that begins with the poison marker acts out the test request its next byte
// names, whatever work was asked for it: how a real scan meets a decoder gone wrong.
bool PerformPoison(int fd, SMessage& reply)
{
    char head[sizeof VQExtractor::kPoisonMarker] = {};
    const std::size_t marker = sizeof VQExtractor::kPoisonMarker - 1;
    if (fd < 0 || ::pread(fd, head, marker + 1, 0) != static_cast<ssize_t>(marker + 1) ||
        std::memcmp(head, VQExtractor::kPoisonMarker, marker) != 0)
        return false;
    SMessage request;
    request.code = static_cast<std::uint8_t>(head[marker]);
    return PerformTestRequest(request, fd, reply);
}
#endif

} // namespace

int main()
{
    // Nothing but the standard streams and the channel stays open here.
    ::close_range(kChannel + 1, ~0u, 0);
    // Whatever this process decodes, it decodes itself.
    SetExtractorPool(std::make_shared<CExtractorPool>(SPoolOptions{}));
    if (!VQExtractor::ApplyLimits() || !VQExtractor::InstallFilter())
        ::_exit(3);
    SMessage hello;
    hello.code = static_cast<std::uint8_t>(EReply::kDone);
    if (SendFrame(kChannel, EncodeFrame(hello)) != S_OK)
        ::_exit(2);
    std::vector<std::uint8_t> payload;
    for (;;) {
        int fd = -1;
        const ReadSome read = [&](std::uint8_t* buffer, std::size_t size) {
            return ReceiveSome(kChannel, buffer, size, fd);
        };
        const HRESULT hr = ReadFrame(read, payload);
        SMessage request;
        if (hr == S_FALSE)
            ::_exit(0); // the program closed the channel; leak checks have nothing to say here
        if (hr != S_OK || DecodePayload(payload, request) != S_OK)
            ::_exit(2);
        VQExtractor::BeginRequest();
        SMessage reply;
#ifdef QB_EXTRACTOR_TEST_REQUESTS
        // A test request is answered as every request is: what it throws becomes its failure
        // (a failed allocation "out of memory", which the program takes for the stop at the
        // memory limit).
        bool tested = true;
        reply = PerformGuarded([&] {
            SMessage answer;
            tested = PerformTestRequest(request, fd, answer) || PerformPoison(fd, answer);
            return answer;
        });
        if (!tested)
#endif
            reply = PerformRequest(request, fd);
        if (fd >= 0)
            ::close(fd);
        if (SendFrame(kChannel, EncodeFrame(reply)) != S_OK)
            ::_exit(2);
    }
}
