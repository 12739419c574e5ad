/*
 * Feeds the report control from the row source and turns the control's notifications into calls on
 * the owning view. InitialiseDisplay must run before rows are shown, since cell texts, icons and
 * sorting go through the column ids and display fields it collects. AttachDataAccess then supplies
 * the row source and Reload fills the control, either with virtual rows numbered like the source's
 * rows or, when grouped, with records built from it. Cells and preview lines go from a record
 * number to a source row or item key, so both modes share the same drawing code. Notifications
 * arrive in OnWndMsg and are handled in OnNotify.
 */
#include "views/list/displays/CVQISListCtrlWrapperReport.h"

#include "app/shell/themes/CAppThemeInfoBase.h"
#include "core/errors/VQError.h"
#include "model/collections/ISDriverLookups.h"
#include "model/displayfields/CVQCoreTables.h"
#include "model/displayfields/CVQISPropDispInfoStorage.h"
#include "model/item/CVQISPDI.h"
#include "uifw/menus/CCommandBarsI.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/routing/VQWidgetRouting.h"
#include "views/list/displays/CISRowTooltipWnd.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QToolBar>
#include <QTreeView>

namespace QBUI {

namespace {

constexpr int kReportControlId = 3;
constexpr UINT kCmdPreviewRows = 237;
constexpr UINT kCmdGroupByBox = 918;

// Pairs (A, 1) and (B, 2) become "A: 1, B: 2"; an empty array gives an empty string, so the
// preview line stays blank.
QString JoinPairs(const SISPropStringArray& pairs)
{
    QStringList parts;
    for (const SISPropString& pair : pairs)
        parts << QString::fromStdWString(pair.name) + QStringLiteral(": ") + QString::fromStdWString(pair.value);
    return parts.join(QStringLiteral(", "));
}

// The order of the tests matters: a null item is settled before the other tests see it, and an
// item with the driver ranks 0 even if it is also a container at storage level.
int RankOf(const CVQISPtr& item)
{
    if (!item)
        return 3;
    if (ItemHasDriver(item, L"DrvVD"))
        return 0;
    return IsContainerAtLevel(item, kISPDLevelStorage) ? 1 : 2;
}

} // namespace

CVQISListCtrlWrapperReport::CVQISListCtrlWrapperReport(CRKAppViewUICallbackI* ui, CISListViewCallbackI* view,
                                                       std::shared_ptr<CISTooltipTextGenerator> tips,
                                                       std::shared_ptr<CExtractISPropStrings> strings,
                                                       CAppThemeInfoBase* theme, QWidget* parent)
    : CVQISListCtrlWrapperRowsBase(ui, view, std::move(tips), parent), m_strings(std::move(strings))
{
    m_report = new CVQISReportXTPCtrl([this](QMouseEvent* event) { OnControlMousePress(event); }, this);
    m_report->SetControlId(kReportControlId);
    m_report->SetOwner(this);
    m_report->SetRecords(this);
    m_report->SetPreviewMode(true);
    // Editing is switched on for the whole control; each single request is still decided in
    // OnNotify, which refuses columns other than the name.
    m_report->SetAllowEdit(true);
    m_report->SetGridColor(QColor(227, 239, 255));
    // The last column takes the width left over, so that the header and the rows' lines
    // reach across the display.
    m_report->Header()->setStretchLastSection(true);
    if (theme)
        theme->ApplyToHeader(*m_report->Header());
    // Messages routed to this widget reach OnWndMsg, which picks the control's notifications out
    // by the control id set above.
    RouteWidgetMessages(this, *this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_report);
    setFocusProxy(m_report);
    m_columns = std::make_unique<CISListColumnsMgrXTPReportImpl>(m_report->Header(), m_view->GetColumnSet());
}

CVQISListCtrlWrapperReport::~CVQISListCtrlWrapperReport()
{
    // The control goes first: nothing it tells reaches a display half destroyed.
    m_report->SetRecords(nullptr);
    // Deleting a Qt child takes it out of its parent's list, so the base destructor does not
    // delete it a second time.
    delete m_report;
}

// The field pointers are kept in m_fields and used at every comparison, so the fields passed in
// must stay alive as long as the display sorts.
void CVQISListCtrlWrapperReport::InitialiseDisplay(const CVQISPropDispInfoStorage* fields)
{
    if (!fields) {
        const auto& storage = GetCoreTables().GetDispInfoStorage();
        VQVerifyNotNull(storage);
        fields = storage.get();
    }
    // The columns must exist before the loop over the model's columns below, which records the id
    // of each.
    m_columns->BuildColumns();
    const auto& columns = GetISListColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const SVQISPropDispInfo* field = nullptr;
        // A missing field stops the set-up here, so CompareRecords later meets no table column
        // without its field.
        VQVerify(fields->Find(columns[i].id, field) && field);
        m_fields[i] = field;
    }
    m_columnIds.clear();
    for (int column = 0; column < m_report->Model()->columnCount(); ++column) {
        int id = 0;
        // Id 0 marks a model column that the columns manager does not know; cells of such a column
        // are drawn empty.
        m_columnIds.push_back(m_columns->GetColumnID(column, id) ? id : 0);
    }
}

int CVQISListCtrlWrapperReport::ColumnIdOf(int column) const
{
    if (column >= 0 && column < static_cast<int>(m_columnIds.size()))
        return m_columnIds[static_cast<std::size_t>(column)];
    // Reached for a column outside the kept list, for instance before InitialiseDisplay has filled
    // it.
    int id = 0;
    return m_columns->GetColumnID(column, id) ? id : 0;
}

// Icons and preview texts belong to the former rows and are dropped. The control's row count and
// the grouped records are left as they are until Reload runs.
HRESULT CVQISListCtrlWrapperReport::AttachDataAccess(const CISListDataAccessPtr& rows)
{
    m_rows = rows;
    m_attached = rows != nullptr;
    m_icons.Clear();
    m_previews.clear();
    m_report->RedrawAll();
    return S_OK;
}

void CVQISListCtrlWrapperReport::DetachDataAccess()
{
    m_rows.reset();
    // With this off RowOfRecord gives -1, so rows the control still holds are drawn with empty
    // cells and m_rows is not touched.
    m_attached = false;
    m_tip->hide();
    m_icons.Clear();
    m_previews.clear();
    m_report->RedrawAll();
}

QWidget* CVQISListCtrlWrapperReport::GetControl() { return m_report; }

// Rows and records -----------------------------------------------------------------------

int CVQISListCtrlWrapperReport::RowOfRecord(int record) const
{
    // Without the box a record number is the source row itself. With it the row is looked up by
    // key, so a record finds its item even after the source has been sorted differently.
    if (!m_attached || record < 0)
        return -1;
    if (!m_grouped)
        return record < static_cast<int>(m_rows->GetRowCount()) ? record : -1;
    return record < static_cast<int>(m_records.size()) ? m_rows->FindRow(m_records[static_cast<std::size_t>(record)].key) : -1;
}

bool CVQISListCtrlWrapperReport::KeyOfRecord(int record, SISKey& key) const
{
    if (record < 0)
        return false;
    // A grouped record carries its own key, so this works without an attached row source; a
    // virtual row has to ask the source.
    if (m_grouped) {
        if (record >= static_cast<int>(m_records.size()))
            return false;
        key = m_records[static_cast<std::size_t>(record)].key;
        return true;
    }
    return m_attached && m_rows->GetItemKey(static_cast<unsigned>(record), key);
}

int CVQISListCtrlWrapperReport::FindControlRow(const SISKey& key) const
{
    if (!m_grouped)
        return m_attached ? m_report->FindRowOfRecord(m_rows->FindRow(key)) : -1;
    // Records are made in the row source's order: while it keeps that order the key's row is
    // its record; after a sort the records are looked up by key.
    const int row = m_attached ? m_rows->FindRow(key) : -1;
    if (row >= 0 && row < static_cast<int>(m_records.size()) && m_records[static_cast<std::size_t>(row)].key == key)
        return m_report->FindRowOfRecord(row);
    // Built once per set of records and cleared with them, because it stores indexes into
    // m_records. It spares a linear search for each key after a sort.
    if (m_recordOfKey.empty()) {
        m_recordOfKey.reserve(m_records.size());
        for (std::size_t i = 0; i < m_records.size(); ++i)
            m_recordOfKey.emplace(m_records[i].key, static_cast<int>(i));
    }
    auto it = m_recordOfKey.find(key);
    return it == m_recordOfKey.end() ? -1 : m_report->FindRowOfRecord(it->second);
}

QString CVQISListCtrlWrapperReport::GetCellText(int record, int column)
{
    try {
        const int columnId = ColumnIdOf(column);
        // A column without an id skips the row look-up, which in grouped mode is a search by key.
        const int row = columnId == 0 ? -1 : RowOfRecord(record);
        if (row < 0)
            return {};
        return QString::fromStdWString(m_rows->GetCellText(static_cast<unsigned>(row), columnId));
    } catch (const CVQError&) {
        // The control asks while drawing, so an error of the row source ends here as an empty cell
        // instead of passing through the paint code.
        return {};
    }
}

QPixmap CVQISListCtrlWrapperReport::GetCellIcon(int record, int column)
{
    try {
        // Only the column with id 1, the name, has an icon.
        const int row = ColumnIdOf(column) == 1 ? RowOfRecord(record) : -1;
        if (row < 0)
            return {};
        return m_icons.GetPixmap(m_rows->GetImageList(1), m_rows->GetImageIndex(static_cast<unsigned>(row), 1));
    } catch (const CVQError&) {
        return {};
    }
}

QString CVQISListCtrlWrapperReport::GetPreviewLine(int record, int line)
{
    SISKey key;
    if (!m_strings || !KeyOfRecord(record, key))
        return {};
    auto it = m_previews.find(key);
    if (it == m_previews.end()) {
        std::pair<QString, QString> lines;
        try {
            const int row = RowOfRecord(record);
            const CVQISPtr item = row < 0 ? nullptr : m_rows->GetItem(static_cast<unsigned>(row));
            if (item) {
                SISPropStringArray first;
                for (const wchar_t* attr : {L"SDADesc", L"SDACtg"}) {
                    SISPropString pair;
                    if (m_strings->GetISPropString(item, attr, pair))
                        first.push_back(pair);
                }
                SISPropStringArray second;
                m_strings->AppendISKindPropStrings(item, second);
                lines = {JoinPairs(first), JoinPairs(second)};
            }
        } catch (const CVQError&) {
            // An item that cannot be read has no preview lines: its row already says so.
        }
        // Empty results are kept too, so an item that failed to load is not tried again at each
        // redraw. Attaching, detaching or reloading empties the cache and allows a new try.
        it = m_previews.emplace(key, std::move(lines)).first;
    }
    return line == 0 ? it->second.first : it->second.second;
}

// Compares the item with itself to learn whether the comparer throws on it. The answer is kept per
// column, so a sort tests each item once for a column however many pairs it is in.
bool CVQISListCtrlWrapperReport::FailsToCompare(SRecord& record, int tableIndex, const CVQISFieldComparePtr& comparer)
{
    // Table index 3 uses bit 8 in both masks. The index must stay below 32, the width of the
    // masks.
    const std::uint32_t bit = 1u << tableIndex;
    if (!(record.checked & bit)) {
        // Set before the try, so that a comparer that throws also counts as checked.
        record.checked |= bit;
        try {
            comparer->Compare(record.item, record.item);
        } catch (...) {
            record.failed |= bit;
        }
    }
    return (record.failed & bit) != 0;
}

int CVQISListCtrlWrapperReport::CompareRecords(int first, int second, int column)
{
    // Numbers without a record are ordered by the numbers themselves, so 5 against 2 gives 3.
    if (first < 0 || second < 0 || first >= static_cast<int>(m_records.size()) || second >= static_cast<int>(m_records.size()))
        return first - second;
    SRecord& a = m_records[static_cast<std::size_t>(first)];
    SRecord& b = m_records[static_cast<std::size_t>(second)];
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    // A column without an id sorts as the name column.
    const int columnId = ColumnIdOf(column) != 0 ? ColumnIdOf(column) : 1;
    const int tableIndex = FindISListColumn(columnId);
    const SVQISPropDispInfo* field = tableIndex < 0 ? nullptr : m_fields[static_cast<std::size_t>(tableIndex)];
    // The ranks are equal at this point, so testing one record for rank 3 is enough to keep null
    // items on both sides away from the comparer.
    if (a.rank != 3 && field && field->comparer) {
        // An item its comparer fails on goes after the others, whatever the pair.
        const bool aFails = FailsToCompare(a, tableIndex, field->comparer);
        const bool bFails = FailsToCompare(b, tableIndex, field->comparer);
        // Falling back to keys only for pairs that fail could make a cycle. Say items 1 and 3 have
        // the values 9 and 5 and item 2 fails: by key 1 is before 2 and 2 before 3, yet by value 3
        // is before 1. Putting item 2 after both gives the order 3, 1, 2.
        if (aFails != bFails)
            return aFails ? 1 : -1;
        if (!aFails) {
            try {
                const int result = field->comparer->Compare(a.item, b.item);
                if (result != 0)
                    return result < 0 ? -1 : 1;
            } catch (...) {
                // Equal for the comparer: the keys decide.
            }
        }
    }
    // Reached when the comparer finds no difference, is missing or fails on both items. The key
    // makes the order the same at every sort.
    if (a.key.id != b.key.id)
        return a.key.id < b.key.id ? -1 : 1;
    if (a.key.extra != b.key.extra)
        return a.key.extra < b.key.extra ? -1 : 1;
    return 0;
}

// Loads every item of the source at once, unlike the virtual mode, because ranks and comparers
// need the items themselves.
void CVQISListCtrlWrapperReport::BuildRecords()
{
    m_records.clear();
    m_recordOfKey.clear();
    const unsigned count = m_attached ? m_rows->GetRowCount() : 0;
    m_records.reserve(count);
    for (unsigned row = 0; row < count; ++row) {
        SRecord record;
        VQVerify(m_rows->GetItemKey(row, record.key));
        // The item may be null; the record then gets rank 3 and sorts last, but keeps its key and
        // its row.
        record.item = m_rows->GetItem(row);
        record.rank = RankOf(record.item);
        m_records.push_back(std::move(record));
    }
    // Told last, since the control may compare or draw records as soon as it knows their number.
    m_report->SetRecordRows(static_cast<int>(m_records.size()));
}

void CVQISListCtrlWrapperReport::Reload()
{
    // A name being typed stays open on its item's row.
    SNameTyped typed;
    // Taken before the rows go, because the editor sits on a row that is about to be removed.
    const bool typing = TakeNameTyped(typed);
    // While this is set, OnNotify ignores the end of an edit, so an editor closed by the
    // rebuilding does not rename its item.
    m_reloading = true;
    try {
        m_tip->hide();
        // The control is emptied before the records are cleared, so it does not ask for records
        // that are gone.
        m_report->SetVirtualRows(0);
        m_icons.Clear();
        m_previews.clear();
        m_records.clear();
        m_recordOfKey.clear();
        UpdateSortIndicator();
        if (m_grouped)
            BuildRecords();
        else
            m_report->SetVirtualRows(static_cast<int>(m_view->GetRowCount()));
        m_view->OnSelectionChanged();
    } catch (...) {
        // Both ways out clear the flag before the editor is reopened; left set, it would make
        // later renames be ignored.
        m_reloading = false;
        if (typing)
            ResumeNameTyped(typed);
        throw;
    }
    m_reloading = false;
    if (typing)
        ResumeNameTyped(typed);
}

void CVQISListCtrlWrapperReport::UpdateSortIndicator()
{
    int columnId = -1;
    bool ascending = true;
    int column = -1;
    if (m_attached && m_rows->GetSort(columnId, ascending) && m_columns->GetColumnIndex(columnId, column))
        m_report->SetSortColumn(column, ascending);
    else
        m_report->SetSortColumn(-1, true);
}

// Selection --------------------------------------------------------------------------------

bool CVQISListCtrlWrapperReport::GetFocusedItem(SISKey& key)
{
    return KeyOfRecord(m_report->GetRecordOfRow(m_report->GetFocusedRow()), key);
}

// Takes a snapshot of the selected rows without group rows. Positions count from 1 and 0 means the
// end: with group row 2 and items 3 and 5 selected, the snapshot is 3, 5 and the positions run 1,
// 2, 0.
int CVQISListCtrlWrapperReport::GetFirstSelectedPosition()
{
    m_selection.clear();
    for (int row : m_report->GetSelectedRows()) {
        if (!m_report->IsGroupRow(row))
            m_selection.push_back(row);
    }
    return m_selection.empty() ? 0 : 1;
}

bool CVQISListCtrlWrapperReport::GetNextSelectedItem(int& position, SISKey& key)
{
    if (position <= 0 || position > static_cast<int>(m_selection.size()))
        return false;
    try {
        if (!KeyOfRecord(m_report->GetRecordOfRow(m_selection[static_cast<std::size_t>(position - 1)]), key))
            return false;
    } catch (const CVQError&) {
        return false;
    }
    // Moves on only after a key was found; on failure the position stays as it was.
    position = position < static_cast<int>(m_selection.size()) ? position + 1 : 0;
    return true;
}

unsigned CVQISListCtrlWrapperReport::GetSelectedCount()
{
    return static_cast<unsigned>(m_report->GetSelectedRows().size());
}

bool CVQISListCtrlWrapperReport::GetFirstSelectedRow(int& row)
{
    const std::vector<int> selected = m_report->GetSelectedRows();
    if (selected.empty())
        return false;
    int lastGroup = -1;
    for (int candidate : selected) {
        if (!m_report->IsGroupRow(candidate)) {
            // The result is an item place, not a control row; GetItemKeyAt turns such a place back
            // into a control row.
            row = m_report->GetItemPlaceOfRow(candidate);
            return true;
        }
        lastGroup = candidate;
    }
    // Only group rows: the first item below the last of them.
    const int place = m_report->GetItemPlaceOfRow(lastGroup + 1);
    if (place < 0)
        return false;
    row = place;
    return true;
}

bool CVQISListCtrlWrapperReport::GetItemKeyAt(int row, SISKey& key)
{
    if (!m_attached)
        return false;
    return KeyOfRecord(m_report->GetRecordOfRow(m_report->GetRowOfItemPlace(row)), key);
}

void CVQISListCtrlWrapperReport::ClearSelection() { m_report->ClearSelection(); }

void CVQISListCtrlWrapperReport::SelectAll()
{
    // An empty control has no last row, and the range below would run from 0 to -1.
    if (m_report->GetRowCount() == 0)
        return;
    m_report->SelectRows(0, m_report->GetRowCount() - 1);
    m_view->OnSelectionChanged();
}

// A key without a row in the control is ignored. With focus false the focused row is left alone
// rather than cleared.
void CVQISListCtrlWrapperReport::SetItemSelFocus(const SISKey& key, bool focus, bool select)
{
    RunHandlerGuarded(L"CVQISListCtrlWrapperReport::SetItemSelFocus", [&] {
        const int row = FindControlRow(key);
        if (row < 0)
            return;
        m_report->SetRowSelected(row, select);
        if (focus)
            m_report->SetFocusedRow(row);
    });
}

bool CVQISListCtrlWrapperReport::EditLabel(const SISKey& key)
{
    try {
        const int row = FindControlRow(key);
        int column = -1;
        // The name column is found by its id, 1, since its place in the control is up to the
        // columns manager.
        if (row < 0 || !m_columns->GetColumnIndex(1, column))
            return false;
        return m_report->EditCell(row, column);
    } catch (const CVQError&) {
        return false;
    }
}

QAbstractItemView* CVQISListCtrlWrapperReport::NameControl() const { return m_report->Tree(); }

// Commands ---------------------------------------------------------------------------------

void CVQISListCtrlWrapperReport::AddViewBarControls(QToolBar& bar)
{
    if (!m_commandBars)
        return;
    for (UINT id : {kCmdPreviewRows, kCmdGroupByBox}) {
        std::wstring caption;
        // A command the command bars have no caption for gets no button.
        if (!m_commandBars->FindControlCaption(id, caption))
            continue;
        // The ampersand marks a menu's access key and would show as a plain character on the
        // button.
        QAction* action = bar.addAction(QString::fromStdWString(caption).remove(QLatin1Char('&')));
        action->setData(id);
        action->setCheckable(true);
    }
}

void CVQISListCtrlWrapperReport::ExecuteCommand(UINT command)
{
    if (command == kCmdPreviewRows) {
        m_report->SetPreviewMode(!m_report->IsPreviewMode());
        m_report->RedrawAll();
    } else if (command == kCmdGroupByBox) {
        // Records are built before the box shows, and the box goes before virtual rows return.
        const bool shown = m_report->IsGroupByBoxVisible();
        if (shown)
            m_report->ShowGroupByBox(false);
        // Reload chooses between records and virtual rows by this flag, so it must change first.
        // Switching on runs flag, records, box; switching off runs box, flag, virtual rows.
        m_grouped = !shown;
        Reload();
        if (!shown)
            m_report->ShowGroupByBox(true);
    }
}

// For other commands both flags keep the values the caller passed in.
void CVQISListCtrlWrapperReport::UpdateCommandUI(UINT command, bool& enabled, bool& checked)
{
    if (command == kCmdPreviewRows) {
        enabled = true;
        checked = m_report->IsPreviewMode();
    } else if (command == kCmdGroupByBox) {
        enabled = true;
        checked = m_report->IsGroupByBoxVisible();
    }
}

// What the control tells -----------------------------------------------------------------------

BOOL CVQISListCtrlWrapperReport::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT*)
{
    if (message != WM_NOTIFY || wparam != static_cast<WPARAM>(kReportControlId) || lparam == 0)
        return FALSE;
    try {
        OnNotify(*reinterpret_cast<QBUI::SReportNotify*>(lparam));
    } catch (const CVQError&) {
        // The step ends; the control goes on.
    }
    // The notification counts as handled even when its step ended in an error.
    return TRUE;
}

void CVQISListCtrlWrapperReport::OnNotify(QBUI::SReportNotify& notify)
{
    SISKey key;
    switch (notify.code) {
    case QBUI::kReportNmSelChanged:
        m_view->OnSelectionChanged();
        break;
    case QBUI::kReportNmRClick:
        if (KeyOfRecord(notify.record, key))
            m_view->ShowRowContextMenu(key, notify.screenPoint);
        break;
    case QBUI::kReportNmHeaderRClick:
        ShowColumnsMenu(notify.screenPoint);
        break;
    case QBUI::kReportNmRequestEdit: {
        int columnId = 1;
        if (!GetColumnID(notify.column, columnId))
            columnId = 1;
        // The tests run from left to right: KeyOfRecord fills the key that CanRename then reads,
        // so their order must stay.
        notify.cancel = columnId != 1 || !KeyOfRecord(notify.record, key) || !m_view->CanRename(key);
        if (!notify.cancel)
            m_editKey = key;
        break;
    }
    case QBUI::kReportNmSortChanged: {
        int columnId = 1;
        if (!GetColumnID(notify.column, columnId))
            columnId = 1;
        m_view->OnSortChanged(columnId, notify.ascending);
        m_report->RedrawAll();
        break;
    }
    case QBUI::kReportNmDblClick:
        if (notify.row >= 0)
            m_view->OnDefaultAction();
        break;
    case QBUI::kReportNmPreviewKeyDown:
        // While a name is being edited the keys belong to the editor; otherwise the view gets them
        // first, and its answer decides whether the control still handles the key.
        if (!m_report->IsEditing())
            notify.cancel = m_view->OnKeyDown(notify.key, 1, notify.modifiers);
        break;
    case QBUI::kReportNmEndEdit:
        // An empty name is dropped without telling the view, so the item keeps the name it had.
        if (!m_reloading && !notify.text.isEmpty() && KeyOfRecord(notify.record, key))
            m_view->Rename(key, notify.text.toStdWString());
        break;
    case QBUI::kReportNmTooltip:
        ShowRowTip(RowOfRecord(notify.record), notify.screenPoint);
        break;
    default:
        break;
    }
}

void CVQISListCtrlWrapperReport::focusInEvent(QFocusEvent* event)
{
    m_report->setFocus();
    CVQISListCtrlWrapperRowsBase::focusInEvent(event);
}

} // namespace QBUI
