#pragma once
// Reading what a CDDB server answers: the status line, multi-line replies taken apart,
// the "stat" and "ver" replies, match and site lines, and database entries.

#include "scan/cddb/CDDBReplyTypes.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace VQCDDB {

// The longest value of a database entry, after the lines of one key are joined.
inline constexpr std::size_t kMaxEntryValueChars = 64 * 1024;

// Decodes a three-character code with the message of its status line.
void ParseReplyCode(const std::wstring& code, const std::wstring& message, SReplyStatus& status);

// Splits a whole reply: the status line is the text up to its first line feed (leading
// line feeds skipped), its first field (blanks and tabs separate fields; a carriage return
// belongs to the field) must be three characters long, else the status is marked not
// valid and text is left as it was. Otherwise text becomes the trimmed message, or, when
// more output follows (kind 1), everything after the status line.
void ParseReply(const std::wstring& reply, std::wstring& text, SReplyStatus& status);

// The lines of a multi-line reply: each ends in CR LF (what follows the last CR LF is no
// line), empty lines are skipped, a line "." ends the list.
std::vector<std::wstring> SplitReplyLines(const std::wstring& text);
// The records of the lines of a multi-line reply that parse (parse(line, record) is true),
// in reply order.
template <typename T, typename F>
std::vector<T> ParseEachLine(const std::wstring& text, F parse)
{
    std::vector<T> records;
    for (const std::wstring& line : SplitReplyLines(text)) {
        T record;
        if (parse(line, record))
            records.push_back(std::move(record));
    }
    return records;
}
// n fields separated by runs of blanks and tabs, then the rest of the line without its
// leading white space as field n+1 (possibly empty). False when fewer than n fields.
bool SplitFields(const std::wstring& line, std::size_t n, std::vector<std::wstring>& fields);
// The value of the first line (lines at line feeds) that holds a colon and the key (as a
// substring, case-sensitive) before it: the text after the colon, trimmed.
std::optional<std::wstring> FindReplyValue(const std::wstring& text, const std::wstring& key);
// The value's leading decimal digits (none: 0); absent when negative.
std::optional<LONG> FindReplyInt(const std::wstring& text, const std::wstring& key);
// "yes" is true, anything else false.
std::optional<bool> FindReplyBool(const std::wstring& text, const std::wstring& key);
bool ParseYesNo(const std::wstring& value);
// Splits "artist / title" at the first " / "; false when there is none or a part is empty.
bool SplitArtistTitle(const std::wstring& text, std::wstring& artist, std::wstring& title);

// The decimal value of the leading sign and digits, like the C library's atoi (no digits:
// 0), kept within 32 bits.
LONG ParseDecimal(const std::wstring& text);

// The "stat" reply; false when any of the keys read is absent.
bool ParseStat(const std::wstring& text, SServerStat& stat);
// The "ver" reply: server name, version and the rest; with a reply kind other than 0 all
// three are empty. False when fewer than two fields.
bool ParseVersionLine(const std::wstring& text, const SReplyStatus& status, SServerInfo& info);

// A match of "cddb query": category, disc id and "artist / title" (a title that cannot be
// split is both). False when fewer than two fields.
bool ParseMatchLine(const std::wstring& line, SQueryMatch& match);
// A line of "sites": host, protocol, port, CGI path, latitude, longitude, description.
// False for fewer than six fields or a protocol other than "http" and "cddbp".
bool ParseSiteLine(const std::wstring& line, SSiteInfo& site);

// The key-value lines of a database entry: comments ("#") and lines without "=" skipped,
// keys and values trimmed, the values of a repeated key joined. Throws CVQError when a
// value grows beyond kMaxEntryValueChars.
std::map<std::wstring, std::wstring> ParseKeyValues(const std::vector<std::wstring>& lines);
// A database entry (the reply text of "cddb read") into disc. Throws CVQError when a value
// is too long; disc is then reset.
void ParseDatabaseEntry(const std::wstring& text, SDiscInfo& disc);

} // namespace VQCDDB
