/*
 * Writes a short text report when a fatal signal arrives, then passes the signal on. The setters
 * store their texts under a mutex and call Prepare, which renders them into fixed buffers; the
 * handler reads those buffers without the mutex. The list of log files is read in Prepare as well,
 * so a file added later appears in the report only after another setter has run.
 */
#include "platform/win/CrashReport.h"

#include "platform/win/CrashLog.h"
#include "platform/win/StrConv.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <mutex>
#include <string>

namespace {

constexpr std::array kSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Prepared outside the handler; the handler reads them only. Each buffer ends with a NUL.
char g_reportPath[4096];
char g_header[8192];
// Slot i holds the action that kSignals[i] had before the install; the handler looks it up by the
// same index.
struct sigaction g_previous[std::size(kSignals)];

std::mutex& Mutex()
{
    static std::mutex mutex;
    return mutex;
}

struct SReportTexts {
    std::wstring appName;
    std::wstring email;
    std::wstring url;
    std::wstring folder;
};

SReportTexts& Texts()
{
    static SReportTexts texts;
    return texts;
}

// Cuts the text to size - 1 bytes, so that the closing NUL fits: a buffer of 4096 takes 4095 bytes
// of text. size must not be 0.
void CopyInto(char* buffer, std::size_t size, const std::string& text)
{
    const std::size_t n = std::min(size - 1, text.size());
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The report's path and its text up to the signal, from the texts set so far.
void Prepare()
{
    // GetCrashReportLogFiles takes the log table's mutex while this one is held. Code that holds
    // the table's mutex must therefore not call in here, or the two could deadlock.
    std::lock_guard lock(Mutex());
    const SReportTexts& texts = Texts();
    std::string path;
    // Without a folder the path stays empty, which the handler takes as no report. With folder
    // /tmp/r and process 1234 it is /tmp/r/crash-1234.txt.
    if (!texts.folder.empty())
        path = qbwin::WideToUtf8(texts.folder) + "/crash-" + std::to_string(::getpid()) + ".txt";
    std::string header = "Program: " + qbwin::WideToUtf8(texts.appName) + "\n";
    header += "Support: " + qbwin::WideToUtf8(texts.email) + " " + qbwin::WideToUtf8(texts.url) + "\n";
    header += "Process: " + std::to_string(::getpid()) + "\n";
    for (const std::wstring& log : qbwin::GetCrashReportLogFiles())
        header += "Log: " + qbwin::WideToUtf8(log) + "\n";
    CopyInto(g_reportPath, sizeof g_reportPath, path);
    CopyInto(g_header, sizeof g_header, header);
}

// Runs inside the signal handler, hence plain write without buffers or heap. It gives up on the
// first failed write.
void WriteAll(int fd, const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Fills the digits from the end of the buffer backwards, needing neither printf nor heap. For 11
// the digits land at indexes 14 and 13 and output starts at 13; a negative value is written as 0.
void WriteNumber(int fd, int value)
{
    char digits[16];
    int i = sizeof digits - 1;
    digits[i] = '\0';
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        digits[--i] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && i > 0);
    WriteAll(fd, digits + i);
}

void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    if (g_reportPath[0]) {
        const int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            WriteAll(fd, g_header);
            WriteAll(fd, "Signal: ");
            WriteNumber(fd, signal);
            WriteAll(fd, " (");
            WriteAll(fd, sigabbrev_np(signal) ? sigabbrev_np(signal) : "?");
            WriteAll(fd, ")\nBacktrace:\n");
            void* frames[64];
            const int count = ::backtrace(frames, static_cast<int>(std::size(frames)));
            ::backtrace_symbols_fd(frames, count, fd);
            ::close(fd);
        }
    }
    // The former course of the signal: the previous handler, or the default action again.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] != signal)
            continue;
        const struct sigaction& previous = g_previous[i];
        // SA_SIGINFO tells which form the previous handler has, three arguments or one. It is
        // installed again before the call, so that a repeat of the signal goes straight to it.
        if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
            ::sigaction(signal, &previous, nullptr);
            previous.sa_sigaction(signal, info, context);
            return;
        }
        // SIG_DFL and SIG_IGN are marker values, not functions to call. Both lead to the default
        // action below, so a signal that was ignored before also ends the process.
        if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler) {
            ::sigaction(signal, &previous, nullptr);
            previous.sa_handler(signal);
            return;
        }
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void BT_InstallSehFilter()
{
    static std::once_flag once;
    // Must run once only: a second pass would store OnFatalSignal in g_previous, and the handler
    // would then call itself.
    std::call_once(once, [] {
        // The first backtrace loads the unwinder; done here, not inside a crash.
        void* frame[1];
        ::backtrace(frame, 1);
        // The buffers are filled before the first signal can reach the handler.
        Prepare();
        struct sigaction action {};
        action.sa_sigaction = &OnFatalSignal;
        // SA_RESETHAND puts the default action back on entry, so a second fault of the same kind
        // inside the handler ends the process instead of looping.
        action.sa_flags = SA_SIGINFO | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &action, &g_previous[i]);
    });
}

void BT_SetAppName(const wchar_t* name)
{
    {
        // The inner block releases the mutex before Prepare locks it again; std::mutex is not
        // recursive. The other setters follow the same pattern.
        std::lock_guard lock(Mutex());
        Texts().appName = name ? name : L"";
    }
    Prepare();
}

void BT_SetSupportEMail(const wchar_t* address)
{
    {
        std::lock_guard lock(Mutex());
        Texts().email = address ? address : L"";
    }
    Prepare();
}

void BT_SetSupportURL(const wchar_t* url)
{
    {
        std::lock_guard lock(Mutex());
        Texts().url = url ? url : L"";
    }
    Prepare();
}

void BT_SetReportFilePath(const wchar_t* folder)
{
    {
        std::lock_guard lock(Mutex());
        Texts().folder = folder ? folder : L"";
    }
    Prepare();
}

namespace qbwin {

std::wstring GetCrashReportFile()
{
    std::lock_guard lock(Mutex());
    return Utf8ToWide(g_reportPath);
}

} // namespace qbwin
