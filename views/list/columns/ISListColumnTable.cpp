/*
 * Holds the fixed column and preset tables and turns column layouts into stream blocks and back. A
 * row's position in the table is the index that models, records and chooser commands use, while
 * presets and layout blocks name columns by id; FindISListColumn leads from id to index. Reading
 * repairs out-of-range values and writing stores them as given.
 */
#include "views/list/columns/ISListColumnTable.h"

#include "core/archive/VQArchive.h"
#include "core/errors/VQError.h"

#include <algorithm>

namespace QBUI {

namespace {

constexpr UINT kGroupLocation = 5111;
constexpr UINT kGroupFile = 5112;
constexpr UINT kGroupMusic = 5114;
constexpr UINT kGroupPicture = 5115;
constexpr UINT kGroupWeb = 5116;

} // namespace

// The name must stay row 0: the item model puts icon and editing there. Moving another row shifts
// its command id and model column but not saved layouts, which hold ids. A row removed without
// lowering kISListColumnCount would leave a zeroed row at the end.
const std::array<SISListColumnDef, kISListColumnCount>& GetISListColumns()
{
    static const std::array<SISListColumnDef, kISListColumnCount> columns = {{
        {1, 5061, 0, 100},
        {2, 5062, 0, 100},
        {6, 5066, 0, 150},
        {5, 5065, 0, 100},
        {11, 5072, kGroupLocation, 120},
        {12, 5073, kGroupLocation, 120},
        {14, 5074, kGroupLocation, 120},
        {15, 5075, kGroupLocation, 120},
        {22, 5117, kGroupLocation, 120},
        {23, 5118, kGroupLocation, 120},
        {3, 5063, kGroupFile, 70},
        {4, 5067, kGroupFile, 100},
        {10, 5069, kGroupMusic, 150},
        {8, 5070, kGroupMusic, 150},
        {9, 5071, kGroupMusic, 150},
        {16, 5076, kGroupMusic, 80},
        {17, 5077, kGroupMusic, 80},
        {18, 5078, kGroupMusic, 80},
        {19, 5079, kGroupMusic, 80},
        {20, 5080, kGroupPicture, 80},
        {21, 5081, kGroupPicture, 80},
        {7, 5068, kGroupWeb, 150},
    }};
    return columns;
}

int FindISListColumn(int columnId)
{
    const auto& columns = GetISListColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].id == columnId)
            return static_cast<int>(i);
    }
    return -1;
}

// The lists hold column ids, not table indexes, in display order from the left. A preset's
// position here is its number in commands and in defaultPreset, so inserting one renumbers those
// after it.
const std::vector<SISListColumnPreset>& GetISListColumnPresets()
{
    static const std::vector<SISListColumnPreset> presets = {
        {5130, {1, 2, 3, 4, 5, 6}},
        {5131, {1, 2, 5, 6}},
        {5133, {1, 5, 7, 6}},
        {5132, {1, 10, 8, 9}},
        // Search results come from anywhere in the catalogue: the folder of each says where.
        {5134, {1, 12, 2, 3, 5, 6, 22}},
    };
    return presets;
}

std::vector<SColumnLayoutEntry> ReadColumnLayout(CVQCADataReadI& in)
{
    WORD version = 0;
    ReadStreamWord(in, version);
    if (version != kColumnLayoutVersion)
        throw CVQError(E_FAIL, L"The column layout has an unknown version.");
    DWORD count = 0;
    ReadStreamDWord(in, count);
    std::vector<SColumnLayoutEntry> entries;
    // Entries are read one by one: a count larger than the block ends in a short read,
    // never in an allocation of what it claims.
    for (DWORD k = 0; k < count; ++k) {
        LONG id = 0;
        LONG order = 0;
        LONG width = 0;
        ReadStreamDWord(in, id);
        ReadStreamDWord(in, order);
        ReadStreamDWord(in, width);
        // Skipped only after all three values are read, so the next entry starts at the right
        // byte.
        if (FindISListColumn(id) < 0)
            continue;
        // An order of 30 becomes 21, a width of 5000 becomes 4096, and negatives become 0.
        // Clamping can make orders repeat.
        SColumnLayoutEntry entry{id, std::clamp<int>(order, 0, static_cast<int>(kISListColumnCount) - 1),
                                 std::clamp<int>(width, 0, kMaxColumnWidth)};
        // One entry per id keeps the result within the table's 22 columns, whatever count the
        // block claims.
        auto same = std::find_if(entries.begin(), entries.end(), [&](const SColumnLayoutEntry& e) { return e.id == id; });
        if (same != entries.end())
            *same = entry;
        else
            entries.push_back(entry);
    }
    return entries;
}

// A block takes 6 bytes plus 12 per entry, so four columns make 54.
void WriteColumnLayout(CVQCADataWriteI& out, const std::vector<SColumnLayoutEntry>& entries)
{
    WriteStreamWord(out, kColumnLayoutVersion);
    WriteStreamDWord(out, static_cast<DWORD>(entries.size()));
    for (const SColumnLayoutEntry& entry : entries) {
        WriteStreamDWord(out, static_cast<LONG>(entry.id));
        WriteStreamDWord(out, static_cast<LONG>(entry.order));
        WriteStreamDWord(out, static_cast<LONG>(entry.width));
    }
}

} // namespace QBUI
