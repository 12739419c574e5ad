/*
 * Shows the rows either in a list (icons or small list) or in a tree with columns, both fed by one
 * model and one selection and stacked so that one is visible. The view supplies the row count and
 * does the sorting, while the column manager translates between column ids and header positions.
 * Header clicks, drags and resizes are caught here to drive the sort, its arrow and the fitting of
 * columns. The constructor builds the controls, InitialiseDisplay must then give the header its
 * columns, and AttachDataAccess and Reload bring in the rows.
 */
#include "views/list/displays/CVQISListCtrlWrapperLV.h"

#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/dnd/CDragStartLV.h"
#include "views/list/displays/CISListItemModel.h"
#include "views/list/displays/CISRowTooltipWnd.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStackedLayout>

#include <algorithm>

namespace QBUI {

namespace {

constexpr int kListControlId = 1;
// The columns fitted to their contents: the item names and the modification dates.
constexpr int kNameFieldId = 1;
constexpr int kModDateFieldId = 4;

} // namespace

CVQISListCtrlWrapperLV::CVQISListCtrlWrapperLV(CRKAppViewUICallbackI* ui, CISListViewCallbackI* view,
                                               std::shared_ptr<CISTooltipTextGenerator> tips, QWidget* parent)
    : CVQISListCtrlWrapperItemView(ui, view, std::move(tips), parent)
{
    m_model = new CISListItemModel(this);
    // The model knows only the row, so the key is looked up when the name is committed.
    // GetEditedItem gives the item the editor was opened for, even if the rows were read again
    // meanwhile.
    m_model->SetRenameHandler([this](int row, const std::wstring& text) {
        SISKey key;
        if (m_attached && GetEditedItem(row, key))
            m_view->Rename(key, text);
    });
    m_list = new CVQISListCtrlT<QListView>(this, this);
    m_details = new CVQISListCtrlT<QTreeView>(this, this);
    m_list->setModel(m_model);
    m_details->setModel(m_model);
    // With one selection model for both controls, selection and current row survive a change of
    // view mode.
    m_selection = new QItemSelectionModel(m_model, this);
    for (QAbstractItemView* control : {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_details)}) {
        // setModel gave each control a selection model of its own, and replacing it does not
        // delete it. This must come after setModel, which would otherwise install a new one over
        // the shared one.
        QItemSelectionModel* own = control->selectionModel();
        control->setSelectionModel(m_selection);
        delete own;
        control->setSelectionBehavior(QAbstractItemView::SelectRows);
        control->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A double-click is left out of the triggers, as it runs the default action.
        control->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        control->setProperty("qbId", kListControlId);
    }
    // Rows are laid out from the first one's size: only the rows on screen are asked.
    m_list->setUniformItemSizes(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setWrapping(true);
    m_details->setUniformRowHeights(true);
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    m_details->setAllColumnsShowFocus(true);
    // The tree must not sort the model itself; OnHeaderClicked asks the view to do it.
    m_details->setSortingEnabled(false);
    QHeaderView* header = m_details->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    // Fitting a column to its contents measures the rows on screen only.
    header->setResizeContentsPrecision(0);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { OnHeaderClicked(logical); });
    // A column the user drags to a width keeps it: it is fitted no more.
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        // Widths set by code raise this signal too, so only a change made with the button down on
        // the header and outside FitColumns counts as the user's. m_columns is tested because it
        // is made later in this constructor.
        int field = 0;
        if (!m_fitting && m_headerPressed && m_columns && m_columns->GetColumnID(logical, field))
            m_userSized.insert(field);
    });
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this, header](const QPoint& point) { m_view->ShowHeaderMenu(header->mapToGlobal(point)); });
    connect(m_selection, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                // Only newly selected rows are reported; a change that merely deselects is not.
                // One click may call the view twice, here and for the current row.
                if (!selected.isEmpty())
                    m_view->OnSelectionChanged();
            });
    connect(m_selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current, const QModelIndex&) {
        if (current.isValid())
            m_view->OnSelectionChanged();
    });

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_details);
    m_stack->setCurrentWidget(m_details);
    setFocusProxy(m_details);

    m_sortIndicator = std::make_unique<CListCtrlSortIndicatorXTPHdrImpl>(header);
    // The view has to be able to answer GetColumnSet already, while this display is still being
    // constructed.
    m_columns = std::make_unique<CISListColumnsMgrLVImpl>(header, this, m_view->GetColumnSet());
    m_drag = std::make_unique<RKUIMFC::CDragStartLV>();
    m_dragDetails = std::make_unique<RKUIMFC::CDragStartLV>();
}

// Done in this destructor because ActiveControl still resolves to this class here; in a base class
// destructor it no longer would.
CVQISListCtrlWrapperLV::~CVQISListCtrlWrapperLV() { DetachNameEditor(); }

void CVQISListCtrlWrapperLV::InitialiseDisplay(const std::shared_ptr<RKUIMFC::CDragFeatureSupportI>& drag,
                                               CVQISListCtrlWrapperLV* other)
{
    if (drag) {
        m_drag->HookWindow(m_list, drag);
        m_dragDetails->HookWindow(m_details, drag);
    }
    // A display made from another one starts with that one's columns, otherwise with those of the
    // column set.
    if (other)
        m_columns->CopyLayoutFrom(*other->m_columns);
    else
        m_columns->BuildColumns();
}

HRESULT CVQISListCtrlWrapperLV::AttachDataAccess(const CISListDataAccessPtr& rows)
{
    m_rows = rows;
    // A null pointer leaves the display unattached, and the call still returns S_OK.
    m_attached = rows != nullptr;
    m_model->SetRows(rows);
    return S_OK;
}

void CVQISListCtrlWrapperLV::DetachDataAccess()
{
    // The model lets go of the rows first, while m_rows still holds them.
    m_model->SetRows(nullptr);
    m_rows.reset();
    m_attached = false;
    m_tip->hide();
}

QAbstractItemView* CVQISListCtrlWrapperLV::ActiveControl() const
{
    return m_stack->currentWidget() == m_details ? static_cast<QAbstractItemView*>(m_details) : m_list;
}

void CVQISListCtrlWrapperLV::Reload()
{
    m_tip->hide();
    // A name being typed stays open on its item's row.
    SNameTyped typed;
    // The editor has to be closed before the model is reset and opened again after it, when its
    // item may be on another row.
    const bool typing = TakeNameTyped(typed);
    m_model->Reset(m_view->GetRowCount());
    UpdateSortIndicator();
    if (typing)
        ResumeNameTyped(typed);
    // Queued, so that it runs from the event loop after the current work. With this object as
    // context, the call is dropped if the display is destroyed first.
    QMetaObject::invokeMethod(this, [this] { FitColumns(); }, Qt::QueuedConnection);
}

void CVQISListCtrlWrapperLV::showEvent(QShowEvent* event)
{
    CVQISListCtrlWrapperItemView::showEvent(event);
    // FitColumns does nothing while the tree is hidden, so a reload made in that time is caught up
    // with here.
    QMetaObject::invokeMethod(this, [this] { FitColumns(); }, Qt::QueuedConnection);
}

bool CVQISListCtrlWrapperLV::eventFilter(QObject* watched, QEvent* event)
{
    // The header receives its mouse events on its viewport. They are only noted here and then go
    // their normal way, so clicking and dragging still work.
    if (watched == m_details->header()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_headerPressed = false;
    }
    return CVQISListCtrlWrapperItemView::eventFilter(watched, event);
}

void CVQISListCtrlWrapperLV::FitColumns()
{
    if (!m_details->isVisible() || m_model->rowCount() == 0)
        return;
    const int available = m_details->viewport()->width();
    if (available <= 0)
        return;
    // The names up to half the list's width, the dates whole; a column only grows, and one
    // the user sized keeps the width given.
    const std::pair<int, int> fitted[] = {{kNameFieldId, available / 2}, {kModDateFieldId, available / 4}};
    QHeaderView* header = m_details->header();
    // Keeps the resizes below from being recorded as the user's own, which would stop these
    // columns from being fitted again.
    m_fitting = true;
    for (const auto& [field, most] : fitted) {
        int column = -1;
        if (m_userSized.count(field) != 0 || !m_columns->GetColumnIndex(field, column))
            continue;
        // Measures the rows on screen only (uniform rows): a folder of a million items costs the same.
        const int wanted = std::min(m_details->ContentWidth(column), most);
        // With a viewport of 800 the names may reach 400 and the dates 200. Names wanting 520 take
        // a column of 250 to 400, while one of 450 stays as it is.
        if (wanted > header->sectionSize(column))
            header->resizeSection(column, wanted);
    }
    m_fitting = false;
}

void CVQISListCtrlWrapperLV::LoadColumnLayout(CVQCADataReadI& in)
{
    m_columns->LoadLayout(in);
}

void CVQISListCtrlWrapperLV::UpdateSortIndicator()
{
    int columnId = -1;
    bool ascending = true;
    int logical = -1;
    // The row source names the sorted column by id, the manager turns that into a logical index,
    // and the arrow wants the visual position, which differs once columns were moved. Without
    // rows, a sort or a matching column the arrow is hidden.
    if (m_attached && m_rows->GetSort(columnId, ascending) && m_columns->GetColumnIndex(columnId, logical)) {
        m_sortIndicator->SetSort(m_details->header()->visualIndex(logical), ascending);
        m_sortIndicator->Show();
    } else {
        m_sortIndicator->Hide();
    }
}

void CVQISListCtrlWrapperLV::SetDropHighlight(const SISKey& key, bool on)
{
    if (!m_attached)
        return;
    const int row = m_rows->FindRow(key);
    // There is one highlighted row at a time, and switching off clears it only if it is this row.
    // If the highlight has already moved to row 5, a late "off" for row 3 leaves 5 alone.
    if (row >= 0)
        m_model->SetDropRow(on ? row : (m_model->GetDropRow() == row ? -1 : m_model->GetDropRow()));
}

bool CVQISListCtrlWrapperLV::EditLabel(const SISKey& key)
{
    if (!m_attached)
        return false;
    const int row = m_rows->FindRow(key);
    if (row < 0)
        return false;
    // StartEdit belongs to the control template, not to QAbstractItemView, so the call needs the
    // concrete type.
    return ActiveControl() == m_details ? m_details->StartEdit(row) : m_list->StartEdit(row);
}

void CVQISListCtrlWrapperLV::OnColumnShown(int, bool)
{
    UpdateAndRedraw();
}

void CVQISListCtrlWrapperLV::UpdateAndRedraw()
{
    UpdateSortIndicator();
    m_details->viewport()->update();
    m_details->header()->viewport()->update();
}

void CVQISListCtrlWrapperLV::SetViewMode(UINT command)
{
    const bool icons = command == kViewModeIcons;
    const bool list = command == kViewModeList;
    QWidget* wanted = icons || list ? static_cast<QWidget*>(m_list) : m_details;
    // Icons and list share one control, so the same widget is not enough: going from list to
    // icons, the widget matches but its mode does not, and the switch goes on. The tree has a
    // single look.
    const bool sameType = m_stack->currentWidget() == wanted
                          && (wanted == m_details || (m_list->viewMode() == QListView::IconMode) == icons);
    if (sameType)
        return;
    m_viewMode = command;
    m_model->SetIconSize(icons ? 2 : 1);
    if (wanted == m_list) {
        m_list->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
        m_list->setFlow(icons ? QListView::LeftToRight : QListView::TopToBottom);
        m_list->setWrapping(true);
        m_list->setIconSize(icons ? QSize(32, 32) : QSize(16, 16));
        // An empty size turns the grid off, so list mode places items by their own size.
        m_list->setGridSize(icons ? QSize(96, 64) : QSize());
        // Icon mode would by default let the user drag items to other places; Static keeps them in
        // row order.
        m_list->setMovement(QListView::Static);
        m_list->setWordWrap(icons);
    }
    // Read before the switch, because afterwards ActiveControl is the new control. Focus is passed
    // on only if the old control had it, so a mode change takes it from no other widget.
    const bool hadFocus = ActiveControl()->hasFocus();
    m_stack->setCurrentWidget(wanted);
    setFocusProxy(wanted);
    if (hadFocus)
        wanted->setFocus();
}

void CVQISListCtrlWrapperLV::OnHeaderClicked(int logical)
{
    RunUserActionGuarded(L"CVQISListCtrlWrapperLV::OnHeaderClicked", [&] {
        QHeaderView* header = m_details->header();
        // The arrow counts in visual positions, the column manager in logical ones. If logical
        // column 2 was dragged to the front, 0 goes in, GetSort gives back 0 with the direction,
        // and logicalIndex(0) is 2 again, whose id goes to the view.
        m_sortIndicator->OnColumnClick(header->visualIndex(logical));
        int column = 0;
        bool ascending = true;
        m_sortIndicator->GetSort(column, ascending);
        int columnId = 1;
        // A column without an id falls back to 1, the name column.
        if (!m_columns->GetColumnID(header->logicalIndex(column), columnId))
            columnId = 1;
        m_view->OnSortChanged(columnId, ascending);
        m_model->RefreshAll();
        // Set again from the row source once the view has acted, so the arrow shows the order the
        // rows report, not just the one clicked.
        UpdateSortIndicator();
    });
}

} // namespace QBUI
