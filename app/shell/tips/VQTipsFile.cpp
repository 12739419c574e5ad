/*
 * Turns the bytes of a tips file into a list of tips. ReadTipsFile loads the bytes, ParseTips cuts
 * them at line feeds, and AddTip cleans each line and either appends it or drops it, so the list
 * holds no empty entries.
 */
#include "app/shell/tips/VQTipsFile.h"

#include "platform/win/StrConv.h"
#include "uifw/markup/CMarkupXmlReader.h"

#include <fstream>

namespace QBUI {

namespace {

// The result points into the caller's text, which must outlive it.
std::wstring_view TrimBlanks(std::wstring_view text)
{
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

void AddTip(std::string_view line, std::vector<std::wstring>& tips)
{
    // The limit is tested on the raw bytes, before NULs are dropped, so an overlong line costs no
    // conversion.
    if (line.size() > kMaxTipBytes)
        return;
    std::string bytes;
    bytes.reserve(line.size());
    for (char c : line) {
        if (c != '\0')
            bytes += c;
    }
    std::wstring text = qbwin::Utf8ToWide(bytes);
    // Undecodable bytes come back as U+DC80..U+DCFF: like every other character that markup
    // text cannot hold, they show as the replacement character.
    for (wchar_t& c : text) {
        if (c != L'\t' && !XTPExt::CMarkupXmlReader::IsAllowedChar(c))
            c = L'\uFFFD';
    }
    // Trimming comes first, so a ';' behind leading blanks still marks a line to skip.
    const std::wstring_view tip = TrimBlanks(text);
    if (tip.empty() || tip.front() == L';')
        return;
    tips.emplace_back(tip);
}

} // namespace

std::vector<std::wstring> ParseTips(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const bool cut = bytes.size() > kMaxTipsFileBytes;
    if (cut)
        bytes = bytes.substr(0, kMaxTipsFileBytes);
    std::vector<std::wstring> tips;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            // Without a cut, a last line that lacks its line feed is a tip like the others. After
            // a cut the remainder may be half a tip and is dropped.
            if (!cut)
                AddTip(bytes, tips);
            break;
        }
        AddTip(bytes.substr(0, end), tips);
        bytes.remove_prefix(end + 1);
    }
    return tips;
}

std::vector<std::wstring> ReadTipsFile(const std::wstring& path)
{
    std::ifstream in(qbwin::WideToUtf8(path), std::ios::binary);
    if (!in)
        return {};
    // One byte more than the cap tells a file that is longer.
    std::string bytes(kMaxTipsFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return ParseTips(bytes);
}

} // namespace QBUI
