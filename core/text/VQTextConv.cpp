/*
 * Converts between wide strings and 8-bit text, opening a fresh iconv converter for each call. The
 * names of the ANSI and OEM pages are shared state under one mutex, and a setter admits a name
 * only if iconv can open it in both directions. Both conversions first turn the page number into a
 * name, send UTF-8 to the qbwin helpers, and otherwise run iconv over a fixed chunk, dealing
 * themselves with each byte or character it stops at.
 */
#include "core/text/VQTextConv.h"

#include "platform/win/StrConv.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace {

std::mutex g_cpMutex;
std::string g_ansiName = "WINDOWS-1252";
std::string g_oemName = "CP437";

// One converter, reset before each use.
class CIconv {
public:
    // iconv_open takes the target first and the source second, and reports failure as (iconv_t)-1,
    // which Valid tests.
    CIconv(const std::string& to, const std::string& from) : m_cd(::iconv_open(to.c_str(), from.c_str())) {}
    ~CIconv()
    {
        if (Valid())
            ::iconv_close(m_cd);
    }
    // A copy would close the same descriptor twice.
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;
    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_cd; }

private:
    iconv_t m_cd;
};

bool IsKnownCodePageName(const std::string& name)
{
    // Both directions are opened because AnsiToWide needs one and WideToAnsi the other.
    return !name.empty() && CIconv("WCHAR_T", name).Valid() && CIconv(name, "WCHAR_T").Valid();
}

} // namespace

bool SetAnsiCodePageName(const std::string& name)
{
    // Tested before locking, so the mutex is held just for the assignment.
    if (!IsKnownCodePageName(name))
        return false;
    std::lock_guard lock(g_cpMutex);
    g_ansiName = name;
    return true;
}

bool SetOemCodePageName(const std::string& name)
{
    if (!IsKnownCodePageName(name))
        return false;
    std::lock_guard lock(g_cpMutex);
    g_oemName = name;
    return true;
}

std::string GetAnsiCodePageName()
{
    std::lock_guard lock(g_cpMutex);
    return g_ansiName;
}

std::string GetOemCodePageName()
{
    std::lock_guard lock(g_cpMutex);
    return g_oemName;
}

std::string CodePageToIconvName(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
        return GetAnsiCodePageName();
    case CP_OEMCP:
        return GetOemCodePageName();
    case CP_UTF8:
        return "UTF-8";
    default:
        return "CP" + std::to_string(codePage);
    }
}

bool AnsiToWide(std::string_view bytes, std::wstring& out, UINT codePage)
{
    out.clear();
    const std::string name = CodePageToIconvName(codePage);
    // Compares the name, not the number, so an ANSI setting of "UTF-8" takes this path too.
    if (name == "UTF-8") {
        out = qbwin::Utf8ToWide(bytes);
        return true;
    }
    CIconv cv("WCHAR_T", name);
    if (!cv.Valid())
        return false;
    out.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    wchar_t chunk[256];
    while (inLeft > 0) {
        char* dst = reinterpret_cast<char*>(chunk);
        std::size_t dstLeft = sizeof(chunk);
        const std::size_t r = ::iconv(cv.Get(), &in, &inLeft, &dst, &dstLeft);
        // Saved at once, since the append below may change errno.
        const int err = errno;
        // iconv moves dst even when it fails, so what it converted before the stop is kept first.
        // The difference counts wchar_t, not bytes.
        out.append(chunk, static_cast<std::size_t>(reinterpret_cast<wchar_t*>(dst) - chunk));
        if (r != static_cast<std::size_t>(-1))
            continue;
        // The chunk is full; in and inLeft already stand at the unread rest, and the next round
        // starts with an empty chunk.
        if (err == E2BIG)
            continue;
        // An undefined or cut-off byte: keep it recoverable and go on after it.
        out.push_back(qbwin::EscapeByte(static_cast<unsigned char>(*in)));
        // Stepping over exactly one byte guarantees progress, and the reset call clears any shift
        // state before the next byte is tried.
        ++in;
        --inLeft;
        ::iconv(cv.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}

// The count includes the NUL, so "abc" gives 4 and empty text 1; that leaves 0 free to mean an
// unknown code page.
int WideToAnsi(std::wstring_view text, std::string& out, UINT codePage, char defaultChar, bool* usedDefault)
{
    out.clear();
    const std::string name = CodePageToIconvName(codePage);
    if (name == "UTF-8") {
        out = qbwin::WideToUtf8(text);
        return static_cast<int>(out.size() + 1);
    }
    CIconv cv(name, "WCHAR_T");
    if (!cv.Valid())
        return 0;
    const char substitute = defaultChar ? defaultChar : '?';
    out.reserve(text.size());
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(wchar_t);
    char chunk[1024];
    while (inLeft > 0) {
        char* dst = chunk;
        std::size_t dstLeft = sizeof(chunk);
        const std::size_t r = ::iconv(cv.Get(), &in, &inLeft, &dst, &dstLeft);
        const int err = errno;
        out.append(chunk, static_cast<std::size_t>(dst - chunk));
        if (r != static_cast<std::size_t>(-1) || err == E2BIG)
            continue;
        // iconv stops with in at the character it could not convert.
        const wchar_t c = *reinterpret_cast<const wchar_t*>(in);
        if (const int byte = qbwin::EscapedByte(c); byte >= 0) {
            out.push_back(static_cast<char>(byte)); // a byte kept from decoding
        } else {
            // The flag is never set to false here, so a caller can gather it over several calls.
            out.push_back(substitute);
            if (usedDefault)
                *usedDefault = true;
        }
        in += sizeof(wchar_t);
        inLeft -= sizeof(wchar_t);
        ::iconv(cv.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    return static_cast<int>(out.size() + 1);
}

std::wstring ColorToHtml(COLORREF color)
{
    wchar_t buf[8];
    // Red is the low byte: 0x00FF8000 gives "#0080FF".
    std::swprintf(buf, 8, L"#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return buf;
}
