/*
 * Keeps open log writers in a table under numeric handles, next to a list of paths for crash
 * reports, and formats entries by Windows wide printf rules. The entry points look up a handle
 * under the table's mutex and then use the shared writer outside it, so slow file work on one log
 * does not hold up the others. A formatted entry passes through TranslateWindowsWideFormat and the
 * vswprintf loop before it reaches the writer.
 */
#include "platform/win/CrashLog.h"

#include "platform/win/StrConv.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <locale.h>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>

namespace {

// The mutex guards all the other fields. Writers are shared so that a thread in the middle of a
// write keeps its writer alive while another thread closes the handle.
struct LogTable {
    std::mutex mutex;
    BT_LOGHANDLE next = 1;
    std::map<BT_LOGHANDLE, std::shared_ptr<qbwin::CLogWriter>> logs;
    std::vector<std::wstring> attached;
};

// Never destroyed: logs may be written while static objects are torn down at exit.
LogTable& Table()
{
    static LogTable* table = new LogTable;
    return *table;
}

std::shared_ptr<qbwin::CLogWriter> Find(BT_LOGHANDLE handle)
{
    if (!handle)
        return nullptr;
    LogTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.logs.find(handle);
    return it == t.logs.end() ? nullptr : it->second;
}

} // namespace

BT_LOGHANDLE BT_OpenLogFile(const wchar_t* path, int /*format*/)
{
    if (!path || !*path)
        return 0;
    // Created before the table is locked, since the constructor reads the whole existing file.
    auto writer = std::make_shared<qbwin::CLogWriter>(qbwin::WideToUtf8(path));
    if (!writer->IsOpen())
        return 0;
    LogTable& t = Table();
    std::lock_guard lock(t.mutex);
    BT_LOGHANDLE handle = t.next++;
    // The counter wraps to 0 after the highest 32-bit value; 0 means no log, so it is passed over.
    if (handle == 0)
        handle = t.next++;
    t.logs.emplace(handle, std::move(writer));
    return handle;
}

void BT_CloseLogFile(BT_LOGHANDLE handle)
{
    std::shared_ptr<qbwin::CLogWriter> writer;
    {
        LogTable& t = Table();
        std::lock_guard lock(t.mutex);
        auto it = t.logs.find(handle);
        if (it == t.logs.end())
            return;
        // Taken out of the table under the lock but closed after it, as Close may rewrite the
        // file. A thread that found the writer earlier can still call it; its writes are then
        // dropped.
        writer = std::move(it->second);
        t.logs.erase(it);
    }
    writer->Close();
}

void BT_SetLogLevel(BT_LOGHANDLE handle, DWORD level)
{
    if (auto w = Find(handle))
        w->SetLevel(level);
}

void BT_SetLogSizeInEntries(BT_LOGHANDLE handle, DWORD entries)
{
    if (auto w = Find(handle))
        w->SetMaxEntries(entries);
}

void BT_SetLogFlags(BT_LOGHANDLE handle, DWORD flags)
{
    if (auto w = Find(handle))
        w->SetFlags(flags);
}

void BT_AddLogFile(const wchar_t* path)
{
    if (!path || !*path)
        return;
    LogTable& t = Table();
    std::lock_guard lock(t.mutex);
    if (std::find(t.attached.begin(), t.attached.end(), path) == t.attached.end())
        t.attached.emplace_back(path);
}

void BT_AppLogEntry(BT_LOGHANDLE handle, DWORD level, const wchar_t* text)
{
    if (auto w = Find(handle))
        w->Write(level, text ? std::wstring_view(text) : std::wstring_view());
}

void BT_AppLogEntryV(BT_LOGHANDLE handle, DWORD level, const wchar_t* format, va_list args)
{
    auto w = Find(handle);
    // Testing the level first saves the formatting of entries that Write would drop anyway.
    if (!w || !format || level > w->GetLevel())
        return;
    w->Write(level, qbwin::VFormatWindowsWide(format, args));
}

namespace qbwin {

std::vector<std::wstring> GetCrashReportLogFiles()
{
    LogTable& t = Table();
    std::lock_guard lock(t.mutex);
    return t.attached;
}

// Walks the format once and rewrites only length prefixes and string or character conversions; all
// else is copied. So %s becomes %ls, %hs and %S become %s, and %I64d becomes %lld.
std::wstring TranslateWindowsWideFormat(const wchar_t* format)
{
    std::wstring out;
    for (const wchar_t* p = format; *p; ++p) {
        out += *p;
        if (*p != L'%')
            continue;
        if (p[1] == L'%') {
            out += *++p;
            continue;
        }
        // Flags, width, precision pass unchanged.
        ++p;
        while (*p && std::wcschr(L"-+ #0123456789.*", *p))
            out += *p++;
        // Length: Windows "h" on s/c means narrow, "l"/"w" wide, none wide; I64/I32 sizes.
        bool narrow = false, wide = false;
        std::wstring length;
        for (;;) {
            // Here h counts as narrow only right before a string or character conversion. In %hd
            // it reaches the general length case below and is kept.
            if (*p == L'h' && (p[1] == L's' || p[1] == L'c' || p[1] == L'S' || p[1] == L'C')) {
                narrow = true;
                ++p;
            } else if (*p == L'w') {
                wide = true;
                ++p;
            } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
                length += L"ll";
                p += 3;
            } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
                // A 32-bit number is a plain int for the C library, so the prefix is dropped:
                // %I32d becomes %d.
                p += 3;
            } else if (*p && std::wcschr(L"hlLqjzt", *p)) {
                length += *p++;
            } else {
                break;
            }
        }
        // The format ended inside a conversion. The loop must stop here, because its own ++p would
        // step past the terminator.
        if (!*p) {
            out += length;
            break;
        }
        const wchar_t conv = *p;
        if (conv == L's' || conv == L'c') {
            out += (narrow || length == L"h") ? L"" : L"l";
            out += conv;
        } else if (conv == L'S' || conv == L'C') {
            out += wide ? L"l" : L"";
            out += static_cast<wchar_t>(conv == L'S' ? L's' : L'c');
        } else {
            out += length;
            out += conv;
        }
    }
    return out;
}

std::wstring VFormatWindowsWide(const wchar_t* format, va_list args)
{
    const std::wstring fmt = TranslateWindowsWideFormat(format);
    // Narrow arguments are UTF-8 throughout the program, whatever locale the process set:
    // format under a UTF-8 character type for this thread only.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    // uselocale affects the calling thread only. If the UTF-8 locale could not be made, previous
    // stays 0, the current locale is used and nothing is restored at the end.
    const locale_t previous = utf8 ? ::uselocale(utf8) : static_cast<locale_t>(0);
    std::wstring text(256, L'\0');
    bool done = false;
    // The buffer grows from 256 characters by a factor of 4 up to 1048576; a text that does not
    // fit into that gives an empty result.
    while (!done && text.size() <= (1u << 20)) {
        va_list copy;
        // vswprintf uses up the list it is given, so each try needs a fresh copy of args.
        va_copy(copy, args);
        errno = 0;
        const int n = std::vswprintf(text.data(), text.size(), fmt.c_str(), copy);
        va_end(copy);
        if (n >= 0 && static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            done = true;
        } else if (n < 0 && errno == EILSEQ) {
            break; // a narrow argument that is not text: no buffer size helps
        } else {
            // vswprintf does not tell the needed size: grow and try again.
            text.resize(text.size() * 4);
        }
    }
    if (previous)
        ::uselocale(previous);
    return done ? text : std::wstring();
}

} // namespace qbwin
