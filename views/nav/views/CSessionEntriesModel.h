#pragma once
// The rows of the scan log's entry list: the entries of one session, each the display name of
// its item and the text of its result. The entries are read whole (one query), but their items
// only as rows are reached: a chunk of rows when the list is filled and another each time the
// list asks for more (it does when scrolled to its end), so that a session of many entries
// shows at once. Entries whose item cannot be read (deleted since) get no row.
//
// GUI thread only.

#include "catalog/sessions/CCatModuleI.h"
#include "model/item/CVQCatModuleISI.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace QBUI {

class CSessionEntriesModel : public QAbstractTableModel {
public:
    // The rows made at a time.
    static constexpr int kChunkRows = 256;

    explicit CSessionEntriesModel(QStringList titles, QObject* parent = nullptr);

    void SetItemModule(std::shared_ptr<CVQCatModuleISI> items) { m_items = std::move(items); }
    // The session's entries with the rows of the first chunk; no entries for the id 0, without
    // a module, without the item module or when they cannot be read.
    void Fill(const std::shared_ptr<VQReadISMedia::CCatModuleI>& sessions, std::uint64_t sessionId);
    // The entries not yet reached.
    std::size_t GetPendingCount() const { return m_entries.size() - m_next; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    // The rows of the next chunk of entries (fewer at the end); an entry whose item does not
    // load is passed over, an error thrown while a row is made ends the rows there.
    void fetchMore(const QModelIndex& parent) override;

private:
    struct SRow {
        QString name;
        QString result;
    };

    QString ResultText(HRESULT result);

    QStringList m_titles;
    std::shared_ptr<CVQCatModuleISI> m_items;
    std::vector<VQReadISMedia::SSessionEntry> m_entries;
    std::size_t m_next = 0;
    std::vector<SRow> m_rows;
    // A session holds few kinds of result: each text is made once.
    std::map<HRESULT, QString> m_resultTexts;
};

} // namespace QBUI
