#include "database/interfaces/ColumnDefs.h"

#include <cctype>
#include <cstring>
#include <string>

namespace RKDB {

namespace {

struct STypeRow {
    int code;
    const char* text;
};

// First match counts when going from code to text, so 130 reads "VARCHAR". "text" is
// the declared type of the system table's columns in older libraries, "TEXT" in current
// ones; both are kept so that the table list reads with either.
constexpr STypeRow kTypeTable[] = {
    {adWChar, "VARCHAR"}, {adSmallInt, "SMALLINT"}, {adBigInt, "BIGINT"}, {adInteger, "INTEGER"},
    {adDBTimeStamp, "TIMESTAMP"}, {adWChar, "text"}, {adWChar, "TEXT"}, {adBinary, "BINARY"}, {adNumeric, "NUMERIC"},
    {adTypeEnd, nullptr},
};

} // namespace

std::wstring AdoTypeToText(int adoType)
{
    for (const STypeRow* r = kTypeTable; r->code != adTypeEnd; ++r)
        if (r->code == adoType)
            return std::wstring(r->text, r->text + std::strlen(r->text));
    return std::wstring();
}

int AdoTypeFromText(const char* declaredType)
{
    if (!declaredType)
        return adTypeEnd;
    for (const STypeRow* r = kTypeTable; r->code != adTypeEnd; ++r)
        if (std::strcmp(r->text, declaredType) == 0)
            return r->code;
    return adTypeEnd;
}

int AdoTypeFromDeclaredType(const char* declaredType)
{
    const int exact = AdoTypeFromText(declaredType);
    if (exact != adTypeEnd)
        return exact;
    std::string upper = declaredType ? declaredType : "";
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&](const char* part) { return upper.find(part) != std::string::npos; };
    if (has("INT"))
        return adBigInt;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return adWChar;
    if (has("BLOB") || upper.empty())
        return adBinary;
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return adDouble;
    return adNumeric;
}

} // namespace RKDB
