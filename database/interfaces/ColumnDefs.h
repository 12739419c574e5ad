#pragma once
// Column and index records of the static table descriptors, and the ADO type codes
// that name column types.

#include "platform/win/Guid.h"
#include "platform/win/WinTypes.h"

#include <string>

namespace RKDB {

// ADO type codes used by the catalogue's tables.
constexpr int adSmallInt = 2;
constexpr int adInteger = 3;
constexpr int adDouble = 5;
constexpr int adDBTimeStamp = 7;
constexpr int adBigInt = 20;
constexpr int adBinary = 128;
constexpr int adWChar = 130;
// A column of SQLite's NUMERIC affinity: each value reads as what it is stored as.
constexpr int adNumeric = 131;
constexpr int adTypeEnd = -1;

// Column flags.
constexpr DWORD kColPrimaryKey = 2;
constexpr DWORD kColOnConflictReplace = 4;
constexpr DWORD kColUnique = 8;

struct SColumnDef {
    GUID id{};           // zero in descriptors; fresh once added to a schema
    std::wstring name;
    std::wstring name2;  // copied along, never read
    int type = adTypeEnd; // -1 ends a descriptor array
    DWORD flags = 0;
    DWORD reserved1 = 0;
    DWORD reserved2 = 0;
    DWORD reserved3 = 0;
};

struct SIndexDef {
    std::wstring name;                      // empty ends a descriptor array
    bool unique = false;
    const wchar_t* const* columns = nullptr; // null-terminated, static, kept by reference
};

// "VARCHAR", "SMALLINT", "BIGINT", "INTEGER", "TIMESTAMP", "BINARY"; empty for an unknown code.
std::wstring AdoTypeToText(int adoType);
// Exact (case-sensitive) match of a declared type; -1 when none.
int AdoTypeFromText(const char* declaredType);
// The type code of a column declared with declaredType: the exact match, else by SQLite's
// own affinity rules (a name holding "INT" BIGINT; "CHAR", "CLOB" or "TEXT" VARCHAR; "BLOB"
// or no name BINARY; "REAL", "FLOA" or "DOUB" adDouble; anything else adNumeric), so that
// a file written by another program never reads as empty values.
int AdoTypeFromDeclaredType(const char* declaredType);

} // namespace RKDB
