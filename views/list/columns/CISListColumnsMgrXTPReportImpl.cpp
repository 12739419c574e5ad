/*
 * Builds the report's columns inside the header's model and shows, hides and orders them there. No
 * record is kept beside the header: whether a column is shown, its place and its width are read
 * from or left to the header, and its id and caption live in the model's header data. Table
 * indexes from the chooser are therefore turned into ids and then looked up in the model.
 * BuildColumns has to come first, since until the columns exist those lookups find nothing and
 * toggles have no effect.
 */
#include "views/list/columns/CISListColumnsMgrXTPReportImpl.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "uifw/widgets/lists/CListColumnsMgrXTPReportImpl.h"
#include "views/list/columns/CISListColumnsMenu.h"
#include "views/list/columns/ISListColumnTable.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMenu>

#include <algorithm>

namespace QBUI {

CISListColumnsMgrXTPReportImpl::CISListColumnsMgrXTPReportImpl(QHeaderView* header, const SISListColumnSet& set)
    : m_header(header), m_set(set)
{
    VQVerifyNotNull(m_header);
}

// Appends the whole table after the columns the model already has, so it is meant to run once per
// model; a second call would add every column again.
void CISListColumnsMgrXTPReportImpl::BuildColumns()
{
    QAbstractItemModel* model = m_header->model();
    VQVerifyNotNull(model);
    for (const SISListColumnDef& def : GetISListColumns()) {
        const int column = model->columnCount();
        VQVerify(model->insertColumns(column, 1));
        std::wstring title;
        LoadResString(def.titleId, title);
        model->setHeaderData(column, Qt::Horizontal, QString::fromStdWString(title), Qt::DisplayRole);
        model->setHeaderData(column, Qt::Horizontal, def.id, RKUIMFC::kColumnIdRole);
        model->setHeaderData(column, Qt::Horizontal, def.id == 1, RKUIMFC::kColumnEditableRole);
        // Qt keeps the size of a hidden section, so the default width set here is what the column
        // has when it is first shown.
        m_header->resizeSection(column, def.defaultWidth);
        m_header->setSectionHidden(column, true);
    }
    m_header->setSectionsClickable(true);
    m_header->setSectionsMovable(true);
    ApplyColumnPreset(m_set.defaultPreset);
}

bool CISListColumnsMgrXTPReportImpl::GetColumnID(int index, int& columnId) const
{
    if (index < 0 || index >= m_header->count() || !m_header->model())
        return false;
    bool ok = false;
    // The ok flag tells a column without an id from one whose id is 0.
    const int id = m_header->model()->headerData(index, Qt::Horizontal, RKUIMFC::kColumnIdRole).toInt(&ok);
    if (!ok)
        return false;
    columnId = id;
    return true;
}

// Scans hidden columns too, unlike the list display's manager, because ToggleColumn and
// ApplyColumnPreset must find a column before they can show it.
bool CISListColumnsMgrXTPReportImpl::GetColumnIndex(int columnId, int& index) const
{
    for (int column = 0; column < m_header->count(); ++column) {
        int id = 0;
        if (GetColumnID(column, id) && id == columnId) {
            index = column;
            return true;
        }
    }
    return false;
}

// Goes through the id because a model column need not equal the table index: had the model held
// two columns before BuildColumns, table index 3 would be column 5.
int CISListColumnsMgrXTPReportImpl::ColumnOfTableIndex(int tableIndex) const
{
    if (tableIndex < 0 || tableIndex >= static_cast<int>(kISListColumnCount))
        return -1;
    int column = -1;
    return GetColumnIndex(GetISListColumns()[static_cast<std::size_t>(tableIndex)].id, column) ? column : -1;
}

bool CISListColumnsMgrXTPReportImpl::IsShown(int tableIndex) const
{
    const int column = ColumnOfTableIndex(tableIndex);
    return column >= 0 && !m_header->isSectionHidden(column);
}

void CISListColumnsMgrXTPReportImpl::ApplyColumnPreset(int preset)
{
    const auto& presets = GetISListColumnPresets();
    if (preset < 0 || preset >= static_cast<int>(presets.size()))
        preset = 0;
    const std::vector<int>& ids = presets[static_cast<std::size_t>(preset)].columnIds;
    // Visibility is settled for the whole header first; a column without a readable id is hidden
    // as well. Widths are left alone.
    for (int column = 0; column < m_header->count(); ++column) {
        int id = 0;
        const bool shown = GetColumnID(column, id) && std::find(ids.begin(), ids.end(), id) != ids.end();
        m_header->setSectionHidden(column, !shown);
    }
    // For {1, 5, 7, 6} in a model that began empty, columns 0, 3, 21 and 2 go to places 0 to 3.
    // The place advances only for ids found, so a missing one leaves no gap.
    int place = 0;
    for (int id : ids) {
        int column = -1;
        if (!GetColumnIndex(id, column))
            continue;
        m_header->moveSection(m_header->visualIndex(column), place++);
    }
}

// A hidden section keeps its visual place and size in the header, so showing it again needs no
// stored values.
void CISListColumnsMgrXTPReportImpl::ToggleColumn(int tableIndex)
{
    const int column = ColumnOfTableIndex(tableIndex);
    if (column >= 0)
        m_header->setSectionHidden(column, !m_header->isSectionHidden(column));
}

void CISListColumnsMgrXTPReportImpl::FillColumnsMenu(QMenu& menu) const
{
    FillISListColumnsMenu(menu, {[this](int tableIndex) {
                                     const int column = ColumnOfTableIndex(tableIndex);
                                     // An absent column gets an empty caption; headerData must not
                                     // be asked for column -1.
                                     return column < 0 ? QString()
                                                       : m_header->model()->headerData(column, Qt::Horizontal).toString();
                                 },
                                 [this](int tableIndex) { return IsShown(tableIndex); }});
}

bool CISListColumnsMgrXTPReportImpl::ExecuteMenuCommand(UINT command)
{
    if (command >= kColumnCommandFirst && command <= kColumnCommandLast) {
        ToggleColumn(static_cast<int>(command - kColumnCommandFirst));
        return true;
    }
    if (command >= kPresetCommandFirst && command <= kPresetCommandLast) {
        // A preset id past the last preset, such as 10165, still applies the first one and counts
        // as handled.
        ApplyColumnPreset(static_cast<int>(command - kPresetCommandFirst));
        return true;
    }
    return false;
}

void CISListColumnsMgrXTPReportImpl::ShowColumnsMenu(const QPoint& screenPoint, QWidget* owner)
{
    QMenu menu(owner);
    FillColumnsMenu(menu);
    ExecuteMenuCommand(RunISListColumnsMenu(menu, screenPoint));
}

} // namespace QBUI
