/*
 * Turns a schema into parallel arrays of names, UTF-8 names and types, where one index addresses
 * the same column in each, and appends wide text to UTF-8 buffers with a fast path for ASCII.
 */
#include "database/interfaces/RecordColumns.h"

#include "platform/win/StrConv.h"

namespace RKDB {

int SRecordColumns::Find(std::wstring_view name) const
{
    // Exact, case-sensitive comparison; of two columns with the same name the first is found.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const SRecordColumns> MakeRecordColumns(const CTableSchemaI& schema)
{
    auto cols = std::make_shared<SRecordColumns>();
    const int n = schema.GetColumnCount();
    cols->names.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::wstring name = schema.GetColumnName(i);
        if (name == L"rowid" && cols->rowIdColumn < 0)
            cols->rowIdColumn = i;
        cols->utf8Names.push_back(qbwin::WideToUtf8(name));
        // The move empties the local name, so the rowid test and the UTF-8 conversion must come
        // before it.
        cols->names.push_back(std::move(name));
        cols->types.push_back(schema.GetColumnType(i));
    }
    return cols;
}

void AppendUtf8(std::string& out, std::wstring_view text)
{
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char* dest = out.data() + start;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // Everything before i was ASCII and is already in place, one byte each. For "ab" followed
        // by an accented letter, the buffer is cut to start + 2 and the converter appends the
        // rest.
        if (static_cast<std::uint32_t>(c) >= 0x80) {
            // The shared converter writes byte escapes back as the file name's own bytes
            // and every other lone surrogate as U+FFFD.
            out.resize(start + i);
            out += qbwin::WideToUtf8(text.substr(i));
            return;
        }
        dest[i] = static_cast<char>(c);
    }
}

} // namespace RKDB
