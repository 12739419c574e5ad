/*
 * Adds one model column per definition to the header's model, then shows a set of them by hiding
 * and moving header sections. The model's own column order stays as built and only the visual
 * order changes; the id in the header data links the two. BuildColumns has to run first, as the
 * lookups find a column by the id it stores.
 */
#include "uifw/widgets/lists/CListColumnsMgrXTPReportImpl.h"

#include <QAbstractItemModel>
#include <QHeaderView>

#include <algorithm>
#include <stdexcept>

namespace RKUIMFC {

CListColumnsMgrXTPReportImpl::CListColumnsMgrXTPReportImpl(std::unique_ptr<ColumnDefs> defs, QHeaderView* header)
    : m_defs(std::move(defs)), m_header(header)
{
}

void CListColumnsMgrXTPReportImpl::BuildColumns()
{
    QAbstractItemModel* model = m_header->model();
    if (model == nullptr)
        throw std::logic_error("report columns: the header has no model");
    for (const SColumnDef& def : m_defs->Columns()) {
        // The new column goes after the existing ones, so the old count is its logical index.
        // Calling BuildColumns again would append the columns a second time.
        const int index = model->columnCount();
        if (!model->insertColumns(index, 1))
            throw std::logic_error("report columns: the model refuses a new column");
        model->setHeaderData(index, Qt::Horizontal, QString::fromStdWString(def.caption), Qt::DisplayRole);
        model->setHeaderData(index, Qt::Horizontal, def.columnId, kColumnIdRole);
        model->setHeaderData(index, Qt::Horizontal, (def.flags & kColumnFlagEditable) != 0, kColumnEditableRole);
        // QHeaderView remembers the size of a hidden section, so the width set here is the one the
        // column gets when a set shows it.
        m_header->resizeSection(index, def.width);
        m_header->setSectionHidden(index, true);
    }
    m_header->setSectionsClickable(true);
    m_header->setSectionsMovable(true);
    if (!m_defs->Sets().empty())
        ApplyColumnSet(0);
}

void CListColumnsMgrXTPReportImpl::ApplyColumnSet(int set)
{
    // at() throws std::out_of_range for a set that does not exist; a negative number turns into a
    // huge index and throws too.
    const std::vector<int>& ids = m_defs->Sets().at(static_cast<size_t>(set)).ids;
    const int count = m_header->count();
    for (int position = 0; position < count; ++position) {
        int id = 0;
        GetColumnIdByIndex(position, id);
        const bool shown = std::find(ids.begin(), ids.end(), id) != ids.end();
        m_header->setSectionHidden(m_header->logicalIndex(position), !shown);
    }
    // Each move shifts other sections, so the position is looked up afresh for every id. From the
    // visual order 10, 20, 30 and the set 30, 10, the first move gives 30, 10, 20; then 10 is
    // found at 1, already its target.
    int target = 0;
    for (int id : ids) {
        int position = 0;
        // An id without a column is skipped: the next id takes its place.
        if (!GetIndexByColumnId(id, position))
            continue;
        m_header->moveSection(position, target);
        ++target;
    }
}

void CListColumnsMgrXTPReportImpl::LoadColumnsLayout(const std::vector<std::uint8_t>&)
{
}

void CListColumnsMgrXTPReportImpl::SaveColumnsLayout(std::vector<std::uint8_t>&)
{
}

bool CListColumnsMgrXTPReportImpl::GetColumnIdByIndex(int position, int& id) const
{
    if (position < 0 || position >= m_header->count() || m_header->model() == nullptr)
        return false;
    // Header data is stored by logical index, so the visual position is translated first. The
    // caller's id stays untouched when the column has no readable id.
    const QVariant value = m_header->model()->headerData(m_header->logicalIndex(position), Qt::Horizontal, kColumnIdRole);
    bool ok = false;
    const int read = value.toInt(&ok);
    if (!ok)
        return false;
    id = read;
    return true;
}

bool CListColumnsMgrXTPReportImpl::GetIndexByColumnId(int id, int& position) const
{
    const int count = m_header->count();
    for (int p = 0; p < count; ++p) {
        int found = 0;
        if (GetColumnIdByIndex(p, found) && found == id) {
            position = p;
            return true;
        }
    }
    return false;
}

void CListColumnsMgrXTPReportImpl::ShowColumnsMenu(const SPoint&, CHostWndI*)
{
}

} // namespace RKUIMFC
