#pragma once
// The columns of the list display's details mode over its header: the header's model has
// one column per table row (column i shows table index i), and the manager decides which are
// shown, from the left in which order and how wide. A column hidden and shown again comes
// back at its former place and width; a column shown for the first time goes to its table
// index, never before the name.

#include "views/list/columns/CISListColumnsMgrI.h"
#include "views/list/columns/ISListColumnTable.h"

#include <QString>

#include <array>

class QHeaderView;
class QMenu;

namespace QBUI {

class CISListColumnsMgrLVImpl : public CISListColumnsMgrI {
public:
    // Neither is owned; both must outlive the manager. The header's model must have
    // kISListColumnCount columns.
    CISListColumnsMgrLVImpl(QHeaderView* header, CISListColumnsOwnerI* owner, const SISListColumnSet& set);

    void BuildColumns() override;
    void LoadLayout(CVQCADataReadI& in) override;
    void SaveLayout(CVQCADataWriteI& out) override;
    bool GetColumnID(int index, int& columnId) const override;
    bool GetColumnIndex(int columnId, int& index) const override;
    void ShowColumnsMenu(const QPoint& screenPoint, QWidget* owner) override;

    void ApplyColumnPreset(int preset);
    void ToggleColumn(int tableIndex);
    // Takes the other manager's layout; an error leaves the columns as they were.
    void CopyLayoutFrom(CISListColumnsMgrLVImpl& other);
    // The chooser's command: a column toggles, a preset applies; false for another id.
    bool ExecuteMenuCommand(UINT command);
    void FillColumnsMenu(QMenu& menu) const;

    // The caption of a table index.
    QString GetTitle(int tableIndex) const { return m_records[static_cast<std::size_t>(tableIndex)].title; }
    bool IsShown(int tableIndex) const { return m_records[static_cast<std::size_t>(tableIndex)].shown; }

private:
    struct SRecord {
        QString title;
        bool shown = false;
        int order = -1;
        int width = 0;
    };

    // Shows the shown records in their order at their table's default width.
    void RebuildColumns();
    // The place from the left among the shown columns.
    int DisplayOrderOf(int tableIndex) const;
    // Puts the shown columns from the left in the given sequence of table indexes.
    void PlaceShown(const std::vector<int>& sequence);
    std::vector<int> ShownInDisplayOrder() const;

    QHeaderView* m_header;
    CISListColumnsOwnerI* m_owner;
    SISListColumnSet m_set;
    std::array<SRecord, kISListColumnCount> m_records;
};

} // namespace QBUI
