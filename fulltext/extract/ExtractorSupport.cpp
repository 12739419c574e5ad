/*
 * Gives the extractors their way to the disk and to outside programs. ReadDiskFile goes through
 * OpenDiskFile, so both take regular files only, and CStringChunkSource hands out a text already
 * in memory piece by piece. RunCapture starts a program, collects its standard output through a
 * pipe until the end, a cap or a deadline, and waits for the child before it returns, so no zombie
 * stays behind.
 */
#include "fulltext/extract/internal/ExtractorSupport.h"

#include "core/errors/VQError.h"
#include "core/files/CVQFileFSImpl.h"
#include "fulltext/extract/DocTextExtractors.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qbextract {

HRESULT OpenDiskFile(const std::wstring& path, CVQFilePtr& out)
{
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging, and O_NOFOLLOW refuses a
    // path whose last part is a symbolic link. Once the file is known to be regular, O_NONBLOCK is
    // taken off again.
    int fd = ::open(qbwin::WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        const HRESULT hr = qbwin::HResultFromErrno(errno);
        return CVQErrorGlobal::Store(CVQError(hr, L"The document cannot be opened: " + path));
    }
    // A FIFO or device opened without blocking is not read: only regular files are documents.
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The document is not a regular file: " + path));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out = std::make_shared<CVQFileFSImpl>(fd);
    return S_OK;
}

// A file longer than cap is cut there and still answers S_OK; bytes read before a failure stay in
// the string.
HRESULT ReadDiskFile(const std::wstring& path, std::size_t cap, std::string& bytes)
{
    CVQFilePtr file;
    const HRESULT hr = OpenDiskFile(path, file);
    if (FAILED(hr))
        return hr;
    bytes.clear();
    char buffer[65536];
    while (bytes.size() < cap) {
        DWORD got = 0;
        // The last read is shortened to fit: with a cap of 100000, a full first read of 65536
        // leaves 34464 to ask for.
        const auto want = static_cast<DWORD>(std::min(sizeof buffer, cap - bytes.size()));
        const HRESULT read = file->Read(buffer, want, &got);
        // The end of the file arrives as a failure code, so it is tested before FAILED.
        if (read == STRSAFE_E_END_OF_FILE || (SUCCEEDED(read) && got == 0))
            break;
        if (FAILED(read))
            return read;
        bytes.append(buffer, got);
    }
    return S_OK;
}

HRESULT CStringChunkSource::NextChunk(std::wstring& text)
{
    // A text of 70000 characters comes out as 32768, 32768 and 4464; an empty one ends at the
    // first call.
    if (m_pos >= m_text.size())
        return STRSAFE_E_END_OF_FILE;
    const std::size_t n = std::min(kTextChunkChars, m_text.size() - m_pos);
    text.assign(m_text, m_pos, n);
    m_pos += n;
    return S_OK;
}

namespace {

// Closes its descriptor on every way out; Close may be called early, since the -1 it leaves makes
// a second call do nothing.
struct Fd {
    int fd = -1;
    ~Fd() { Close(); }
    void Close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

} // namespace

HRESULT RunCapture(const std::vector<std::string>& argv, std::chrono::milliseconds timeout, std::size_t cap,
                   std::string& output)
{
    output.clear();
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/')
        return E_INVALIDARG;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return qbwin::HResultFromErrno(errno);
    Fd readEnd{pipeFds[0]};
    Fd writeEnd{pipeFds[1]};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy made as descriptor 1 survives the exec, while the pipe's own two ends are
    // close-on-exec and vanish in the child.
    posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The pointers lead into argv's strings, which stay unchanged until the spawn returns.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // This is the child's whole environment; nothing of the parent's is passed on.
    char lang[] = "LC_ALL=C.UTF-8";
    char* env[] = {lang, nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent kept a write end open, the read below would never see the end of the
    // output.
    writeEnd.Close();
    // posix_spawn returns its error number instead of setting errno.
    if (spawned != 0)
        return CVQErrorGlobal::Store(CVQError(qbwin::HResultFromErrno(spawned),
                                              L"The text extractor cannot be started: " +
                                                  qbwin::Utf8ToWide(argv[0])));

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool timedOut = false;
    bool capped = false;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{readEnd.fd, POLLIN, 0};
        // Waits at most a second at a time; the time left is worked out anew from the fixed
        // deadline on each round.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t got = ::read(readEnd.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // With 10000 bytes of room left under the cap, a read of 65536 adds only those 10000.
        const std::size_t take = std::min(static_cast<std::size_t>(got), cap - output.size());
        output.append(buffer, take);
        if (output.size() >= cap) {
            capped = true;
            break;
        }
    }
    // The child has not been waited for yet, so pid cannot have passed to another process.
    if (timedOut || capped)
        ::kill(pid, SIGKILL);
    readEnd.Close();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        return CVQErrorGlobal::Store(CVQError(HRESULT_FROM_WIN32(ERROR_TIMEOUT),
                                              L"The text extractor took too long: " + qbwin::Utf8ToWide(argv[0])));
    // Comes before the exit check, which a child killed at the cap would not pass.
    if (capped)
        return S_OK; // the text up to the cap is kept
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return CVQErrorGlobal::Store(
            CVQError(E_FAIL, L"The text extractor failed on the document: " + qbwin::Utf8ToWide(argv[0])));
    return S_OK;
}

} // namespace qbextract
