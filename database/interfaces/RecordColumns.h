#pragma once
// The column list that a record works from, made once per schema and shared by every
// record over it, so that binding a record to a row copies no names.

#include "database/interfaces/CTableSchemaI.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RKDB {

struct SRecordColumns {
    std::vector<std::wstring> names;
    std::vector<std::string> utf8Names;
    std::vector<int> types; // ADO type codes
    int rowIdColumn = -1;   // the column named "rowid", -1 when there is none

    int Find(std::wstring_view name) const;
    int Count() const { return static_cast<int>(names.size()); }
};

std::shared_ptr<const SRecordColumns> MakeRecordColumns(const CTableSchemaI& schema);

// UTF-8 of a wide text into a reused buffer (no allocation once the buffer is large enough).
void AppendUtf8(std::string& out, std::wstring_view text);

} // namespace RKDB
