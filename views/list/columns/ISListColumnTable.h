#pragma once
// The fixed table of the item-list columns (one per display field but 13), their groups in
// the column chooser and the column presets, and the column layout block that a display's
// columns are saved in and copied through. Toolkit-free.
//
// Layout block (little-endian): a 16-bit version 0x0100, a 32-bit count n of shown columns,
// then n entries of three 32-bit values: column id, display order (0 leftmost), width.

#include "core/archive/CVQCADataReadI.h"
#include "core/archive/CVQCADataWriteI.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <cstddef>
#include <vector>

namespace QBUI {

struct SISListColumnDef {
    int id;
    UINT titleId;
    // 0: at the top of the column chooser.
    UINT groupId;
    int defaultWidth;
};

inline constexpr std::size_t kISListColumnCount = 22;
const std::array<SISListColumnDef, kISListColumnCount>& GetISListColumns();
// The table index of the column id; -1 when the table has none.
int FindISListColumn(int columnId);

struct SISListColumnPreset {
    UINT nameId;
    std::vector<int> columnIds;
};
const std::vector<SISListColumnPreset>& GetISListColumnPresets();

// The column chooser's command ids: a column's is kColumnCommandFirst + table index, a
// preset's kPresetCommandFirst + preset index.
inline constexpr UINT kColumnCommandFirst = 10101;
inline constexpr UINT kColumnCommandLast = 10150;
inline constexpr UINT kPresetCommandFirst = 10160;
inline constexpr UINT kPresetCommandLast = 10170;

inline constexpr WORD kColumnLayoutVersion = 0x0100;
// Loaded widths are kept within these; orders within the table.
inline constexpr int kMaxColumnWidth = 4096;

struct SColumnLayoutEntry {
    int id = 0;
    int order = 0;
    int width = 0;
    bool operator==(const SColumnLayoutEntry&) const = default;
};

// Reads a block: CVQBadArchiveError for a short block, CVQError E_FAIL for another version.
// Entries of ids the table lacks are dropped, a later entry of an id replaces an earlier
// one, widths are clamped to 0..kMaxColumnWidth and orders to the table's positions.
std::vector<SColumnLayoutEntry> ReadColumnLayout(CVQCADataReadI& in);
// CVQBadArchiveError when the writer takes less than it is given.
void WriteColumnLayout(CVQCADataWriteI& out, const std::vector<SColumnLayoutEntry>& entries);

} // namespace QBUI
