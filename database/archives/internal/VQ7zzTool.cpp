/*
 * Runs the 7zz program as a child process to list an archive or extract one member, and turns its
 * output and exit code into entries and HRESULTs. List and ExtractMember both find the program
 * through ToolPath, build its input with PasswordLine and give Run a sink that receives standard
 * output piece by piece. List gathers the text up to a limit and hands it to ParseSltListing,
 * while ExtractMember passes the bytes straight to the caller's file. A sink that returns false
 * ends the child, and Run then reports exit code -1.
 */
#include "database/archives/internal/VQ7zzTool.h"

#include "platform/win/StrConv.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

extern char** environ;

namespace VQ7zz {

namespace {

constexpr std::size_t kMaxListingBytes = 256u << 20;
constexpr std::size_t kMaxStderrBytes = 64u << 10;

// exitCode stays -1 unless the tool ended by itself. writeResult is set by ExtractMember's sink,
// not by Run, so that a failed write can be told from a failed tool.
struct SRunResult {
    int exitCode = -1;
    std::string err;
    HRESULT writeResult = S_OK;
};

// Runs the tool with input on its standard input; what it writes to its standard output
// goes to sink (false from sink stops reading and ends the tool).
template <typename Sink>
bool Run(const std::vector<std::string>& args, const std::string& input, Sink&& sink, SRunResult& result)
{
    int in[2], out[2], err[2];
    // Close-on-exec keeps the pipe ends out of the tool; only the copies that dup2 makes on 0, 1
    // and 2 stay open there.
    if (::pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]);
        return false;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Names in UTF-8 whatever the caller's locale.
    std::vector<std::string> envStore;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0 && std::strncmp(*e, "LANG=", 5) != 0)
            envStore.emplace_back(*e);
    envStore.emplace_back("LC_ALL=C.UTF-8");
    // Built only once envStore is complete, because a growing vector moves its strings and would
    // leave these pointers dangling.
    std::vector<char*> envp;
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    // The child's ends are closed here whether or not the spawn worked. While this process held a
    // write end itself, the reads below would never see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(in[1]), ::close(out[0]), ::close(err[0]);
        return false;
    }
    // The input (a password line) is tiny: it fits the pipe at once.
    const ssize_t w = ::write(in[1], input.data(), input.size());
    (void)w;
    ::close(in[1]);

    char buf[65536];
    bool outOpen = true, errOpen = true, stopped = false;
    // Both outputs are drained together: reading one to its end first could block the tool on the
    // other's full pipe, and then neither side would go on.
    while (outOpen || errOpen) {
        // poll ignores a negative descriptor, so an output that has ended is no longer waited for.
        pollfd p[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (outOpen && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::read(out[0], buf, sizeof(buf));
            if (n <= 0)
                outOpen = false;
            else if (!stopped && !sink(buf, static_cast<std::size_t>(n))) {
                // Later output is still read but dropped, so the loop runs on until the tool
                // closes its pipes.
                stopped = true;
                ::kill(pid, SIGTERM);
            }
        }
        if (errOpen && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            // Error text past the limit is read and thrown away so that the tool does not block.
            // The limit is checked before appending, so the text can exceed it by up to one
            // buffer.
            const ssize_t n = ::read(err[0], buf, sizeof(buf));
            if (n <= 0)
                errOpen = false;
            else if (result.err.size() < kMaxStderrBytes)
                result.err.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    // Reaps the child, which would otherwise stay a zombie; a signal to this process only restarts
    // the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A stopped run gives -1 even when the tool still managed to exit normally, so cut-off output
    // is never taken for a success.
    result.exitCode = WIFEXITED(status) && !stopped ? WEXITSTATUS(status) : -1;
    return true;
}

std::string PasswordLine(const std::wstring& password, bool& ok)
{
    const std::string p = qbwin::WideToUtf8(password);
    // The password is sent as one line, so a line break inside it would cut it short; ok is then
    // false and the callers give up before starting the tool.
    ok = p.find('\n') == std::string::npos && p.find('\r') == std::string::npos;
    return p + "\n";
}

bool ParseTime(const std::string& v, FILETIME& ft)
{
    // "YYYY-MM-DD HH:MM:SS[.fraction]", local time.
    if (v.size() < 19 || v[4] != '-' || v[7] != '-' || v[10] != ' ' || v[13] != ':' || v[16] != ':')
        return false;
    SYSTEMTIME st;
    try {
        st.wYear = static_cast<WORD>(std::stoi(v.substr(0, 4)));
        st.wMonth = static_cast<WORD>(std::stoi(v.substr(5, 2)));
        st.wDay = static_cast<WORD>(std::stoi(v.substr(8, 2)));
        st.wHour = static_cast<WORD>(std::stoi(v.substr(11, 2)));
        st.wMinute = static_cast<WORD>(std::stoi(v.substr(14, 2)));
        st.wSecond = static_cast<WORD>(std::stoi(v.substr(17, 2)));
    } catch (...) {
        return false;
    }
    FILETIME local;
    return qbwin::SystemTimeToFileTime(st, local) && qbwin::LocalFileTimeToFileTime(local, ft);
}

bool ParseNumber(const std::string& v, ULONGLONG& n)
{
    // The largest 64-bit value has 20 digits. Twenty nines pass this check too, but stoull throws
    // for them and the result is false. Signs and blanks, which stoull would accept, are refused
    // here.
    if (v.empty() || v.size() > 20 || v.find_first_not_of("0123456789") != std::string::npos)
        return false;
    try {
        n = std::stoull(v);
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace

const std::string& ToolPath()
{
    static std::once_flag once;
    static std::string path;
    std::call_once(once, [] {
        const char* env = std::getenv("PATH");
        std::string dirs = env ? env : "/usr/bin:/bin";
        std::size_t pos = 0;
        // With "/usr/bin:/bin" pos goes 0, 9, 14 and the loop ends, as 14 is past the length of
        // 13.
        while (pos <= dirs.size()) {
            std::size_t end = dirs.find(':', pos);
            if (end == std::string::npos)
                end = dirs.size();
            const std::string dir = dirs.substr(pos, end - pos);
            // Empty and relative entries are skipped, so the program is not taken from the current
            // directory.
            if (!dir.empty() && dir.front() == '/') {
                const std::string candidate = dir + "/7zz";
                if (::access(candidate.c_str(), X_OK) == 0) {
                    path = candidate;
                    return;
                }
            }
            pos = end + 1;
        }
    });
    return path;
}

std::vector<SArchiveEntry> ParseSltListing(const std::string& text, std::size_t maxEntries)
{
    std::vector<SArchiveEntry> entries;
    const std::size_t start = text.find("\n----------\n");
    if (start == std::string::npos)
        return entries;
    // The items start after the dashed line; 12 is the length of the searched text, ten dashes and
    // two line breaks. What stands before it describes the archive itself and has a Path of its
    // own.
    std::size_t pos = start + 12;
    SArchiveEntry current;
    bool have = false;
    // Finishes the item being read. It runs at a blank line, at the next Path and at the end of
    // the text, so have keeps one item from being stored twice.
    auto flush = [&] {
        if (have && !current.path.empty() && entries.size() < maxEntries)
            entries.push_back(current);
        current = SArchiveEntry();
        have = false;
    };
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            flush();
            continue;
        }
        // Split at the first " = ", so a value may contain the same characters: "Path = a = b"
        // gives the path "a = b".
        const std::size_t eq = line.find(" = ");
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 3);
        ULONGLONG n = 0;
        FILETIME ft;
        // The stored path uses backslashes, while ExtractMember wants the member's path with '/'.
        if (key == "Path") {
            flush();
            std::wstring p = qbwin::Utf8ToWide(value);
            for (auto& c : p)
                if (c == L'/')
                    c = L'\\';
            current.path = p;
            have = true;
        } else if (key == "Folder") {
            current.isDir = value == "+";
        } else if (key == "Size" && ParseNumber(value, n)) {
            // An empty or malformed number or time matches no branch, and the field keeps its
            // default.
            current.size = n;
        } else if (key == "Packed Size" && ParseNumber(value, n)) {
            current.packedSize = n;
        } else if (key == "Modified" && ParseTime(value, ft)) {
            current.mTime = ft;
        } else if (key == "Created" && ParseTime(value, ft)) {
            current.cTime = ft;
        } else if (key == "Accessed" && ParseTime(value, ft)) {
            current.aTime = ft;
        } else if (key == "Attributes") {
            // Only ever sets the flag, so an item marked "Folder = +" stays a folder when its
            // attributes lack the D.
            if (!value.empty() && value[0] == 'D')
                current.isDir = true;
            DWORD a = 0;
            // Only the part before the first blank is read, since a Unix mode may follow it. "RA
            // -rw-r--r--" gives 0x1 | 0x20 = 0x21.
            for (char c : value.substr(0, value.find(' '))) {
                if (c == 'R') a |= 0x1;
                if (c == 'H') a |= 0x2;
                if (c == 'S') a |= 0x4;
                if (c == 'D') a |= 0x10;
                if (c == 'A') a |= 0x20;
            }
            current.attributes = a;
        } else if (key == "Encrypted") {
            current.encrypted = value == "+";
        }
    }
    flush();
    return entries;
}

HRESULT List(const std::string& archive, const std::wstring& password, std::vector<SArchiveEntry>& entries)
{
    if (ToolPath().empty())
        return VQ_E_ARC_WRONG_PASSWORD;
    bool ok = false;
    const std::string input = PasswordLine(password, ok);
    if (!ok)
        return VQ_E_ARC_WRONG_PASSWORD;
    std::string text;
    SRunResult r;
    const std::vector<std::string> args = {ToolPath(), "l", "-slt", "-bd", "-sccUTF-8", "--", archive};
    if (!Run(args, input, [&](const char* d, std::size_t n) {
            // Checked before appending, so the text never exceeds the limit. A longer listing ends
            // the tool and List fails, leaving entries untouched.
            if (text.size() + n > kMaxListingBytes)
                return false;
            text.append(d, n);
            return true;
        }, r))
        return E_FAIL;
    // Exit code 2 is 7-Zip's fatal error; for a listing it is reported as a password that does not
    // fit.
    if (r.exitCode == 2)
        return VQ_E_ARC_WRONG_PASSWORD;
    if (r.exitCode != 0)
        return E_FAIL;
    entries = ParseSltListing(text);
    return S_OK;
}

HRESULT ExtractMember(const std::string& archive, const std::string& memberPath, const std::wstring& password,
                      bool encrypted, CVQFileI& out)
{
    if (ToolPath().empty())
        return encrypted ? VQ_E_ARC_WRONG_PASSWORD : E_FAIL;
    bool ok = false;
    const std::string input = PasswordLine(password, ok);
    if (!ok)
        return VQ_E_ARC_WRONG_PASSWORD;
    SRunResult r;
    const std::vector<std::string> args = {ToolPath(), "x", "-so", "-spd", "-bd", "-sccUTF-8", "--", archive,
                                           memberPath};
    if (!Run(args, input, [&](const char* d, std::size_t n) {
            DWORD written = 0;
            r.writeResult = out.Write(d, static_cast<DWORD>(n), &written);
            // A short write stops the tool as well; with no failing HRESULT to return, it ends in
            // the E_FAIL at the bottom.
            return SUCCEEDED(r.writeResult) && written == n;
        }, r))
        return E_FAIL;
    // Must come before the exit code: a failed write stopped the tool, so the code is -1 and the
    // real cause, such as a full disk, would be lost.
    if (FAILED(r.writeResult))
        return r.writeResult;
    if (r.exitCode == 0)
        return S_OK;
    // The same code covers damaged data and a wrong password. For an encrypted member the password
    // is blamed; otherwise the tool's error text decides.
    if (r.exitCode == 2)
        return encrypted || r.err.find("Wrong password") != std::string::npos ? VQ_E_ARC_WRONG_PASSWORD
                                                                              : VQ_E_ARC_DATA_ERROR;
    return E_FAIL;
}

} // namespace VQ7zz
