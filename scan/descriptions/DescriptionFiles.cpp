/*
 * Turns the bytes of description lists and notes files into wide text. Both readers take their
 * lines from a CDescLineReader, drop a UTF-8 mark from the first one and choose an encoding: a
 * list without the mark decides line by line, a notes file once for the whole text. The entries of
 * a list land in the caller's map.
 */
#include "scan/descriptions/DescriptionFiles.h"

#include "scan/descriptions/CDescLineReader.h"

#include "core/errors/VQError.h"
#include "core/text/VQTextConv.h"
#include "platform/win/StrConv.h"

#include <algorithm>

namespace VQScan {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasHighBytes(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Text of stored descriptions and notes goes to the database: a byte the code page does
// not define (decoded to its byte escape) is kept as the replacement character.
void ReplaceByteEscapes(std::wstring& text)
{
    for (wchar_t& c : text) {
        if (c >= 0xDC80 && c <= 0xDCFF)
            c = 0xFFFD;
    }
}

std::wstring Decode(std::string_view bytes, bool utf8, UINT codePage)
{
    std::wstring text;
    if (utf8)
        text = qbwin::Utf8ToWide(bytes);
    else
        VQVerify(AnsiToWide(bytes, text, codePage));
    return text;
}

std::wstring TrimDescription(std::wstring text)
{
    // The cut comes before the trimming, so leading blanks count towards the limit.
    if (text.size() > kMaxDescriptionChars)
        text.resize(kMaxDescriptionChars);
    constexpr std::wstring_view kTrimmed = L" \t\n\r";
    const std::size_t first = text.find_first_not_of(kTrimmed);
    if (first == std::wstring::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kTrimmed);
    return text.substr(first, last - first + 1);
}

bool StripUtf8Mark(std::string& line)
{
    if (!line.starts_with(kUtf8Mark))
        return false;
    line.erase(0, kUtf8Mark.size());
    return true;
}

} // namespace

// The outputs form a usable pair only on true: they are cleared first, and a false from the last
// check can leave one of them filled.
bool ParseDescriptionLine(std::string_view line, bool utf8, std::wstring& name, std::wstring& description)
{
    name.clear();
    description.clear();
    std::size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    std::string_view rawName;
    std::string_view rawDescription;
    if (pos < line.size() && line[pos] == '"') {
        const std::size_t close = line.find('"', pos + 1);
        if (close == std::string_view::npos)
            return false;
        rawName = line.substr(pos + 1, close - pos - 1);
        rawDescription = line.substr(close + 1);
    } else {
        std::size_t end = pos;
        while (end < line.size() && !IsBlank(line[end]))
            ++end;
        rawName = line.substr(pos, end - pos);
        if (end == line.size())
            return false;
        // For "a.txt", two blanks and "Some text", end is 5 and the description starts at 6 with
        // the second blank, which trimming removes.
        rawDescription = line.substr(end + 1);
    }
    if (rawName.empty())
        return false;
    // The whole line is tested, so name and description share one answer; a plain ASCII line
    // without the mark stays with the code pages.
    const bool asUtf8 = utf8 || (HasHighBytes(line) && qbwin::IsValidUtf8(line));
    name = Decode(rawName, asUtf8, CP_ACP);
    description = TrimDescription(Decode(rawDescription, asUtf8, CP_OEMCP));
    ReplaceByteEscapes(description);
    return !name.empty() && !description.empty();
}

void ReadDescriptionList(CVQFileI& file, CDescriptionMap& map)
{
    CDescLineReader reader(file, kMaxDescriptionLineBytes, kMaxDescriptionListBytes);
    std::string line;
    std::wstring name;
    std::wstring description;
    bool first = true;
    bool utf8 = false;
    while (reader.Next(line)) {
        if (first) {
            utf8 = StripUtf8Mark(line);
            first = false;
        }
        if (line.empty() || !ParseDescriptionLine(line, utf8, name, description))
            continue;
        // Both strings may be moved from here, as ParseDescriptionLine clears them before it fills
        // them again.
        map.emplace(std::move(name), std::move(description));
    }
}

std::wstring ReadNotesText(CVQFileI& file)
{
    // The line limit equals the file limit, so no line of a notes file is shortened.
    CDescLineReader reader(file, static_cast<std::size_t>(kMaxNotesFileBytes), kMaxNotesFileBytes);
    std::vector<std::string> lines;
    std::string line;
    while (reader.Next(line))
        lines.push_back(line);
    // A file cut at the limit loses its last, partial line rather than part of a character.
    if (reader.StoppedAtLimit() && !reader.LastLineEnded() && lines.size() > 1)
        lines.pop_back();
    bool utf8 = !lines.empty() && StripUtf8Mark(lines.front());
    // One line that is not valid UTF-8 sends the whole text to the OEM code page; pure ASCII
    // counts as UTF-8.
    if (!utf8)
        utf8 = std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return qbwin::IsValidUtf8(l); });
    std::wstring text;
    for (const std::string& each : lines) {
        if (!each.empty())
            text += Decode(each, utf8, CP_OEMCP);
        text += L'\n';
    }
    ReplaceByteEscapes(text);
    return text;
}

} // namespace VQScan
