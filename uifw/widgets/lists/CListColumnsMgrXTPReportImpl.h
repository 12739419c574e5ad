#pragma once
// The columns of a report list over its header: one model column per column definition,
// its caption, id (kColumnIdRole) and editable flag (kColumnEditableRole) in the header
// data, the columns of the first set shown in the set's order and the rest hidden.
// Positions are the header's visual order.

#include "uifw/lists/CListColumnsMgrI.h"
#include "uifw/lists/ColumnDefs.h"

#include <Qt>

#include <memory>

class QHeaderView;

namespace RKUIMFC {

inline constexpr int kColumnIdRole = Qt::UserRole + 1;
inline constexpr int kColumnEditableRole = Qt::UserRole + 2;

class CListColumnsMgrXTPReportImpl : public CListColumnsMgrI {
public:
    // The header is not owned; its model must take new columns and header data (a
    // QStandardItemModel does).
    CListColumnsMgrXTPReportImpl(std::unique_ptr<ColumnDefs> defs, QHeaderView* header);

    void BuildColumns() override;
    void LoadColumnsLayout(const std::vector<std::uint8_t>& layout) override;
    void SaveColumnsLayout(std::vector<std::uint8_t>& layout) override;
    bool GetColumnIdByIndex(int position, int& id) const override;
    bool GetIndexByColumnId(int id, int& position) const override;
    void ShowColumnsMenu(const SPoint& point, CHostWndI* owner) override;

    // Shows the columns of set `set` in its order; ids without a column are skipped.
    void ApplyColumnSet(int set);

private:
    std::unique_ptr<ColumnDefs> m_defs;
    QHeaderView* m_header;
};

} // namespace RKUIMFC
