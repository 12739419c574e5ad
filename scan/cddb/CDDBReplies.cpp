/*
 * Turns reply text into status fields and records. ParseReply cuts off the status line, has
 * ParseReplyCode grade its three digits and yields either the message or the lines after it; the
 * caller then picks the parser that fits. Match, site and version lines go through SplitFields,
 * the "stat" reply through the FindReply functions, and a disc entry through SplitReplyLines and
 * ParseKeyValues. Malformed input shows as false or an empty optional, except that an overlong
 * entry value throws CVQError.
 */
#include "scan/cddb/CDDBReplies.h"

#include "scan/cddb/CDDBCommands.h"

#include "core/errors/VQError.h"

#include <climits>

namespace VQCDDB {

namespace {

constexpr const wchar_t* kBlanks = L" \t";
constexpr const wchar_t* kWhite = L" \t\r\n";

std::wstring Trim(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(kWhite);
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// The search goes on behind the inserted text, so a replacement is not scanned again: halving four
// backslashes leaves two, not one. what must not be empty, because an empty string is found at
// every position and the loop would not end.
void ReplaceAll(std::wstring& text, const std::wstring& what, const std::wstring& with)
{
    std::size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::wstring::npos) {
        text.replace(pos, what.size(), with);
        pos += with.size();
    }
}

const std::wstring* Find(const std::map<std::wstring, std::wstring>& values, const std::wstring& key)
{
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

} // namespace

// The first digit sets the outcome (1 to 3 success, 4 accepted but failed, 5 not accepted), the
// second the kind, the third the detail. "403" gives accepted, not successful, kind 0, detail 3.
void ParseReplyCode(const std::wstring& code, const std::wstring& message, SReplyStatus& status)
{
    status.valid = true;
    status.message = message;
    status.accepted = status.successful = false;
    status.kind = 0;
    status.detail = 0;
    if (code.size() != 3) {
        status.valid = false;
        return;
    }
    switch (code[0]) {
    case L'1':
    case L'2':
    case L'3':
        status.accepted = status.successful = true;
        break;
    case L'4':
        status.accepted = true;
        break;
    case L'5':
        break;
    default:
        status.valid = false;
    }
    if (code[1] >= L'0' && code[1] <= L'3')
        status.kind = code[1] - L'0';
    else
        status.valid = false;
    if (code[2] >= L'0' && code[2] <= L'9')
        status.detail = code[2] - L'0';
}

// "200 rock 1f A / B" puts "rock 1f A / B" in both text and the status message. "210 OK" followed
// by lines puts "OK" in the message and only those following lines in text, because kind 1
// announces data after the status line.
void ParseReply(const std::wstring& reply, std::wstring& text, SReplyStatus& status)
{
    // Line feeds before the status line are skipped. For a reply of nothing else, start becomes
    // the size, which substr accepts; the line is then empty and the status invalid.
    std::size_t start = reply.find_first_not_of(L'\n');
    if (start == std::wstring::npos)
        start = reply.size();
    const std::size_t lineFeed = reply.find(L'\n', start);
    const std::wstring line =
        reply.substr(start, lineFeed == std::wstring::npos ? std::wstring::npos : lineFeed - start);
    const std::size_t codeStart = line.find_first_not_of(kBlanks);
    const std::size_t codeEnd = codeStart == std::wstring::npos ? std::wstring::npos : line.find_first_of(kBlanks, codeStart);
    const std::size_t codeLength =
        codeStart == std::wstring::npos ? 0 : (codeEnd == std::wstring::npos ? line.size() : codeEnd) - codeStart;
    // Only valid is written here. text and the other status fields keep what they held before the
    // call and say nothing about this reply.
    if (codeLength != 3) {
        status.valid = false;
        return;
    }
    const std::wstring message = codeEnd == std::wstring::npos ? std::wstring() : Trim(line.substr(codeEnd + 1));
    text = message;
    ParseReplyCode(line.substr(codeStart, 3), message, status);
    if (status.kind == 1)
        text = lineFeed == std::wstring::npos ? std::wstring() : reply.substr(lineFeed + 1);
}

// Only text ended by CR LF counts as a line, so an unfinished last one is left out. A lone "."
// ends the data even if more follows. Empty lines are dropped, and ParseKeyValues depends on that.
std::vector<std::wstring> SplitReplyLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = text.find(L"\r\n", pos);
        if (end == std::wstring::npos)
            break;
        std::wstring line = text.substr(pos, end - pos);
        pos = end + 2;
        if (line.empty())
            continue;
        if (line == L".")
            break;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Success leaves n + 1 entries: n words and the rest of the line, which may be empty, so callers
// may index fields[n]. "rock 1f A / B" with n = 2 gives "rock", "1f" and "A / B". On failure
// fields holds just the words found so far.
bool SplitFields(const std::wstring& line, std::size_t n, std::vector<std::wstring>& fields)
{
    fields.clear();
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        pos = line.find_first_not_of(kBlanks, pos);
        if (pos == std::wstring::npos)
            return false;
        // npos is the largest size_t value, so std::min turns "not found" into the end of the
        // line; the other searches wrapped in std::min work the same way.
        const std::size_t end = std::min(line.find_first_of(kBlanks, pos), line.size());
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    pos = std::min(line.find_first_not_of(kWhite, pos), line.size());
    fields.push_back(line.substr(pos));
    return true;
}

// Takes the first line that has the key before its first colon: "max proto: 6" gives "6" for "max
// proto". The key may stand anywhere in the label, so leading blanks do not matter, but it must be
// long enough not to match an earlier label.
std::optional<std::wstring> FindReplyValue(const std::wstring& text, const std::wstring& key)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find(L'\n', pos), text.size());
        const std::wstring line = text.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t colon = line.find(L':');
        if (colon == std::wstring::npos)
            continue;
        const std::size_t at = line.find(key);
        if (at != std::wstring::npos && at < colon)
            return Trim(line.substr(colon + 1));
    }
    return std::nullopt;
}

// Reads an optional sign and the digits after it, and clamps what does not fit: "12ab" gives 12,
// "abc" gives 0, "3000000000" gives INT_MAX. Testing after each digit keeps the 64-bit value far
// from overflow.
LONG ParseDecimal(const std::wstring& text)
{
    std::size_t pos = std::min(text.find_first_not_of(kWhite), text.size());
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'-' || text[pos] == L'+'))
        negative = text[pos++] == L'-';
    long long value = 0;
    for (; pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9'; ++pos) {
        value = value * 10 + (text[pos] - L'0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<LONG>(negative ? -value : value);
}

// A negative number is treated like a missing key, while a value without digits comes back as 0.
std::optional<LONG> FindReplyInt(const std::wstring& text, const std::wstring& key)
{
    const auto value = FindReplyValue(text, key);
    if (!value)
        return std::nullopt;
    const LONG number = ParseDecimal(*value);
    if (number < 0)
        return std::nullopt;
    return number;
}

bool ParseYesNo(const std::wstring& value) { return value == L"yes"; }

// No result means that the key is missing; a value other than the exact, lower-case "yes" is
// false.
std::optional<bool> FindReplyBool(const std::wstring& text, const std::wstring& key)
{
    const auto value = FindReplyValue(text, key);
    if (!value)
        return std::nullopt;
    return ParseYesNo(*value);
}

// The slash needs a blank on both sides, so "A/B / C" splits into "A/B" and "C". The outputs are
// written only when both halves have text, so on false a caller can apply its own fallback.
bool SplitArtistTitle(const std::wstring& text, std::wstring& artist, std::wstring& title)
{
    const std::size_t at = text.find(L" / ");
    if (at == std::wstring::npos)
        return false;
    std::wstring before = Trim(text.substr(0, at));
    std::wstring after = Trim(text.substr(at + 3));
    if (before.empty() || after.empty())
        return false;
    artist = std::move(before);
    title = std::move(after);
    return true;
}

// All nine values are looked up before the first is stored: a reply that lacks one fails as a
// whole and leaves stat unchanged.
bool ParseStat(const std::wstring& text, SServerStat& stat)
{
    const auto currentProto = FindReplyInt(text, L"current proto");
    const auto maxProto = FindReplyInt(text, L"max proto");
    const auto gets = FindReplyBool(text, L"gets");
    const auto updates = FindReplyBool(text, L"updates");
    const auto posting = FindReplyBool(text, L"posting");
    const auto quotes = FindReplyBool(text, L"quotes");
    const auto currentUsers = FindReplyInt(text, L"current users");
    const auto maxUsers = FindReplyInt(text, L"max users");
    const auto entries = FindReplyInt(text, L"Database entries");
    if (!currentProto || !maxProto || !gets || !updates || !posting || !quotes || !currentUsers || !maxUsers ||
        !entries)
        return false;
    stat.currentProto = *currentProto;
    stat.maxProto = *maxProto;
    stat.gets = *gets;
    stat.updates = *updates;
    stat.posting = *posting;
    stat.quotes = *quotes;
    stat.currentUsers = *currentUsers;
    stat.maxUsers = *maxUsers;
    stat.databaseEntries = *entries;
    return true;
}

// Only kind 0 is read for a name: "srv v1 x y" gives "srv", "v1" and the rest "x y". For other
// kinds the fields are emptied and the call still succeeds, so the hello does not fail over it.
bool ParseVersionLine(const std::wstring& text, const SReplyStatus& status, SServerInfo& info)
{
    if (status.kind != 0) {
        info.serverName.clear();
        info.serverVersion.clear();
        info.rest.clear();
        return true;
    }
    std::vector<std::wstring> fields;
    if (!SplitFields(text, 2, fields))
        return false;
    info.serverName = fields[0];
    info.serverVersion = fields[1];
    info.rest = fields[2];
    return true;
}

// "rock 1f A / B" gives category "rock", id 31, artist "A" and title "B". Without a separator the
// whole text becomes both artist and title.
bool ParseMatchLine(const std::wstring& line, SQueryMatch& match)
{
    std::vector<std::wstring> fields;
    if (!SplitFields(line, 2, fields))
        return false;
    match.category = fields[0];
    match.discId = ParseDiscID(fields[1]);
    if (!SplitArtistTitle(fields[2], match.artist, match.title))
        match.artist = match.title = fields[2];
    return true;
}

// Six words must be present, while the description after them may be empty. The protocol is
// checked before anything is stored, so a rejected line leaves site unchanged.
bool ParseSiteLine(const std::wstring& line, SSiteInfo& site)
{
    std::vector<std::wstring> fields;
    if (!SplitFields(line, 6, fields))
        return false;
    if (fields[1] == L"cddbp")
        site.accessKind = kAccessCddbp;
    else if (fields[1] == L"http")
        site.accessKind = kAccessHttp;
    else
        return false;
    site.host = fields[0];
    const LONG port = ParseDecimal(fields[2]);
    site.port = port < 0 ? 80 : port;
    site.cgiPath = site.accessKind == kAccessHttp ? fields[3] : std::wstring();
    site.latitude = fields[4];
    site.longitude = fields[5];
    site.description = fields[6];
    return true;
}

// A repeated key continues its value in line order: "EXTD=ab" and then "EXTD=cd" give "abcd".
// Lines starting with "#" or lacking "=" are skipped. No line may be empty, since front() is
// called on each.
std::map<std::wstring, std::wstring> ParseKeyValues(const std::vector<std::wstring>& lines)
{
    std::map<std::wstring, std::wstring> values;
    for (const std::wstring& line : lines) {
        if (line.front() == L'#')
            continue;
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring::npos)
            continue;
        const std::wstring value = Trim(line.substr(equals + 1));
        // The lookup creates an empty value for a new key, so one size test serves first and later
        // pieces; the limit applies to the joined value, not to a single line.
        std::wstring& kept = values[Trim(line.substr(0, equals))];
        if (kept.size() + value.size() > kMaxEntryValueChars)
            throw CVQError(E_FAIL, L"A value of the CDDB entry is longer than 64 KiB.");
        kept += value;
    }
    return values;
}

void ParseDatabaseEntry(const std::wstring& text, SDiscInfo& disc)
{
    // Starting from a fresh record keeps fields of an earlier disc from surviving where this entry
    // has no such key.
    disc = SDiscInfo();
    std::vector<std::wstring> lines = SplitReplyLines(text);
    // Each replacement inserts at least one character, so no line becomes empty here and
    // ParseKeyValues can rely on that.
    for (std::wstring& line : lines) {
        ReplaceAll(line, L"\\n", L"\n");
        ReplaceAll(line, L"\\t", L"\t");
        ReplaceAll(line, L"\\\\", L"\\");
    }
    const std::map<std::wstring, std::wstring> values = ParseKeyValues(lines);

    if (const std::wstring* title = Find(values, L"DTITLE")) {
        if (!SplitArtistTitle(*title, disc.artist, disc.title))
            disc.artist = disc.title = *title;
    }
    if (const std::wstring* year = Find(values, L"DYEAR")) {
        const LONG number = ParseDecimal(*year);
        // 1980 is used for a negative number only; without a DYEAR key the year keeps the default
        // of SDiscInfo.
        disc.year = number < 0 ? WORD(1980) : static_cast<WORD>(number);
    }
    if (const std::wstring* genre = Find(values, L"DGENRE"))
        disc.genre = *genre;

    // Tracks are numbered from 0; the first missing number ends the list.
    for (std::size_t n = 0;; ++n) {
        const std::wstring* value = Find(values, L"TTITLE" + std::to_wstring(n));
        if (!value)
            break;
        STrackInfo track;
        // A track may name its own artist, as on a disc with several; otherwise it takes the
        // disc's, which is why DTITLE has to be read before this loop.
        if (!SplitArtistTitle(*value, track.artist, track.title)) {
            track.artist = disc.artist;
            track.title = *value;
        }
        disc.tracks.push_back(std::move(track));
    }

    if (const std::wstring* extd = Find(values, L"EXTD"))
        disc.extData = *extd;
    // Extra data is looked up only for tracks found above, so with three tracks an "EXTT5" is
    // ignored.
    for (std::size_t n = 0; n < disc.tracks.size(); ++n) {
        if (const std::wstring* extt = Find(values, L"EXTT" + std::to_wstring(n)))
            disc.tracks[n].extData = *extt;
    }
}

} // namespace VQCDDB
