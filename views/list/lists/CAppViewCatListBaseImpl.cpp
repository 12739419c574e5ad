/*
 * Runs a list view over one row source that three displays share, with m_current the one shown.
 * Model messages enter through Update, the rows are read again, and ShowItem brings display and
 * selection into line. Selection goes the other way, from OnSelectionChanged through SyncSelection
 * to the item view model, marked with the view's own hint. m_selectionSync and m_sorting hold this
 * back while a selection is being rebuilt. CreateViewWidget has to come first, as it sets m_bar
 * and m_current; Initialise then attaches the rows, and Release detaches them.
 */
#include "views/list/lists/CAppViewCatListBaseImpl.h"

#include "app/core/VQISRefHelpers.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/navigation/CISViewNavigationContext.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "core/archive/CVQCADataFeedFileImpl.h"
#include "core/archive/VQArchive.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/text/VQPathText.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/ui/widgets/WndMessageEvent.h"
#include "uifw/layout/VQLayoutBytes.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "views/list/bar/CISListViewBarCtrl.h"
#include "views/list/bar/CISUICallbackImpl.h"
#include "views/list/displays/CVQISListCtrlWrapperLV.h"
#include "views/list/displays/CVQISListCtrlWrapperReport.h"
#include "views/list/displays/CVQISListCtrlWrapperThumbs.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QResizeEvent>
#include <QToolBar>

#include <algorithm>
#include <atomic>
#include <functional>

namespace QBUI {

// The view's window: sizes the shown display below the bar, hands the focus on and takes
// the theme again when the main window says it changed.
class CCatListViewWnd : public QWidget {
public:
    CCatListViewWnd(CAppViewCatListBaseImpl* view, QWidget* parent) : QWidget(parent), m_view(view) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_view->LayoutDisplay();
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        // While the view is locked, a focus change neither activates it nor passes the focus on to
        // the display.
        if (!m_view->IsLocked())
            m_view->OnSetFocus();
    }
    bool event(QEvent* event) override
    {
        if (QBUI::IsWndMessage(event, QBUI::kMsgThemeChanged)) {
            m_view->OnThemeChanged();
            return true;
        }
        return QWidget::event(event);
    }

private:
    CAppViewCatListBaseImpl* m_view;
};

namespace {

// Hints of the list views' own model changes: far above the small hints the commands use.
int NextCatListHint()
{
    // The first view gets 0x4C490000, the next 0x4C490001, and so on. Distinct numbers let Update
    // tell the view's own changes from those of another list view.
    static std::atomic<int> next{0x4C490000};
    return next++;
}

// A list view's own bytes in the layout file: the tag (bytes "QBLV"), a version, then its view
// mode and three parts with their lengths: the list display's columns, the report's, the
// derived view's own.
constexpr DWORD kListStateTag = 0x564C4251;
// LoadState accepts this number only; state written under another one is refused before any of it
// is applied.
constexpr WORD kListStateVersion = 1;

// Writes what fill writes, as a part with its length.
void WriteListStatePart(CVQCADataWriteI& out, const std::function<void(CVQCADataWriteI&)>& fill)
{
    // The part is gathered in memory first, because its length is known only when fill has
    // returned.
    auto file = std::make_shared<CVQFileMemImpl>();
    CVQCADataFeedFileImpl part(file);
    fill(part);
    LONGLONG size = 0;
    ThrowIfFailed(file->GetSize(size));
    WriteLayoutBytes(out, file->GetData(), static_cast<std::size_t>(size));
}

// Hands a part to read; the reader must take the part whole.
void ReadListStatePart(CVQCADataReadI& in, const std::function<void(CVQCADataReadI&)>& read)
{
    const std::vector<BYTE> bytes = ReadLayoutBytes(in);
    auto file = std::make_shared<CVQFileMemImpl>();
    if (!bytes.empty()) {
        ThrowIfFailed(file->Write(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr));
        // The write leaves the position at the end of the file; without the seek the reader would
        // start there and find nothing.
        ThrowIfFailed(file->Seek(0, FILE_BEGIN));
    }
    CVQCADataFeedFileImpl part(file);
    read(part);
    LONGLONG position = 0;
    ThrowIfFailed(file->GetPosition(position));
    // A reader that takes 36 bytes of a part of 40 fails here, instead of leaving a misread layout
    // unnoticed.
    VQVerify(position == static_cast<LONGLONG>(bytes.size()));
}

} // namespace

CAppViewCatListBaseImpl::CAppViewCatListBaseImpl(int viewId, int iconId, SCatListViewEnv env)
    : CVQAppViewBaseImpl(viewId, iconId, true),
      m_env(std::move(env)),
      m_hint(NextCatListHint()),
      m_catalogModel(FindAppModel<CVQAppModelCatalogImpl>()),
      m_isViewModel(FindAppModel<CVQAppModelISViewImpl>()),
      m_itemMenu(std::make_unique<CISUICallbackImpl>(m_env.itemMenu))
{
}

CAppViewCatListBaseImpl::~CAppViewCatListBaseImpl() = default;

bool CAppViewCatListBaseImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == CAppViewISI::GetIID())
        return Answer<CAppViewISI>(out);
    if (iid == CVQAppViewDragSupportISViewI::GetIID())
        return Answer<CVQAppViewDragSupportISViewI>(out);
    // An interface that is not named above is found only if the base knows it, so one added to
    // this class needs its own test here.
    return CVQAppViewBaseImpl::QueryInterface(iid, out);
}

SCatListDisplays CAppViewCatListBaseImpl::CreateDisplays(QWidget* parent)
{
    SCatListDisplays displays;
    displays.list = new CVQISListCtrlWrapperLV(this, this, m_env.tips, parent);
    // The picture source is a function that looks up the open catalogue at each call, so it does
    // not hold on to the catalogue that was open when the display was made.
    displays.thumbs = new CVQISListCtrlWrapperThumbs(
        this, this, m_env.tips,
        SThumbsEnv{m_env.operations, [] { return CatalogPictures(GetOpenCatalog()); }}, parent);
    auto* report = new CVQISListCtrlWrapperReport(
        this, this, m_env.tips, m_env.tips ? m_env.tips->GetPropStrings() : nullptr, m_env.theme, parent);
    report->SetCommandBars(m_env.commandBars);
    displays.report = report;
    return displays;
}

QWidget* CAppViewCatListBaseImpl::CreateViewWidget(QWidget* parent)
{
    auto* wnd = new CCatListViewWnd(this, parent);
    wnd->setFocusPolicy(Qt::StrongFocus);
    m_wnd = wnd;
    m_displays = CreateDisplays(wnd);
    VQVerify(m_displays.list && m_displays.thumbs && m_displays.report);
    const std::pair<CVQISListCtrlWrapperBase*, int> ids[] = {
        {m_displays.list, kListDisplayId}, {m_displays.thumbs, kThumbsDisplayId}, {m_displays.report, kReportDisplayId}};
    for (const auto& [display, id] : ids) {
        // Makes the window the owner, whatever parent the display was created with: Qt deletes the
        // displays with it, and the pointers in m_displays own nothing.
        display->setParent(wnd);
        display->setGeometry(0, 0, 100, 100);
        QBUI::SetWidgetId(display, id);
        display->hide();
    }
    m_bar = new CISListViewBarCtrl(this, wnd);
    QBUI::SetWidgetId(m_bar, static_cast<int>(kBarControlId));
    m_bar->SetTitle(QString(), QString());
    // Has to follow the creation of the bar, which SwitchDisplay fills by way of SetUpViewBar
    // without testing m_bar.
    SwitchDisplay(m_displays.list);
    return wnd;
}

void CAppViewCatListBaseImpl::LayoutDisplay()
{
    if (!m_wnd)
        return;
    const int width = m_wnd->width();
    const int height = m_wnd->height();
    // Only a window higher than the bar gives up room for it. In a lower one the display starts at
    // 0, so that height - top cannot become negative.
    const int top = height > kBarHeight ? kBarHeight : 0;
    if (m_bar)
        m_bar->setGeometry(0, 0, width, std::min(height, kBarHeight));
    if (m_current)
        m_current->setGeometry(0, top, width, height - top);
}

// Rebuilds the bar from nothing, because its controls depend on the shown display. The view's own
// controls come first, then the display's, and SetUp runs when they are all in place. Both m_bar
// and m_current must be set.
void CAppViewCatListBaseImpl::SetUpViewBar()
{
    QToolBar* toolbar = m_bar->GetToolBar();
    toolbar->clear();
    AddViewBarControls(*toolbar);
    m_current->AddViewBarControls(*toolbar);
    m_bar->SetUp(m_env.commandBars, m_env.theme, m_env.frame);
}

void CAppViewCatListBaseImpl::OnThemeChanged()
{
    RunHandlerGuarded(L"CAppViewCatListBaseImpl::OnThemeChanged", [&] {
        if (m_bar && m_current)
            SetUpViewBar();
    });
}

// Hides the old display, shows and lays out the new one and calls ShowItem with an empty key,
// which chooses the first row unless a name is being typed. Before Initialise no rows are
// attached, so that step is left out; CreateViewWidget relies on this when it shows the first
// display.
void CAppViewCatListBaseImpl::SwitchDisplay(CVQISListCtrlWrapperBase* display)
{
    RunHandlerGuarded(L"CAppViewCatListBaseImpl::SwitchDisplay", [&] {
        if (m_current && m_current != display)
            m_current->hide();
        m_current = display;
        m_current->show();
        LayoutDisplay();
        if (m_initialised)
            ShowItem(SISKey(), true);
        SetUpViewBar();
        m_current->update();
        // The focus is taken only when the window can be seen, so that building a view in the
        // background does not pull the keyboard away from another window.
        if (m_wnd && m_wnd->isVisible())
            m_current->GetControl()->setFocus();
    });
}

void CAppViewCatListBaseImpl::SetViewMode(UINT command)
{
    // A command other than thumbnails or report goes to the list display, which is then told the
    // exact mode by the SetViewMode call at the end.
    CVQISListCtrlWrapperBase* target = command == kViewModeThumbnails ? m_displays.thumbs
                                       : command == kViewModeReport   ? m_displays.report
                                                                      : m_displays.list;
    if (!target)
        return;
    // Changing the mode within one display skips the switch, which would otherwise move the
    // selection to the first row.
    if (target != m_current)
        SwitchDisplay(target);
    m_current->SetViewMode(command);
}

UINT CAppViewCatListBaseImpl::GetViewMode() { return m_current ? m_current->GetViewMode() : kViewModeDetails; }

void CAppViewCatListBaseImpl::OnCreated()
{
    SetModel(ISViewModel());
    BindWindow(GetWnd());
    // Made once, and with a weak pointer back: the view owns the drag support, and a shared
    // pointer would keep both alive for good. shared_from_this needs a view that a shared pointer
    // already holds, so this cannot be done in the constructor.
    if (m_env.drag.controller && !m_dragSupport) {
        m_dragSupport = std::make_shared<CDragFeatureSupportISViewImpl>(
            m_env.drag, std::weak_ptr<RKUIMFC::CAppViewI>(std::static_pointer_cast<RKUIMFC::CAppViewI>(shared_from_this())),
            GetWnd());
    }
}

// Writes tag, version, view mode and then the three parts, in the order in which LoadState reads
// them. A missing display still gets its part, with nothing in it, because the parts are told
// apart by their order alone.
void CAppViewCatListBaseImpl::SaveState(CVQCADataWriteI& out)
{
    WriteStreamDWord(out, kListStateTag);
    WriteStreamWord(out, kListStateVersion);
    WriteStreamDWord(out, static_cast<DWORD>(GetViewMode()));
    WriteListStatePart(out, [this](CVQCADataWriteI& part) {
        if (m_displays.list)
            m_displays.list->SaveColumnLayout(part);
    });
    WriteListStatePart(out, [this](CVQCADataWriteI& part) {
        if (m_displays.report)
            m_displays.report->SaveColumnLayout(part);
    });
    WriteListStatePart(out, [this](CVQCADataWriteI& part) { SaveViewState(part); });
}

void CAppViewCatListBaseImpl::LoadState(CVQCADataReadI& in)
{
    DWORD tag = 0;
    WORD version = 0;
    DWORD mode = 0;
    ReadStreamDWord(in, tag);
    ReadStreamWord(in, version);
    // Tested before anything is applied, so that bytes of another kind leave the view as it was.
    if (tag != kListStateTag || version != kListStateVersion)
        throw CVQError(E_FAIL, L"The layout holds no list view here.");
    ReadStreamDWord(in, mode);
    ReadListStatePart(in, [this](CVQCADataReadI& part) {
        if (m_displays.list)
            m_displays.list->LoadColumnLayout(part);
    });
    ReadListStatePart(in, [this](CVQCADataReadI& part) {
        if (m_displays.report)
            m_displays.report->LoadColumnLayout(part);
    });
    ReadListStatePart(in, [this](CVQCADataReadI& part) { LoadViewState(part); });
    // The mode comes last, when the columns of both displays have been read. A number outside the
    // range keeps the current display and mode.
    if (mode >= kViewModeIcons && mode <= kViewModeReport)
        SetViewMode(mode);
}

// Prepares the displays; the list display can take its layout from the one of another view.
// Passing no model, or this view itself, gives no layout to copy. The casts allow for displays of
// other classes, which are passed over. m_dragSupport is set in OnCreated and is still empty
// before that.
void CAppViewCatListBaseImpl::InitialiseDisplays(const CAppViewCatListBaseImpl* model)
{
    auto* layout = model && model != this ? dynamic_cast<CVQISListCtrlWrapperLV*>(model->GetDisplays().list) : nullptr;
    if (auto* list = dynamic_cast<CVQISListCtrlWrapperLV*>(m_displays.list))
        list->InitialiseDisplay(m_dragSupport, layout);
    if (auto* report = dynamic_cast<CVQISListCtrlWrapperReport*>(m_displays.report))
        report->InitialiseDisplay();
    if (auto* thumbs = dynamic_cast<CVQISListCtrlWrapperThumbs*>(m_displays.thumbs))
        thumbs->InitialiseDisplay(m_dragSupport);
}

bool CAppViewCatListBaseImpl::GetItemAtPoint(SPoint point, CVQISPtr& item)
{
    if (!m_current || !m_initialised)
        return false;
    QWidget* control = m_current->GetControl();
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    // A scroll area draws its rows in the viewport, whose origin can differ from the control's, so
    // the screen point is mapped to the viewport.
    QWidget* surface = area ? area->viewport() : control;
    if (!surface)
        return false;
    SISKey key;
    if (!m_current->HitTest(surface->mapFromGlobal(QPoint(point.x, point.y)), key))
        return false;
    CVQISPtr found;
    if (FAILED(LoadISByRef(key, found)) || !found)
        return false;
    // item is written only on success; a caller that gets false finds its pointer unchanged.
    item = std::move(found);
    return true;
}

void CAppViewCatListBaseImpl::HighlightDropTarget(const CVQISPtr& item, bool on)
{
    SISKey key;
    if (m_current && item && GetISRef(*item, key) == 1)
        m_current->SetDropHighlight(key, on);
}

// Loads the columns and sorts the rows before the displays are attached, then reads the contents
// and selects a row. A display that answers something other than S_OK does not stop the rest: the
// last such code is returned at the end. A CVQError does end the work; it clears m_initialised
// again, so that Update ignores messages, and its code becomes the result.
HRESULT CAppViewCatListBaseImpl::Initialise(const std::shared_ptr<CVQCatalog>&)
{
    m_initialised = true;
    m_remembered.clear();
    try {
        const CISListDataAccessPtr rows = GetDataAccess();
        VQVerifyNotNull(rows.get());
        rows->LoadColumns();
        rows->Sort(m_initialSortColumn, m_initialAscending);
        HRESULT result = S_OK;
        for (CVQISListCtrlWrapperBase* display : {m_displays.list, m_displays.thumbs, m_displays.report}) {
            VQVerifyNotNull(display);
            const HRESULT hr = display->AttachDataAccess(rows);
            if (hr != S_OK)
                result = hr;
        }
        ReloadContents();
        ShowItem(SISKey(), true);
        UpdateInManager();
        return result;
    } catch (const CVQError& error) {
        m_initialised = false;
        return error.GetCode();
    }
}

// Takes the displays off the row source and drops the remembered keys, which belong to the
// catalogue being left. With m_initialised false, Update, Activate and GetItemAtPoint do nothing
// until the next Initialise.
void CAppViewCatListBaseImpl::Release()
{
    for (CVQISListCtrlWrapperBase* display : {m_displays.list, m_displays.thumbs, m_displays.report}) {
        if (display)
            display->DetachDataAccess();
    }
    m_remembered.clear();
    m_initialised = false;
}

unsigned CAppViewCatListBaseImpl::GetItemCount()
{
    const CISListDataAccessPtr rows = GetDataAccess();
    return rows ? rows->GetRowCount() : 0;
}

void CAppViewCatListBaseImpl::UpdateInManager()
{
    // The manager is held weakly: when it has gone, or does not list this view, there is nothing
    // to update.
    const auto manager = m_env.viewManager.lock();
    std::size_t index = 0;
    if (manager && manager->FindViewIndex(GetId(), index))
        manager->UpdateView(index);
}

// Without a manager the answer is false, and since SyncSelection asks here first, such a view
// hands no selection to the model.
bool CAppViewCatListBaseImpl::IsActiveView()
{
    const auto manager = m_env.viewManager.lock();
    return manager && IsCurrentAppView(*manager, std::static_pointer_cast<RKUIMFC::CAppViewI>(shared_from_this()));
}

// Reloads the display and, with select, chooses a row: the one being renamed, else key, else row 0
// when key is empty. With no rows, SyncSelection runs instead, so that the model's selection is
// emptied. m_remembered is read back from the display at the end, because SyncSelection returns
// early for a view that is not active, and Activate needs the keys later.
void CAppViewCatListBaseImpl::ShowItem(const SISKey& key, bool select)
{
    UpdateViewBarCaption();
    const unsigned count = GetItemCount();
    m_current->Reload();
    if (count == 0 && select)
        SyncSelection(true);
    if (count == 0 || !select)
        return;
    // The row whose name is being typed keeps the focus (moving it would apply the name).
    SISKey shown = key;
    std::wstring typed;
    if (SISKey renamed; m_current->GetItemBeingRenamed(renamed, typed))
        shown = renamed;
    if (shown.IsNull() && !m_current->GetItemKeyAt(0, shown))
        return;
    m_current->SetItemSelFocus(shown, true, true);
    SISKey focused;
    SISKeyArray keys;
    if (GetSelection(focused, keys))
        m_remembered = keys.empty() ? SISKeyArray{focused} : keys;
}

void CAppViewCatListBaseImpl::ReloadAndShow(const SISKey& key, bool select)
{
    ReloadContents();
    ShowItem(key, select);
}

// Reads the rows again without losing the user's place. The selected row's number and the focused
// key are taken first, since both describe the display as it was before RereadContents.
void CAppViewCatListBaseImpl::RefreshKeepFocus()
{
    int row = -1;
    if (!m_current->GetFirstSelectedRow(row))
        row = -1;
    // The focused item keeps the focus where it still is among the rows (renamed, it may
    // have moved in the order); else the row at the same place is chosen.
    SISKey focused;
    if (!m_current->GetFocusedItem(focused))
        focused = SISKey();
    RereadContents();
    const int count = static_cast<int>(GetItemCount());
    // With five rows and the last one (row 4) deleted, count is 4 and row becomes 3, the new last
    // row.
    if (count > 0 && row >= count)
        row = count - 1;
    SISKey key;
    if (!focused.IsNull() && GetDataAccess()->FindRow(focused) >= 0)
        key = focused;
    else if (count == 0 || row < 0 || !GetDataAccess()->GetItemKey(static_cast<unsigned>(row), key))
        key = SISKey();
    // When no row could be found the key is empty, and ShowItem falls back on row 0, or on
    // emptying the selection when there are no rows.
    ShowItem(key, true);
}

// Stores the display's selection in m_remembered and, with toModel, hands it to the item view
// model under m_hint. A view that is not active returns at once, so that one reloading in the
// background does not replace the selection the active view has set.
void CAppViewCatListBaseImpl::SyncSelection(bool toModel)
{
    if (!IsActiveView())
        return;
    if (GetItemCount() == 0) {
        // The rows went (results replaced by none, the last row deleted): the panes must not
        // go on showing an item the view no longer lists.
        if (const auto model = ISViewModel(); model && toModel)
            model->SetSelection(SISKey(), SISKeyArray(), m_hint);
        return;
    }
    SISKey focused;
    SISKeyArray keys;
    VQVerify(GetSelection(focused, keys));
    if (toModel) {
        if (const auto model = ISViewModel())
            model->SetSelection(focused, keys, m_hint);
    }
    if (!keys.empty())
        m_remembered = keys;
    else if (!focused.IsNull())
        m_remembered = SISKeyArray{focused};
}

// Makes the view the active one, then brings folder, selection and navigation list into line with
// it. SetActiveView has to come before the selection, because SyncSelection does nothing in an
// inactive view. A view that is already active leaves at the first test, so repeated clicks cost
// nothing more.
void CAppViewCatListBaseImpl::Activate()
{
    RunHandlerGuarded(L"CAppViewCatListBaseImpl::Activate", [&] {
        const auto manager = m_env.viewManager.lock();
        if (!m_initialised || !manager || IsActiveView())
            return;
        manager->SetActiveView(std::static_pointer_cast<RKUIMFC::CAppViewI>(shared_from_this()));
        MakeFolderCurrent();
        if (GetItemCount() > 0) {
            // SelectItems gets a copy: it takes its keys by reference, and the selection change it
            // sets off can assign m_remembered while they are still in use.
            if (!m_remembered.empty())
                SelectItems(SISKeyArray(m_remembered));
            else
                SyncSelection(true);
        }
        PublishRowsToNavigation();
    });
}

// Gives out a test that may be kept longer than the view, so it holds a weak pointer and not this.
// Once the view is gone it answers true, as it does for a view that is not hidden behind another.
std::function<bool()> CAppViewCatListBaseImpl::LeadsNavigation()
{
    return [weak = weak_from_this()] {
        const auto view = std::dynamic_pointer_cast<CAppViewCatListBaseImpl>(weak.lock());
        return !view || !view->IsBehindAnotherView();
    };
}

bool CAppViewCatListBaseImpl::IsBehindAnotherView()
{
    // A page of a tab container that is not the current one is hidden, with the view in it.
    const QWidget* widget = CWidgetHostWnd::WidgetOf(GetWnd());
    // isVisibleTo asks whether the widget would show if its window did. A hidden main window
    // therefore does not count as being behind another view; a hidden page in between does.
    return widget && widget->parentWidget() && !widget->isVisibleTo(widget->window());
}

// Hands over the keys of the rows in their present order. Rows that have no key are left out, and
// without a row source the list is empty.
void CAppViewCatListBaseImpl::PublishRowsToNavigation()
{
    if (!m_env.navigation)
        return;
    SISKeyArray keys;
    const CISListDataAccessPtr rows = GetDataAccess();
    for (unsigned row = 0; rows && row < rows->GetRowCount(); ++row) {
        SISKey key;
        if (rows->GetItemKey(row, key))
            keys.push_back(key);
    }
    m_env.navigation->SetISList(keys);
}

// Repaints without reading rows again or sorting them. The first changed item found among the rows
// is enough, because the repaint covers the whole visible surface; false means that none of the
// changed items is listed here.
bool CAppViewCatListBaseImpl::RedrawChangedRows(const CVQMVCMsgISChangedImpl& message)
{
    const CISListDataAccessPtr rows = GetDataAccess();
    if (!rows || !m_current)
        return false;
    for (const SISChangeRecord& record : message.GetISRefs()) {
        if (rows->FindRow(record.key) >= 0) {
            QWidget* control = m_current->GetControl();
            // An update of the scroll area itself would not repaint its viewport, where the rows
            // are.
            if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
                area->viewport()->update();
            else if (control)
                control->update();
            return true;
        }
    }
    return false;
}

// Collects the selected keys by walking positions, where 0 marks the end and GetNextSelectedItem
// moves on to the next. Without a focused item the first selected one stands in for it. An empty
// selection is still a success, with an empty focused key if nothing has the focus. The two
// results are assigned at the end, so a failure on the way leaves the caller's values alone.
bool CAppViewCatListBaseImpl::GetSelection(SISKey& focused, SISKeyArray& keys)
{
    try {
        VQVerifyNotNull(CatalogModel().get());
        VQVerifyNotNull(m_current);
        SISKeyArray selected;
        int position = m_current->GetFirstSelectedPosition();
        while (position != 0) {
            SISKey key;
            VQVerify(m_current->GetNextSelectedItem(position, key));
            selected.push_back(key);
        }
        SISKey focus;
        if (!m_current->GetFocusedItem(focus) && !selected.empty())
            focus = selected.front();
        focused = focus;
        keys = std::move(selected);
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

bool CAppViewCatListBaseImpl::GetFocusedIS(SISKey& key)
{
    return m_current && m_current->GetFocusedItem(key) && !key.IsNull();
}

bool CAppViewCatListBaseImpl::SelectItem(const SISKey& key, bool scroll)
{
    try {
        m_current->ClearSelection();
        m_current->SetItemSelFocus(key, true, true);
        if (scroll)
            m_current->EnsureVisible(key);
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

bool CAppViewCatListBaseImpl::SelectItems(const SISKeyArray& keys)
{
    if (keys.empty() || !m_current)
        return false;
    if (keys.size() == 1)
        return SelectItem(keys.front(), true);
    const CISListDataAccessPtr rows = GetDataAccess();
    // Each row selected below may report a change; with the flag down these reports are dropped,
    // and the model does not see half-built selections. The flag must be up again before
    // OnSelectionChanged, whose single call then publishes the result.
    m_selectionSync = false;
    RunHandlerGuarded(L"CAppViewCatListBaseImpl::SelectItems", [&] {
        for (const SISKey& key : keys) {
            if (rows && rows->FindRow(key) >= 0)
                m_current->SetItemSelFocus(key, key == keys.front(), true);
        }
    });
    m_selectionSync = true;
    OnSelectionChanged();
    return true;
}

void CAppViewCatListBaseImpl::SelectAll()
{
    if (m_current)
        m_current->SelectAll();
}

bool CAppViewCatListBaseImpl::EditItemLabel(const CVQISPtr& item)
{
    try {
        SISKey key;
        const CISListDataAccessPtr rows = GetDataAccess();
        if (!item || GetISRef(*item, key) != 1 || !rows || rows->FindRow(key) < 0)
            return false;
        m_current->setFocus();
        return m_current->EditLabel(key);
    } catch (const CVQError&) {
        return false;
    }
}

// Sorts the shared rows and, if asked, puts selection and focus back. These are kept by key, since
// a sort changes the row numbers: with ten rows, reversing the direction can take an item from row
// 0 to row 9. m_sorting keeps OnSelectionChanged quiet meanwhile; it is lowered on the error path
// too, as the view would otherwise stop publishing its selection.
void CAppViewCatListBaseImpl::ApplySort(bool keepSelection, int columnId, bool ascending)
{
    m_sorting = true;
    try {
        const CISListDataAccessPtr rows = GetDataAccess();
        int oldColumn = -1;
        bool oldAscending = true;
        // Nothing is done when column and direction are already the ones asked for. Rows for which
        // GetSort answers false are sorted in any case.
        if (rows && (!rows->GetSort(oldColumn, oldAscending) || oldColumn != columnId || oldAscending != ascending)) {
            SISKeyArray selected;
            SISKey focused;
            if (keepSelection) {
                int position = m_current->GetFirstSelectedPosition();
                SISKey key;
                while (position != 0 && m_current->GetNextSelectedItem(position, key))
                    selected.push_back(key);
                if (rows->GetRowCount() == 0 || !m_current->GetFocusedItem(focused))
                    focused = SISKey();
            }
            rows->Sort(columnId, ascending);
            if (keepSelection) {
                m_current->ClearSelection();
                for (const SISKey& key : selected)
                    m_current->SetItemSelFocus(key, key == focused, true);
            }
        }
    } catch (...) {
        m_sorting = false;
        throw;
    }
    m_sorting = false;
}

void CAppViewCatListBaseImpl::OnSortChanged(int columnId, bool ascending)
{
    RunUserActionGuarded(L"CAppViewCatListBaseImpl::OnSortChanged", [&] {
        // A name being typed goes with its item to the item's new row.
        CVQISListCtrlWrapperBase::SNameTyped typed;
        const bool typing = m_current && m_current->TakeNameTyped(typed);
        try {
            ApplySort(true, columnId, ascending);
        } catch (...) {
            // The name being typed is put back after a failed sort as well, so that the error does
            // not cost the user the text.
            if (typing)
                m_current->ResumeNameTyped(typed);
            throw;
        }
        if (typing)
            m_current->ResumeNameTyped(typed);
        // The other displays share the row source, which is already in its new order, so only
        // their sort indicator needs an update.
        for (CVQISListCtrlWrapperBase* display : {m_displays.list, m_displays.thumbs, m_displays.report}) {
            if (display && display != m_current)
                display->UpdateSortIndicator();
        }
    });
}

void CAppViewCatListBaseImpl::OnSelectionChanged()
{
    RunHandlerGuarded(L"CAppViewCatListBaseImpl::OnSelectionChanged", [&] {
        if (m_selectionSync && !m_sorting && IsActiveView())
            SyncSelection(true);
    });
}

bool CAppViewCatListBaseImpl::CanRename(const SISKey& key)
{
    CVQISPtr item;
    return SUCCEEDED(LoadISByRef(key, item)) && item && !IsStoredRootIS(item);
}

void CAppViewCatListBaseImpl::Rename(const SISKey& key, const std::wstring& text)
{
    // A display hands the new name over while its editor is still open. The new name
    // reloads the rows, and rows reloaded under an open editor would take the keyboard
    // focus away from the list (to whatever window comes next): the name is set once the
    // editor has closed and given the focus back to its control.
    if (m_wnd) {
        // The window is the context of the queued call: if it is destroyed first, Qt drops the
        // call, and with it the use of this. key and text are captured by value, because the
        // caller's references may be gone when the call runs.
        QMetaObject::invokeMethod(m_wnd, [this, key, text] { ApplyRename(key, text); }, Qt::QueuedConnection);
        return;
    }
    ApplyRename(key, text);
}

void CAppViewCatListBaseImpl::ApplyRename(const SISKey& key, const std::wstring& text)
{
    RunUserActionGuarded(L"CAppViewCatListBaseImpl::ApplyRename", [&] {
        CVQISPtr item;
        ThrowIfFailed(LoadISByRef(key, item));
        if (!item || !IsValidObjectName(text))
            return;
        // Read before the name is set, so that RefocusRenamed gives the keyboard back only to a
        // display that had it when the rename began.
        const bool focused = m_current && m_current->GetControl() && m_current->GetControl()->hasFocus();
        SetISAlias(item, text);
        // The change reaches the view later, through the engine's queue: the rows read
        // again then keep this row focused.
        RefocusRenamed(key, focused);
    });
}

void CAppViewCatListBaseImpl::RefocusRenamed(const SISKey& key, bool focus)
{
    if (!m_current)
        return;
    m_current->ClearSelection();
    m_current->SetItemSelFocus(key, true, true);
    m_current->EnsureVisible(key);
    if (focus && m_current->GetControl() && !m_current->GetControl()->hasFocus())
        m_current->GetControl()->setFocus();
}

void CAppViewCatListBaseImpl::ExecuteDisplayCommand(UINT command)
{
    if (m_current)
        m_current->ExecuteCommand(command);
}

void CAppViewCatListBaseImpl::UpdateDisplayCommandUI(UINT command, bool& enabled, bool& checked)
{
    if (m_current)
        m_current->UpdateCommandUI(command, enabled, checked);
}

void CAppViewCatListBaseImpl::ShowHeaderMenu(const QPoint& screenPoint)
{
    if (m_current)
        m_current->ShowColumnsMenu(screenPoint);
}

void CAppViewCatListBaseImpl::OnSetFocus()
{
    Activate();
    if (m_current && m_current->GetControl() && !m_current->GetControl()->hasFocus())
        m_current->GetControl()->setFocus();
}

void CAppViewCatListBaseImpl::OnLButtonDown(UINT, SPoint) { Activate(); }

void CAppViewCatListBaseImpl::OnRButtonDown(const QPoint&) { OnSetFocus(); }

// Works on the first selected row, not on the focused one. The view's OpenItem has the first say;
// the default command runs only when it answers false.
void CAppViewCatListBaseImpl::OnDefaultAction()
{
    SISKey focused;
    SISKeyArray keys;
    if (!GetSelection(focused, keys) || keys.empty())
        return;
    if (!OpenItem(keys.front()))
        RunDefaultCommand(keys.front());
}

// Offers the key to the view's own OnViewKey first, and only then treats Return as the default
// command on the focused item. The result tells the caller whether the key was used up.
bool CAppViewCatListBaseImpl::OnKeyDown(int key, int, Qt::KeyboardModifiers modifiers)
{
    bool handled = false;
    RunUserActionGuarded(L"CAppViewCatListBaseImpl::OnKeyDown", [&] {
        SISKey focused;
        if (!m_current || !m_current->GetFocusedItem(focused))
            focused = SISKey();
        if (OnViewKey(key, modifiers, focused)) {
            handled = true;
            return;
        }
        // The keypad modifier is not among those tested, so that Enter on the keypad counts as
        // plain too.
        const bool plain = !(modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain && focused.id != 0) {
            RunDefaultCommand(focused);
            handled = true;
        }
    });
    return handled;
}

// Settles what a command works on. The view's GetContextTarget is asked first, and its items are
// taken as they are if there are some. When it answers true without items, its extra and filter
// stay and only the items come from the selected rows. An item that cannot be loaded throws, which
// the two callers here leave to RunUserActionGuarded.
SCatListCommandTarget CAppViewCatListBaseImpl::GetCommandTarget(const SISKey& key)
{
    VQVerifyNotNull(CatalogModel().get());
    SCatListCommandTarget target;
    const bool own = GetContextTarget(key, target.items, target.extra, target.filter);
    if (own && target.items && target.items->GetCount() > 0)
        return target;
    // A call that answered false may still have written to these two, so they are emptied before
    // the selected rows are used.
    if (!own) {
        target.extra = nullptr;
        target.filter.reset();
    }
    auto selected = std::make_shared<CVQISColEx>();
    int position = m_current->GetFirstSelectedPosition();
    SISKey rowKey;
    while (position != 0 && m_current->GetNextSelectedItem(position, rowKey)) {
        CVQISPtr item;
        ThrowIfFailed(LoadISByRef(rowKey, item));
        if (item)
            selected->AddUnique(item);
    }
    target.items = std::move(selected);
    return target;
}

void CAppViewCatListBaseImpl::ShowRowContextMenu(const SISKey& key, const QPoint& screenPoint)
{
    RunUserActionGuarded(L"CAppViewCatListBaseImpl::ShowRowContextMenu", [&] {
        const SCatListCommandTarget target = GetCommandTarget(key);
        // The filter is passed as a plain pointer, so target has to live until the menu call
        // returns.
        m_itemMenu->ShowRowContextMenu(target.items, target.extra, target.filter.get(), m_current, screenPoint);
    });
}

void CAppViewCatListBaseImpl::RunDefaultCommand(const SISKey& key)
{
    RunUserActionGuarded(L"CAppViewCatListBaseImpl::RunDefaultCommand", [&] {
        const SCatListCommandTarget target = GetCommandTarget(key);
        m_itemMenu->ExecuteDefaultCommand(target.items, target.extra, target.filter.get());
    });
}

// Sends a model message to the matching handler of the view. Added and changed messages that carry
// m_hint come from this view's own changes and are skipped; deletions are handled whatever their
// hint. SyncSelection gets false here: it refreshes m_remembered, but with rows left it does not
// hand the selection back to the model.
void CAppViewCatListBaseImpl::Update(RKMVC::CSubjectI*, int hint, RKMVC::CMessageI* message)
{
    if (!message || !m_initialised)
        return;
    RunHandlerGuarded(L"CAppViewCatListBaseImpl::Update", [&] {
        if (const auto* added = VQMsgAs<CVQMVCMsgISAddedImpl>(message)) {
            if (hint != m_hint)
                OnItemsAdded(*added);
        } else if (const auto* changed = VQMsgAs<CVQMVCMsgISChangedImpl>(message)) {
            if (hint != m_hint) {
                OnItemsChanged(*changed);
                SyncSelection(false);
            }
        } else if (const auto* deleted = VQMsgAs<CVQMVCMsgISDeletedImpl>(message)) {
            // A name being typed for an item that went is handed over by the rows read again
            // as Return hands it: the rename, which runs once the deletion is done, is
            // refused in the catalogue's words over the list.
            OnItemsDeleted(*deleted);
            SyncSelection(false);
        }
    });
}

// Resets the rows of the changed items and puts the list in order again. A record counts only if
// value1 has the bit 4 or value2 the bit 1: 6 and 0 pass, 2 and 0 do not. The result says whether
// a listed row was reset; if none was, rows, order and selection stay untouched.
bool CAppViewCatListBaseImpl::UpdateChangedRows(const CVQMVCMsgISChangedImpl& message)
{
    const CISListDataAccessPtr rows = GetDataAccess();
    if (!rows)
        return false;
    bool changed = false;
    for (const SISChangeRecord& record : message.GetISRefs()) {
        if ((record.value1 & 4) == 0 && (record.value2 & 1) == 0)
            continue;
        const int row = rows->FindRow(record.key);
        if (row >= 0) {
            // The reset comes before the sort below, so that the sort works with the item's new
            // values and not with those kept for the row.
            rows->ResetRow(static_cast<unsigned>(row));
            changed = true;
        }
    }
    if (changed) {
        int column = -1;
        bool ascending = true;
        // The same column and direction are applied again, because a new value can move the row.
        // ApplySort would not do here, as it leaves out a sort that is already set.
        // RefreshKeepFocus then finds the focused item by its key in its new place.
        if (rows->GetSort(column, ascending))
            rows->Sort(column, ascending);
        RefreshKeepFocus();
    }
    return changed;
}

} // namespace QBUI
