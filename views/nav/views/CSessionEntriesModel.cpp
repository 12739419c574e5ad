/*
 * Serves a session's entries as a two-column table that grows in chunks. Fill copies all entries
 * into m_entries and fetches the first chunk; the view then calls fetchMore through Qt's
 * canFetchMore protocol. m_next marks the first entry not yet tried, and m_rows holds the finished
 * texts. As some entries give no row, a row number is not an index into m_entries.
 */
#include "views/nav/views/CSessionEntriesModel.h"

#include "catalog/sessions/OperationResultText.h"
#include "core/errors/VQError.h"
#include "model/helpers/ISNameHelpers.h"

#include <algorithm>

namespace QBUI {

CSessionEntriesModel::CSessionEntriesModel(QStringList titles, QObject* parent)
    : QAbstractTableModel(parent), m_titles(std::move(titles))
{
}

void CSessionEntriesModel::Fill(const std::shared_ptr<VQReadISMedia::CCatModuleI>& sessions, std::uint64_t sessionId)
{
    // Entries, rows and m_next change together inside the reset, so a view never sees a mix of two
    // sessions.
    beginResetModel();
    m_entries.clear();
    m_rows.clear();
    m_next = 0;
    if (sessionId != 0 && sessions && m_items) {
        VQReadISMedia::CSession session;
        if (sessions->GetSessionEntries(sessionId, session)) {
            m_entries.reserve(session.GetCount());
            VQReadISMedia::SSessionEntry entry;
            for (std::size_t index = 0; session.GetEntry(index, entry); ++index)
                m_entries.push_back({entry.itemId, nullptr, entry.result, entry.crc});
        }
    }
    endResetModel();
    // Comes after endResetModel because fetchMore announces its own row insertion, which must not
    // be nested in a reset.
    if (canFetchMore({}))
        fetchMore({});
}

int CSessionEntriesModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a table cell, which has no children in this flat model.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CSessionEntriesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant CSessionEntriesModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || static_cast<std::size_t>(index.row()) >= m_rows.size())
        return {};
    const SRow& row = m_rows[static_cast<std::size_t>(index.row())];
    return index.column() == 0 ? row.name : row.result;
}

QVariant CSessionEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_titles.size())
        return {};
    return m_titles[section];
}

bool CSessionEntriesModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_next < m_entries.size();
}

QString CSessionEntriesModel::ResultText(HRESULT result)
{
    auto text = m_resultTexts.find(result);
    // The cache is kept across sessions, since a text depends only on its result code.
    if (text == m_resultTexts.end()) {
        std::wstring made;
        VQReadISMedia::GetOperationResultText(made, result);
        text = m_resultTexts.emplace(result, QString::fromStdWString(made)).first;
    }
    return text->second;
}

void CSessionEntriesModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent) || !m_items)
        return;
    std::vector<SRow> rows;
    try {
        // The limit counts rows made, not entries tried. With 600 readable entries the calls give
        // 256, 256 and 88 rows; if 10 entries of the first chunk fail to load, that call goes
        // through 266 entries.
        while (m_next < m_entries.size() && rows.size() < static_cast<std::size_t>(kChunkRows)) {
            const VQReadISMedia::SSessionEntry& entry = m_entries[m_next];
            CVQISPtr item;
            if (SUCCEEDED(m_items->GetIS(entry.itemId, item)) && item)
                rows.push_back({QString::fromStdWString(GetISDisplayName(item)), ResultText(entry.result)});
            // Advances for skipped entries too; otherwise an unreadable item would be tried
            // forever.
            ++m_next;
        }
    } catch (const CVQError&) {
        // The rows made so far are shown; no further entry is reached.
        m_next = m_entries.size();
    }
    // Qt needs a last row not below the first, so an empty chunk must not be announced.
    if (rows.empty())
        return;
    const int first = static_cast<int>(m_rows.size());
    // The last row is inclusive: with 256 rows present and 256 new ones, the range is 256 to 511.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

} // namespace QBUI
