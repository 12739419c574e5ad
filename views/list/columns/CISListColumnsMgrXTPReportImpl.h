#pragma once
// The columns of the report display over the report control's header: one report column per
// row of the fixed column table, inserted into the header's model with its caption, its column
// id (RKUIMFC::kColumnIdRole) and whether it can be edited (the name only); a preset shows its
// columns in its order and hides the rest. A display column index is a column of the control's
// model. The report control keeps its own column layout: nothing is saved or loaded here.

#include "views/list/columns/CISListColumnsMgrI.h"

class QHeaderView;
class QMenu;

namespace QBUI {

class CISListColumnsMgrXTPReportImpl : public CISListColumnsMgrI {
public:
    // The header is not owned and must outlive the manager; its model must take new columns
    // and header data (the report control's does).
    CISListColumnsMgrXTPReportImpl(QHeaderView* header, const SISListColumnSet& set);

    // Adds the table's columns, then shows the default preset.
    void BuildColumns() override;
    void LoadLayout(CVQCADataReadI&) override {}
    void SaveLayout(CVQCADataWriteI&) override {}
    // The id the report column holds; false out of range.
    bool GetColumnID(int index, int& columnId) const override;
    // The first report column holding the id, shown or not; false when none.
    bool GetColumnIndex(int columnId, int& index) const override;
    void ShowColumnsMenu(const QPoint& screenPoint, QWidget* owner) override;

    void ApplyColumnPreset(int preset);
    // Shows or hides the report column of the table index.
    void ToggleColumn(int tableIndex);
    // The chooser's command: a column toggles, a preset applies; false for another id.
    bool ExecuteMenuCommand(UINT command);
    void FillColumnsMenu(QMenu& menu) const;
    bool IsShown(int tableIndex) const;

private:
    // The report column of the table index; -1 when none.
    int ColumnOfTableIndex(int tableIndex) const;

    QHeaderView* m_header;
    SISListColumnSet m_set;
};

} // namespace QBUI
