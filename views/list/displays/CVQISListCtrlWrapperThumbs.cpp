/*
 * Shows the rows of a list view as picture cells, filled in while a worker goes through the items.
 * Reload leads to RestartThumbs, which empties the cells and starts a worker; each timer tick then
 * moves finished pictures into m_thumbs by item id, advances m_walked and collects the worker once
 * it is done. The model holds only a row count and asks GetRowCell when a cell is drawn.
 * m_reloadPending links the two sides: while it is set, rows answer no data and worker results are
 * dropped.
 */
#include "views/list/displays/CVQISListCtrlWrapperThumbs.h"

#include "app/itemtext/ISImagePreview.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "services/commands/breakers/CWndCntxOpBrokenEvt.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/dnd/CDragStartLV.h"
#include "views/list/displays/CISRowTooltipWnd.h"
#include "views/list/images/CVQISImgLstHolder.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace QBUI {

namespace {

constexpr int kThumbsControlId = 2;
constexpr int kTimerPeriodMs = 10;
constexpr int kNameColumn = 1;

} // namespace

// The rows as cells with their names; everything is asked from the display when drawn.
class CISThumbsItemModel : public QAbstractListModel {
public:
    explicit CISThumbsItemModel(CVQISListCtrlWrapperThumbs* display) : QAbstractListModel(display), m_display(display) {}

    void Reset(int rowCount)
    {
        beginResetModel();
        m_rowCount = rowCount;
        endResetModel();
    }
    void Changed(int first, int last)
    {
        // The range is clamped to the model's rows: with 10 rows, Changed(8, 12) redraws 8 and 9.
        // On an empty model RefreshAll passes (0, -1), which emits nothing.
        if (first <= last && first < m_rowCount)
            emit dataChanged(index(first), index(std::min(last, m_rowCount - 1)));
    }
    void RefreshAll() { Changed(0, m_rowCount - 1); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rowCount; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The model's count dates from its last reset, while the row source may since have shrunk
        // or been detached, so both are checked before a row is read.
        if (!index.isValid() || !m_display->Showing()
            || index.row() >= static_cast<int>(m_display->m_rows->GetRowCount()))
            return {};
        const auto row = static_cast<unsigned>(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::fromStdWString(m_display->m_rows->GetCellText(row, kNameColumn));
        case Qt::DecorationRole: {
            QPixmap cell = m_display->GetRowCell(index.row());
            return cell.isNull() ? QVariant() : QVariant(cell);
        }
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return QAbstractListModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid())
            return false;
        const std::wstring text = value.toString().toStdWString();
        SISKey key;
        // An empty name is ignored. The rename goes out by key, so it does not depend on the row
        // number staying the same.
        if (!text.empty() && m_display->GetEditedItem(index.row(), key))
            m_display->m_view->Rename(key, text);
        // The view reloads the row; the model keeps nothing.
        return false;
    }

private:
    CVQISListCtrlWrapperThumbs* m_display;
    int m_rowCount = 0;
};

ThumbsPictureFn CatalogPictures(std::shared_ptr<CVQCatalog> catalog)
{
    if (!catalog)
        return {};
    // The reader shares ownership of the catalogue, which therefore stays alive as long as a
    // worker holds the reader.
    return [catalog = std::move(catalog)](ULONGLONG itemId, std::vector<BYTE>& bytes) {
        return ReadISImagePreview(*catalog, itemId, bytes);
    };
}

CVQISListCtrlWrapperThumbs::CVQISListCtrlWrapperThumbs(CRKAppViewUICallbackI* ui, CISListViewCallbackI* view,
                                                       std::shared_ptr<CISTooltipTextGenerator> tips, SThumbsEnv env,
                                                       QWidget* parent)
    : CVQISListCtrlWrapperItemView(ui, view, std::move(tips), parent), m_env(std::move(env))
{
    VQVerifyNotNull(m_env.operations);
    m_model = new CISThumbsItemModel(this);
    m_list = new CVQISListCtrlT<QListView>(this, this);
    m_list->setModel(m_model);
    m_list->setProperty("qbId", kThumbsControlId);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(CVQISImgLstHolderThumbs::kCellSize, CVQISImgLstHolderThumbs::kCellSize));
    // With a cell of 100 pixels the grid step is 124 by 140; the extra height leaves room for the
    // name under the picture.
    m_list->setGridSize(QSize(CVQISImgLstHolderThumbs::kCellSize + 24, CVQISImgLstHolderThumbs::kCellSize + 40));
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setWrapping(true);
    m_list->setWordWrap(true);
    // Rows are laid out from the first one's size: only the rows on screen are asked.
    m_list->setUniformItemSizes(true);
    // setModel creates the selection model, so it has to run before these connections; another
    // setModel call would replace the object they are bound to.
    QItemSelectionModel* selection = m_list->selectionModel();
    // A change that only deselects is not reported here. The currentChanged connection below
    // covers a current row that moves without selecting anything new, so one click can notify the
    // view twice.
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection& selected, const QItemSelection&) {
        if (!selected.isEmpty() && !m_reloadPending)
            m_view->OnSelectionChanged();
    });
    connect(selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current, const QModelIndex&) {
        if (current.isValid() && !m_reloadPending)
            m_view->OnSelectionChanged();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    setFocusProxy(m_list);

    m_drag = std::make_unique<RKUIMFC::CDragStartLV>();
    // Only the interval is set here; RestartThumbs starts the timer once there is a worker to
    // poll.
    m_timer.setInterval(kTimerPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

CVQISListCtrlWrapperThumbs::~CVQISListCtrlWrapperThumbs()
{
    // The editor is detached before the base classes destroy the child widgets, and the worker is
    // joined while the members used to end it, such as the operations manager, still exist.
    DetachNameEditor();
    StopThumbsWorker();
}

void CVQISListCtrlWrapperThumbs::InitialiseDisplay(const std::shared_ptr<RKUIMFC::CDragFeatureSupportI>& drag)
{
    if (drag)
        m_drag->HookWindow(m_list, drag);
    m_columns.BuildColumns();
}

HRESULT CVQISListCtrlWrapperThumbs::AttachDataAccess(const CISListDataAccessPtr& rows)
{
    // Only the source is swapped: the model keeps its old row count, and no pictures are read,
    // until Reload runs.
    m_rows = rows;
    m_attached = rows != nullptr;
    m_icons.Clear();
    m_model->RefreshAll();
    return S_OK;
}

void CVQISListCtrlWrapperThumbs::DetachDataAccess()
{
    // The worker goes first, so that nothing can add cells after the thumbnails are reset below.
    StopThumbsWorker();
    m_tip->hide();
    m_rows.reset();
    m_attached = false;
    m_reloadPending = false;
    m_thumbs.ResetThumbnails();
    m_icons.Clear();
    m_walked = 0;
    // Comes last, so that the repaint finds the display detached and the remaining rows answer no
    // data.
    m_model->RefreshAll();
}

void CVQISListCtrlWrapperThumbs::Reload()
{
    m_tip->hide();
    m_reloadPending = false;
    // A worker that has already ended is collected at once and the restart follows directly; only
    // one still running makes the reload wait.
    if (m_worker) {
        FireCntxOpBroken(CISThumbsWorker::kOperationId);
        if (!EndThumbsWorkerIfDone()) {
            // The timer restarts the walk once the worker has ended.
            m_reloadPending = true;
            // The pending flag is already set, so this redraw blanks the rows.
            m_model->RefreshAll();
            return;
        }
    }
    RestartThumbs();
}

void CVQISListCtrlWrapperThumbs::RestartThumbs()
{
    // A name being typed (while the walk stopped, too) stays open on its item's row.
    SNameTyped typed;
    // Has to precede the model reset, which closes open editors and would lose the typed text.
    const bool typing = TakeNameTyped(typed);
    // The list is emptied before its cells are dropped; if starting the worker throws, it stays
    // empty and the timer is not started.
    m_model->Reset(0);
    m_thumbs.ResetThumbnails();
    m_walked = 0;
    StartThumbsWorker();
    m_timer.start();
    m_model->Reset(static_cast<int>(m_view->GetRowCount()));
    if (typing)
        ResumeNameTyped(typed);
}

void CVQISListCtrlWrapperThumbs::StartThumbsWorker()
{
    std::wstring text;
    LoadResString(kOperationTextId, text);
    std::uint64_t id = 0;
    const HRESULT hr = m_env.operations->BeginOperation(text, CISThumbsWorker::kOperationId, id);
    if (FAILED(hr))
        throw CVQError(hr, CVQErrorGlobal::Snapshot().GetDescription());
    m_operationId = id;
    m_hasOperation = true;
    VQAppCore::CUIOperationPtr operation;
    VQVerify(m_env.operations->FindOperation(id, operation));

    // The worker walks these ids, never the row source, which the GUI thread keeps using.
    std::vector<ULONGLONG> ids;
    if (m_attached) {
        const unsigned count = m_rows->GetRowCount();
        ids.reserve(count);
        SISKey key;
        // A row without a key still gets an entry, id 0, so that a position in ids equals the row
        // number. TakeWorkerCells depends on this when it counts cells as rows.
        for (unsigned row = 0; row < count; ++row)
            ids.push_back(m_rows->GetItemKey(row, key) ? static_cast<ULONGLONG>(key.id) : 0);
    }
    ThumbsPictureFn pictures = m_env.pictures ? m_env.pictures() : ThumbsPictureFn();
    m_worker = std::make_unique<CISThumbsWorker>(std::move(ids), std::move(pictures), operation->GetContext());
    m_list->viewport()->update();
}

void CVQISListCtrlWrapperThumbs::TakeWorkerCells()
{
    if (!m_worker)
        return;
    // The cells are taken before the Showing test, so results that arrive while a reload is
    // pending are discarded, not kept for later.
    std::vector<SThumbsCell> cells = m_worker->TakeCells();
    if (cells.empty() || !Showing())
        return;
    const int first = m_walked;
    for (const SThumbsCell& cell : cells) {
        if (!cell.picture.isNull())
            m_thumbs.AddItemThumbnail(cell.itemId, MakeBitmapCell(cell.picture));
    }
    // Cells without a picture count too, which lets their rows turn to icons. With m_walked at 20,
    // five cells redraw rows 20 to 24 and leave m_walked at 25.
    m_walked += static_cast<int>(cells.size());
    m_model->Changed(first, m_walked - 1);
}

bool CVQISListCtrlWrapperThumbs::EndThumbsWorkerIfDone()
{
    if (!m_worker)
        return true;
    if (!m_worker->IsDone())
        return false;
    // The worker may have added cells between the last timer tick and its end, so they are taken
    // once more before it is destroyed.
    TakeWorkerCells();
    m_worker.reset();
    m_timer.stop();
    if (m_hasOperation) {
        // Cleared before the call, so that the operation is not ended a second time should
        // EndOperation throw or lead back here.
        m_hasOperation = false;
        m_env.operations->EndOperation(m_operationId);
    }
    return true;
}

void CVQISListCtrlWrapperThumbs::StopThumbsWorker()
{
    RunHandlerGuarded(L"CVQISListCtrlWrapperThumbs::StopThumbsWorker", [&] {
        if (m_worker) {
            FireCntxOpBroken(CISThumbsWorker::kOperationId);
            m_worker->Join();
        }
        // Nothing the worker found is shown after a detach.
        if (m_worker)
            m_worker->TakeCells();
        // During a detach Showing() can still be true, so without the emptying above this call
        // would add the last cells and redraw their rows.
        EndThumbsWorkerIfDone();
    });
    // EndThumbsWorkerIfDone leaves the timer alone when there is no worker, so it is stopped here
    // in either case.
    m_timer.stop();
}

void CVQISListCtrlWrapperThumbs::OnTimer()
{
    RunHandlerGuarded(L"CVQISListCtrlWrapperThumbs::OnTimer", [&] {
        TakeWorkerCells();
        if (EndThumbsWorkerIfDone() && m_reloadPending) {
            // Cleared before the restart, because with the flag set the model would answer no data
            // for the rows that RestartThumbs puts in.
            m_reloadPending = false;
            RestartThumbs();
        }
    });
}

QPixmap CVQISListCtrlWrapperThumbs::GetRowCell(int row)
{
    if (!Showing() || row < 0 || row >= static_cast<int>(m_rows->GetRowCount()))
        return {};
    SISKey key;
    if (!m_rows->GetItemKey(static_cast<unsigned>(row), key))
        return {};
    const auto id = static_cast<ULONGLONG>(key.id);
    // A row with a picture, or one not yet walked, is answered by its id; a walked row without a
    // picture goes on to its icon. With m_walked at 25, row 30 shows the default image and a
    // pictureless row 10 its icon.
    if (m_thumbs.HasThumbnail(id) || row >= m_walked)
        return m_thumbs.GetImage(m_thumbs.GetThumbnailIndex(id));
    try {
        const int icon = m_rows->GetImageIndex(static_cast<unsigned>(row), CVQISImgLstHolder::kLarge);
        // Icon cells are kept by image index, so rows with the same icon share one cell that is
        // made the first time it is needed.
        int cell = m_thumbs.FindIconCell(icon);
        if (cell < 0)
            cell = m_thumbs.AddIconCell(icon, MakeIconCell(m_icons.GetPixmap(m_rows->GetImageList(CVQISImgLstHolder::kLarge), icon)));
        return m_thumbs.GetImage(cell);
    } catch (const CVQError&) {
        // A CVQError while fetching the icon costs this row its icon only; it does not escape into
        // the drawing of the list.
        return m_thumbs.GetImage(m_thumbs.GetDefaultIndex());
    }
}

void CVQISListCtrlWrapperThumbs::SetDropHighlight(const SISKey& key, bool on)
{
    const int row = m_attached ? m_rows->FindRow(key) : -1;
    // The highlight is the selection itself, so switching it on for an unselected row also
    // notifies the view through the selectionChanged connection.
    if (row >= 0)
        m_list->selectionModel()->select(m_model->index(row), on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool CVQISListCtrlWrapperThumbs::EditLabel(const SISKey& key)
{
    const int row = m_attached ? m_rows->FindRow(key) : -1;
    // False when nothing is attached, the key has no row or the control refuses; ResumeNameTyped
    // then renames directly.
    return row >= 0 && m_list->StartEdit(row);
}

} // namespace QBUI
