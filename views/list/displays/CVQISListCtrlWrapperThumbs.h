#pragma once
// The thumbnail display of a list view (235): each row a 100 x 100 cell with the item's name
// under it, on a QListView in icon mode. A cell is the item's stored picture, fitted and
// shadowed, else its large icon; a row shows the default image until its cell is ready.
//
// A reload starts a worker (CISThumbsWorker) over a snapshot of the rows' ids, shown in the
// status bar as a UI operation (text 10046). The worker only reads and decodes pictures; a
// 10 ms timer on the GUI thread takes what it found, makes the pixmaps and redraws the rows,
// and collects the worker when it has ended. A reload while a worker runs fires the
// operation-broken event for the worker's id and waits, pending, for the timer to collect it
// (then one restart follows, however many reloads came meanwhile); while a reload is pending
// the display shows and answers no selection. A detach fires the event and joins the worker
// at once; nothing found after that is shown.

#include "app/shell/engine/CUIOperationsManager.h"
#include "views/list/columns/CISListColumnsMgrAliasImpl.h"
#include "views/list/displays/CISThumbsWorker.h"
#include "views/list/displays/CVQISListCtrlWrapperItemView.h"
#include "views/list/images/CISImageListPixmaps.h"
#include "views/list/images/CVQISImgLstHolderThumbs.h"

#include <QListView>
#include <QTimer>

#include <functional>
#include <memory>

class CVQCatalog;

namespace RKUIMFC {
class CDragStartLV;
class CDragFeatureSupportI;
}

namespace QBUI {

class CISThumbsItemModel;

struct SThumbsEnv {
    // Shows each walk in the status bar; required.
    VQAppCore::CUIOperationsManagerPtr operations;
    // Asked on the GUI thread as each walk starts: the reader of the stored pictures, run on
    // the worker. Empty, or answering an empty reader: every row shows its icon.
    std::function<ThumbsPictureFn()> pictures;
};

// The reader of a catalogue's stored pictures (through its preview module, which serialises
// its own reads); empty for no catalogue.
ThumbsPictureFn CatalogPictures(std::shared_ptr<CVQCatalog> catalog);

class CVQISListCtrlWrapperThumbs : public CVQISListCtrlWrapperItemView {
public:
    static constexpr UINT kOperationTextId = 10046;

    // The callbacks are not owned and must outlive the display; tips may be empty (no tooltips).
    CVQISListCtrlWrapperThumbs(CRKAppViewUICallbackI* ui, CISListViewCallbackI* view,
                               std::shared_ptr<CISTooltipTextGenerator> tips, SThumbsEnv env, QWidget* parent = nullptr);
    // Stops a running worker and waits for it; an open name editor applies nothing.
    ~CVQISListCtrlWrapperThumbs() override;

    // Hooks the drag start when a support is given.
    void InitialiseDisplay(const std::shared_ptr<RKUIMFC::CDragFeatureSupportI>& drag);

    HRESULT AttachDataAccess(const CISListDataAccessPtr& rows) override;
    void DetachDataAccess() override;
    // Throws CVQError when the worker's operation cannot begin.
    void Reload() override;
    void UpdateSortIndicator() override {}
    void SetDropHighlight(const SISKey& key, bool on) override;
    bool EditLabel(const SISKey& key) override;
    bool GetColumnID(int index, int& columnId) override { return m_columns.GetColumnID(index, columnId); }
    void ShowColumnsMenu(const QPoint&) override {}
    void OnColumnShown(int, bool) override {}
    void UpdateAndRedraw() override {}
    UINT GetViewMode() override { return kViewModeThumbnails; }
    void SetViewMode(UINT) override {}

    QListView* GetListControl() const { return m_list; }
    const CVQISImgLstHolderThumbs& GetThumbnails() const { return m_thumbs; }
    bool IsReloadPending() const { return m_reloadPending; }
    bool IsWorkerRunning() const { return m_worker != nullptr; }
    // The cell a row shows (null while nothing is attached or a reload is pending).
    QPixmap GetRowCell(int row);

protected:
    QAbstractItemView* ActiveControl() const override { return m_list; }
    bool AreRowsHidden() const override { return m_reloadPending; }

private:
    friend class CISThumbsItemModel;

    bool Showing() const { return m_attached && !m_reloadPending; }
    void RestartThumbs();
    void StartThumbsWorker();
    // False while the worker runs; else it is collected and its operation ended.
    bool EndThumbsWorkerIfDone();
    void StopThumbsWorker();
    // Makes the cells of what the worker found so far and redraws their rows.
    void TakeWorkerCells();
    void OnTimer();

    SThumbsEnv m_env;
    CISThumbsItemModel* m_model;
    CVQISListCtrlT<QListView>* m_list;
    CISListColumnsMgrAliasImpl m_columns;
    std::unique_ptr<RKUIMFC::CDragStartLV> m_drag;
    CVQISImgLstHolderThumbs m_thumbs;
    CISImageListPixmaps m_icons;
    // Rows below this were walked: without a picture they show their icon.
    int m_walked = 0;
    std::unique_ptr<CISThumbsWorker> m_worker;
    QTimer m_timer;
    std::uint64_t m_operationId = 0;
    bool m_hasOperation = false;
    bool m_reloadPending = false;
};

} // namespace QBUI
