/*
 * Maps SQLite result codes to HRESULTs through a linear table, and checks or quotes names that are
 * to be placed in statement text. IsSqlIdentifier rejects what is not a plain name, while
 * QuoteSqlIdentifier accepts any name and escapes it.
 */
#include "database/interfaces/SQLiteCodes.h"

#include <sqlite3.h>

namespace RKDB {

namespace {

struct SResultPair {
    int result;
    HRESULT hr;
};

// Ends with the -1 mark; a search for a value that is not listed stops there.
constexpr SResultPair kResultTable[] = {
    {SQLITE_OK, S_OK},
    {SQLITE_ERROR, E_FAIL},
    {SQLITE_INTERNAL, static_cast<HRESULT>(0x808A0066u)},
    {SQLITE_PERM, static_cast<HRESULT>(0x808A0067u)},
    {SQLITE_ABORT, static_cast<HRESULT>(0x808A0068u)},
    {SQLITE_BUSY, static_cast<HRESULT>(0x808A0069u)},
    {SQLITE_LOCKED, static_cast<HRESULT>(0x808A006Au)},
    {SQLITE_NOMEM, static_cast<HRESULT>(0x808A006Bu)},
    {SQLITE_READONLY, static_cast<HRESULT>(0x808A006Cu)},
    {SQLITE_INTERRUPT, static_cast<HRESULT>(0x808A006Du)},
    {SQLITE_IOERR, static_cast<HRESULT>(0x808A006Eu)},
    {SQLITE_CORRUPT, static_cast<HRESULT>(0x808A006Fu)},
    {SQLITE_NOTFOUND, static_cast<HRESULT>(0x808A0070u)},
    {SQLITE_FULL, static_cast<HRESULT>(0x808A0071u)},
    {SQLITE_CANTOPEN, static_cast<HRESULT>(0x808A0072u)},
    {SQLITE_PROTOCOL, static_cast<HRESULT>(0x808A0073u)},
    {SQLITE_EMPTY, static_cast<HRESULT>(0x808A0074u)},
    {SQLITE_SCHEMA, static_cast<HRESULT>(0x808A0075u)},
    {SQLITE_TOOBIG, static_cast<HRESULT>(0x808A0076u)},
    {SQLITE_CONSTRAINT, static_cast<HRESULT>(0x808A0077u)},
    {SQLITE_MISMATCH, static_cast<HRESULT>(0x808A0078u)},
    {SQLITE_MISUSE, static_cast<HRESULT>(0x808A0079u)},
    {SQLITE_NOLFS, static_cast<HRESULT>(0x808A007Au)},
    {SQLITE_AUTH, static_cast<HRESULT>(0x808A007Bu)},
    {SQLITE_FORMAT, static_cast<HRESULT>(0x808A007Cu)},
    {SQLITE_RANGE, static_cast<HRESULT>(0x808A007Du)},
    {SQLITE_NOTADB, static_cast<HRESULT>(0x808A007Eu)},
    {SQLITE_ROW, static_cast<HRESULT>(0x808A007Fu)},
    {SQLITE_DONE, static_cast<HRESULT>(0x808A0080u)},
    {-1, E_FAIL},
};

} // namespace

// SQLITE_CONSTRAINT_UNIQUE is 2067 (0x813); its low byte is 19, SQLITE_CONSTRAINT, so the result
// is 0x808A0077. SQLITE_ROW and SQLITE_DONE also become failing codes, so FAILED() is true for
// them although the step went well.
HRESULT SQLiteResultToHResult(int sqliteResult)
{
    // Extended codes (SQLITE_CONSTRAINT_UNIQUE, SQLITE_IOERR_READ ...) keep their
    // primary code in the low byte; callers compare the primary translation.
    const int primary = sqliteResult >= 0 ? (sqliteResult & 0xFF) : sqliteResult;
    const SResultPair* p = kResultTable;
    // The end mark must stay last in the table, as it is what stops the search for an unlisted
    // code; its E_FAIL is then the answer.
    while (p->result != -1 && p->result != primary)
        ++p;
    return p->hr;
}

bool IsSqlIdentifier(std::wstring_view name)
{
    if (name.empty())
        return false;
    // Explicit ASCII ranges keep the answer independent of the locale; accented letters are
    // refused.
    auto isAlpha = [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_'; };
    // The first character is tested apart because the loop below also admits digits: "a1" passes,
    // "1a" does not.
    if (!isAlpha(name.front()))
        return false;
    for (wchar_t c : name)
        if (!isAlpha(c) && !(c >= L'0' && c <= L'9'))
            return false;
    return true;
}

std::string QuoteSqlIdentifier(std::string_view name)
{
    std::string out;
    out.reserve(name.size() + 2);
    out.push_back('"');
    for (char c : name) {
        // An inner quote is written twice, so a"b becomes "a""b". Going byte by byte is sound for
        // UTF-8, where the quote's byte never occurs inside a longer character.
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace RKDB
