/*
 * Decides which columns of a header are shown, in which order from the left and how wide. The
 * header holds the live places and widths, while the records hold captions, shown flags and the
 * place and width last stored by a preset, a loaded layout or a hide. Presets and loaded layouts
 * fill the records and push them to the header through RebuildColumns; toggling and saving read
 * the header back first. The constructor leaves the header untouched, so BuildColumns or
 * LoadLayout has to run before the two agree.
 */
#include "views/list/columns/CISListColumnsMgrLVImpl.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "views/list/columns/CISListColumnsMenu.h"

#include <QHeaderView>
#include <QMenu>

#include <algorithm>

namespace QBUI {

namespace {

// A layout block kept in memory between two managers.
class CBlock : public CVQCADataReadI, public CVQCADataWriteI {
public:
    bool Write(const void* buffer, DWORD count) override
    {
        const auto* bytes = static_cast<const BYTE*>(buffer);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
        return true;
    }
    // Hands over what is left when fewer than count bytes remain, and answers false. With 8 bytes
    // left, a request for 12 copies 8, reports 8 and fails.
    bool Read(void* buffer, DWORD count, DWORD* read) override
    {
        const std::size_t n = std::min<std::size_t>(count, m_bytes.size() - m_pos);
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos), n, static_cast<BYTE*>(buffer));
        m_pos += n;
        if (read)
            *read = static_cast<DWORD>(n);
        return n == count;
    }

private:
    std::vector<BYTE> m_bytes;
    std::size_t m_pos = 0;
};

} // namespace

CISListColumnsMgrLVImpl::CISListColumnsMgrLVImpl(QHeaderView* header, CISListColumnsOwnerI* owner,
                                                 const SISListColumnSet& set)
    : m_header(header), m_owner(owner), m_set(set)
{
    VQVerifyNotNull(m_header);
    const auto& columns = GetISListColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::wstring title;
        LoadResString(columns[i].titleId, title);
        m_records[i].title = QString::fromStdWString(title);
        m_records[i].width = columns[i].defaultWidth;
    }
}

// Walks the header by visual place instead of trusting the records, so a dragged column is found
// where it stands now. Sections past the table are skipped, as their numbers would index outside
// the records.
std::vector<int> CISListColumnsMgrLVImpl::ShownInDisplayOrder() const
{
    std::vector<int> sequence;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (logical >= 0 && logical < static_cast<int>(kISListColumnCount) && !m_header->isSectionHidden(logical))
            sequence.push_back(logical);
    }
    return sequence;
}

// Counts shown columns only: with a hidden section at visual place 1, the shown column at visual
// place 2 answers 1. A hidden column answers -1.
int CISListColumnsMgrLVImpl::DisplayOrderOf(int tableIndex) const
{
    const std::vector<int> sequence = ShownInDisplayOrder();
    auto it = std::find(sequence.begin(), sequence.end(), tableIndex);
    return it == sequence.end() ? -1 : static_cast<int>(it - sequence.begin());
}

void CISListColumnsMgrLVImpl::PlaceShown(const std::vector<int>& sequence)
{
    for (int i = 0; i < static_cast<int>(kISListColumnCount); ++i) {
        const bool shown = std::find(sequence.begin(), sequence.end(), i) != sequence.end();
        m_header->setSectionHidden(i, !shown);
    }
    // Going from the left keeps settled places settled: the column for place k can only stand at k
    // or to its right, and the move shifts just the sections between. Hidden sections end up
    // behind the shown ones.
    for (std::size_t k = 0; k < sequence.size(); ++k) {
        const int from = m_header->visualIndex(sequence[k]);
        if (from != static_cast<int>(k))
            m_header->moveSection(from, static_cast<int>(k));
    }
}

void CISListColumnsMgrLVImpl::RebuildColumns()
{
    std::vector<int> sequence;
    for (int i = 0; i < static_cast<int>(kISListColumnCount); ++i) {
        if (m_records[static_cast<std::size_t>(i)].shown)
            sequence.push_back(i);
    }
    // Loaded orders can repeat; the stable sort then keeps the columns concerned in table order.
    std::stable_sort(sequence.begin(), sequence.end(), [this](int a, int b) {
        return m_records[static_cast<std::size_t>(a)].order < m_records[static_cast<std::size_t>(b)].order;
    });
    PlaceShown(sequence);
    const auto& columns = GetISListColumns();
    for (int i : sequence)
        m_header->resizeSection(i, columns[static_cast<std::size_t>(i)].defaultWidth);
}

void CISListColumnsMgrLVImpl::ApplyColumnPreset(int preset)
{
    const auto& presets = GetISListColumnPresets();
    // An unknown preset number falls back to the first preset.
    if (preset < 0 || preset >= static_cast<int>(presets.size()))
        preset = 0;
    const std::vector<int>& ids = presets[static_cast<std::size_t>(preset)].columnIds;
    const auto& columns = GetISListColumns();
    // The place in the preset becomes the order: {1, 2, 5, 6} gives table indexes 0, 1, 3, 2 the
    // orders 0 to 3. The other columns get -1, which forgets their former place.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        auto it = std::find(ids.begin(), ids.end(), columns[i].id);
        m_records[i].shown = it != ids.end();
        m_records[i].order = m_records[i].shown ? static_cast<int>(it - ids.begin()) : -1;
        m_records[i].width = columns[i].defaultWidth;
    }
    RebuildColumns();
}

void CISListColumnsMgrLVImpl::BuildColumns() { ApplyColumnPreset(m_set.defaultPreset); }

void CISListColumnsMgrLVImpl::ToggleColumn(int tableIndex)
{
    if (tableIndex < 0 || tableIndex >= static_cast<int>(kISListColumnCount))
        return;
    SRecord& record = m_records[static_cast<std::size_t>(tableIndex)];
    if (record.shown) {
        // Both values must be read before the section is hidden: afterwards DisplayOrderOf answers
        // -1 and Qt reports size 0.
        record.order = DisplayOrderOf(tableIndex);
        record.width = m_header->sectionSize(tableIndex);
        record.shown = false;
        m_header->setSectionHidden(tableIndex, true);
    } else {
        std::vector<int> sequence = ShownInDisplayOrder();
        // Never before the name column, never past the end.
        int at = record.order >= 0 ? record.order : tableIndex;
        // With four columns shown, table index 12 shown for the first time is clamped to 4 and
        // goes last.
        at = sequence.empty() ? 0 : std::clamp(at, 1, static_cast<int>(sequence.size()));
        sequence.insert(sequence.begin() + at, tableIndex);
        record.shown = true;
        PlaceShown(sequence);
        // A loaded layout may carry width 0; the default then keeps the column from coming back
        // invisible.
        m_header->resizeSection(tableIndex, record.width > 0 ? record.width : GetISListColumns()[static_cast<std::size_t>(tableIndex)].defaultWidth);
    }
    if (m_owner)
        m_owner->OnColumnShown(tableIndex, record.shown);
}

void CISListColumnsMgrLVImpl::SaveLayout(CVQCADataWriteI& out)
{
    // Order and width come from the header because the records of shown columns don't follow
    // dragging. Hidden columns are not written, so their remembered places stay with this manager.
    std::vector<SColumnLayoutEntry> entries;
    const auto& columns = GetISListColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!m_records[i].shown)
            continue;
        const int index = static_cast<int>(i);
        entries.push_back({columns[i].id, DisplayOrderOf(index), m_header->sectionSize(index)});
    }
    WriteColumnLayout(out, entries);
}

void CISListColumnsMgrLVImpl::LoadLayout(CVQCADataReadI& in)
{
    // The entries are all read before a record changes, so an error thrown here leaves records and
    // header as they were; CopyLayoutFrom relies on this.
    const std::vector<SColumnLayoutEntry> entries = ReadColumnLayout(in);
    auto records = m_records;
    // Only the flag is cleared: a column absent from the layout keeps the place and width
    // ToggleColumn brings it back with.
    for (SRecord& record : records)
        record.shown = false;
    for (const SColumnLayoutEntry& entry : entries) {
        // The lookup can't give -1 here, as ReadColumnLayout drops ids the table lacks.
        SRecord& record = records[static_cast<std::size_t>(FindISListColumn(entry.id))];
        record.shown = true;
        record.order = entry.order;
        record.width = entry.width;
    }
    m_records = records;
    RebuildColumns();
    // RebuildColumns has just set default widths, so the loaded ones must be applied after it.
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].shown)
            m_header->resizeSection(static_cast<int>(i), m_records[i].width);
    }
}

void CISListColumnsMgrLVImpl::CopyLayoutFrom(CISListColumnsMgrLVImpl& other)
{
    try {
        CBlock block;
        other.SaveLayout(block);
        LoadLayout(block);
    } catch (const CVQError&) {
        // A bad block (CVQBadArchiveError is one) leaves the columns as they were.
    }
}

bool CISListColumnsMgrLVImpl::GetColumnID(int index, int& columnId) const
{
    if (index < 0 || index >= static_cast<int>(kISListColumnCount) || m_header->isSectionHidden(index))
        return false;
    columnId = GetISListColumns()[static_cast<std::size_t>(index)].id;
    return true;
}

bool CISListColumnsMgrLVImpl::GetColumnIndex(int columnId, int& index) const
{
    const int tableIndex = FindISListColumn(columnId);
    if (tableIndex < 0 || !m_records[static_cast<std::size_t>(tableIndex)].shown)
        return false;
    index = tableIndex;
    return true;
}

void CISListColumnsMgrLVImpl::FillColumnsMenu(QMenu& menu) const
{
    FillISListColumnsMenu(menu, {[this](int i) { return GetTitle(i); }, [this](int i) { return IsShown(i); }});
}

// Command 10113 toggles table index 12. Ids 10123 to 10150 lie past the table: ToggleColumn
// ignores them, yet they count as handled.
bool CISListColumnsMgrLVImpl::ExecuteMenuCommand(UINT command)
{
    if (command >= kColumnCommandFirst && command <= kColumnCommandLast) {
        ToggleColumn(static_cast<int>(command - kColumnCommandFirst));
        return true;
    }
    if (command >= kPresetCommandFirst && command <= kPresetCommandLast) {
        ApplyColumnPreset(static_cast<int>(command - kPresetCommandFirst));
        if (m_owner)
            m_owner->UpdateAndRedraw();
        return true;
    }
    return false;
}

void CISListColumnsMgrLVImpl::ShowColumnsMenu(const QPoint& screenPoint, QWidget* owner)
{
    QMenu menu(owner);
    FillColumnsMenu(menu);
    // A dismissed menu gives 0, which lies in neither command range, so nothing changes.
    ExecuteMenuCommand(RunISListColumnsMenu(menu, screenPoint));
}

} // namespace QBUI
