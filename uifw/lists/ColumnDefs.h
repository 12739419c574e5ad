#pragma once
// The columns of a report list as two static tables, one row per column and one row per
// column set (a named, ordered choice of column ids), and the definitions made from them
// with their texts in the current UI language.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RKUIMFC {

// Bit 0 of a column's flags: its cells can be edited.
inline constexpr std::uint32_t kColumnFlagEditable = 0x1;

struct SColumnRow {
    UINT captionId;
    UINT secondId;  // 0 for none
    int columnId;
    int width;      // pixels
    std::uint32_t flags;
};

struct SColumnSetRow {
    UINT nameId;
    const int* ids;
    int count;
};

struct SColumnDef {
    int columnId = 0;
    UINT secondId = 0;
    std::wstring secondText;
    std::wstring caption;
    int width = 0;
    std::uint32_t flags = 0;
};

struct SColumnSet {
    std::wstring name;
    std::vector<int> ids;
};

class ColumnDefs {
public:
    // Loads every caption, second text and set name; a missing string throws CVQRCError.
    ColumnDefs(const SColumnRow* columns, int columnCount, const SColumnSetRow* sets, int setCount);

    const std::vector<SColumnDef>& Columns() const { return m_columns; }
    const std::vector<SColumnSet>& Sets() const { return m_sets; }

private:
    std::vector<SColumnDef> m_columns;
    std::vector<SColumnSet> m_sets;
};

} // namespace RKUIMFC
