/*
 * Builds and runs the main window around one command path. A menu item, shortcut or toolbar button
 * reaches RunCommand through the action set, goes on to OnCmdMsg and is offered to the controller
 * chain, the active view and the frame's own table in turn; the title is refreshed once the
 * outermost handled command ends. Model messages arrive by two ways: Update keeps the selection
 * panes current, and a separate observer keeps the title current. The constructor prepares what
 * later calls rely on, Create makes the rest in a fixed order, and OpenCatalogLayout and
 * CloseCatalogLayout then switch bars, views and central widget between the two states. The
 * engine, the command bars and the flag m_catalogOpen are shared by nearly all these steps.
 */
#include "app/shell/frame/CMainFrame.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/queue/CVQEngEventsProc.h"
#include "app/shell/catalog/CCmdCtrlCatalog.h"
#include "app/shell/common/CCmdCtrlCmn.h"
#include "app/shell/edit/CCmdCtrlEdit.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CFrameCommandBars.h"
#include "app/shell/frame/VQFrameTexts.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/layout/CLayoutFile.h"
#include "app/shell/scan/VQScanUI.h"
#include "app/shell/menus/VQFrameMenus.h"
#include "app/shell/search/CCmdCtrlSearch.h"
#include "app/shell/themes/CAppThemeInfoBase.h"
#include "app/shell/viewcmds/CCmdCtrlView.h"
#include "app/views/CVQAppViewI.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "platform/ui/commands/CCommandActions.h"
#include "platform/ui/events/WidgetMsg.h"
#include "platform/ui/executor/GuiThread.h"
#include "platform/ui/statusbar/CStatusBarPanes.h"
#include "platform/ui/widgets/WndMessageEvent.h"
#include "uifw/resources/VQResourceManager.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/commandbars/VQCommandBars.h"
#include "uifw/widgets/containers/CAppViewContainerTabImpl.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "uifw/widgets/markup/CMarkupPane.h"
#include "uifw/widgets/routing/VQWidgetRouting.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"
#include "uifw/widgets/wndhelpers/VQSaveChangesBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>

#include <algorithm>
#include <filesystem>

namespace QBUI {

namespace {

constexpr UINT kAppNameString = 101;
constexpr UINT kStartPageString = 10072;
constexpr UINT kSavePromptString = 9502;
constexpr UINT kCancelString = 2;
constexpr UINT kAcceleratorTable = 109;
constexpr UINT kMenuBarOpen = 11301;
constexpr UINT kMenuBarNone = 11302;
// Command ids and string ids are separate number ranges: 101 is the application name as a string
// above and the command for a new catalogue here.
constexpr UINT kCommandNewCatalog = 101;
constexpr UINT kCommandOpenCatalog = 102;
constexpr UINT kCommandExit = 57665;
constexpr int kCatalogTreeKind = 2;
constexpr int kTabContainerId = 1;

// The entries whose runs are made when their menu opens.
constexpr UINT kDynamicEntries[] = {57616, 11101, 301};

// Set near the end of a successful Create and cleared by the destructor, so
// GetMainFrameCommandBars finds no frame while the window is still being built. It is a plain
// pointer, to be read on the GUI thread.
CMainFrame* g_mainFrame = nullptr;

// The frame's drawing held off while its layout changes, released however the change ends.
class CDrawingLock {
public:
    explicit CDrawingLock(QWidget& widget) : m_widget(widget) { m_widget.setUpdatesEnabled(false); }
    ~CDrawingLock() { m_widget.setUpdatesEnabled(true); }
    CDrawingLock(const CDrawingLock&) = delete;
    CDrawingLock& operator=(const CDrawingLock&) = delete;

private:
    QWidget& m_widget;
};

// The last part of a path: "a/b.txt" gives "b.txt". An empty path, or one that ends in a
// separator, gives an empty name.
std::wstring FileNameOf(const std::wstring& path)
{
    return std::filesystem::path(path).filename().wstring();
}

// Each view of the manager that takes part in the open catalogue.
template <class Fn>
void ForEachAppView(RKUIMFC::CAppViewManager& manager, Fn fn)
{
    // The loop goes by index and reads the count on each pass, so fn must not add or remove views.
    // If it removed the view at 1, the next one would move into its place and be passed over.
    // Views without the CVQAppViewI interface are skipped.
    for (std::size_t i = 0; i < manager.GetViewCount(); ++i) {
        if (CVQAppViewPtr view = QueryVQAppViewI(manager.GetViewAt(i)))
            fn(*view);
    }
}

} // namespace

// Refreshes the frame's title after every message of the models it observes, so that the
// modified mark follows them. It leaves the models that are still there when it goes.
class CMainFrame::CTitleObserver : public RKMVC::CObserverI {
public:
    explicit CTitleObserver(CMainFrame& frame) : m_frame(frame)
    {
        // Attaches to the models listed at this moment; a model added to the list later is not
        // observed. Null entries are passed over.
        for (const CVQAppModelPtr& model : GetAppModels()) {
            if (!model)
                continue;
            model->Attach(this);
            // Held weakly, so the observer does not prolong a model's life, and the destructor can
            // tell which models still exist before it detaches from them.
            m_models.push_back(model);
        }
    }
    ~CTitleObserver() override
    {
        for (const std::weak_ptr<CVQAppModelI>& weak : m_models) {
            if (CVQAppModelPtr model = weak.lock())
                model->Detach(this);
        }
    }
    CTitleObserver(const CTitleObserver&) = delete;
    CTitleObserver& operator=(const CTitleObserver&) = delete;

    // Sender, hint and message are ignored because UpdateTitle works everything out anew. Frequent
    // messages cost little at the window, as an unchanged title is not set again.
    void Update(RKMVC::CSubjectI*, int, RKMVC::CMessageI*) override { m_frame.UpdateTitle(); }

private:
    CMainFrame& m_frame;
    std::vector<std::weak_ptr<CVQAppModelI>> m_models;
};

// Members are initialised in the order the class declares them, not the order written here.
// m_commandBars is built from *m_actions, so m_actions must stay declared before it.
CMainFrame::CMainFrame(std::shared_ptr<CVQUIEngine> engine, CVQSettingsFilePtr settings, QWidget* parent)
    : QMainWindow(parent),
      m_engine(std::move(engine)),
      m_settings(std::move(settings)),
      m_catalogModel(FindAppModel<CVQAppModelCatalogImpl>()),
      m_viewModel(FindAppModel<CVQAppModelISViewImpl>()),
      m_chain(std::make_shared<RKMVC::CChainControllerImpl>()),
      m_scanDialogs(std::make_unique<SScanDialogSeams>()),
      m_host(std::make_unique<QBUI::CWidgetHostWnd>(this, false)),
      m_actions(new QBUI::CCommandActions(this)),
      m_commandBars(std::make_unique<CFrameCommandBars>(*this, *m_actions)),
      m_central(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("mainFrame"));
    m_host->SetViewport(this);
    m_central->setObjectName(QStringLiteral("centralArea"));
    setCentralWidget(m_central);
    // Registered here and not in Create, so that SetMenuFill finds these three ids as soon as the
    // frame exists, before any menu is loaded.
    for (UINT id : kDynamicEntries)
        m_commandBars->SetDynamicEntries(id, std::make_shared<CDynamicMenuEntries>());
    connect(m_actions, &QBUI::CCommandActions::commandTriggered, this,
            [this](int id) { RunCommand(static_cast<UINT>(id)); });
    AddFrameHandlers();
}

CMainFrame::~CMainFrame()
{
    // The observer goes first, so that no model message can call UpdateTitle while the frame is
    // being taken down.
    m_titleObserver.reset();
    // Cleared only when it points to this frame; a frame whose Create failed never set it and must
    // not clear another's.
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

bool CMainFrame::Create()
{
    // The order matters. The layout needs the engine's view manager, ReloadUITexts fills the menu
    // bar that BuildCommandBars has emptied, and ShowStartPage can only switch to a page that
    // CreateStartPage has made.
    try {
        // The command bars exist before the engine, whose view manager shows its menus on them.
        m_engine->AttachToFrame(this, m_commandBars.get());
        m_layout = std::make_unique<CLayoutFile>(*m_engine->GetViewManager(), this, m_settings);
        ApplyAccelerators();
        CreateStatusBar();
        CreateControllers();
        InstallFrameMenuFills(*this, m_engine);
        BuildCommandBars(false);
        ReloadUITexts(false);
        CreateStartPage();
        ShowStartPage(true);
        OnThemeChanged();
        // From here on GetMainFrameCommandBars hands out the bars. Nothing after this line reports
        // failure by returning false itself; only a thrown error still leads to the handlers
        // below.
        g_mainFrame = this;
        m_titleObserver = std::make_unique<CTitleObserver>(*this);
        UpdateTitle();
        return true;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CMainFrame::Create", error);
    } catch (const CVQRCError&) {
        CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, L"CMainFrame::Create: a resource of the main window is missing");
    }
    return false;
}

void CMainFrame::ApplyAccelerators()
{
    SAcceleratorTable table;
    // A missing table is an error for the whole window: the exception ends Create, which logs it
    // and returns false.
    if (!GetCurrentResourceManager()->LoadAccelerators(table, kAcceleratorTable))
        throw CVQRCError();
    // Gives the actions their keys. The loop below then adds each action to the window itself,
    // because Qt only serves a shortcut whose action belongs to some widget. An id with two keys
    // in the table is added twice, which Qt treats as moving the same action.
    VQCmdBars::ApplyAccelerators(table, *m_actions);
    // A shortcut works wherever the focus is in the window, also for a command that the
    // bars of the current state do not show.
    for (const SAccelerator& key : table.keys)
        addAction(m_actions->Action(static_cast<int>(key.id)));
}

void CMainFrame::CreateStatusBar()
{
    // m_statusBar is null until this point, which is why the methods that write panes test it
    // first.
    m_statusBar = new QBUI::CStatusBarPanes(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->AddLeftPane(kPaneState, 20, 0);
    // The focused item's name is shown whole: the pane is at least 250 wide and takes the room left.
    m_statusBar->AddLeftPane(kPaneFocusedItem, 250, 1);
    m_statusBar->AddLeftPane(kPaneSelection, 500, 1);
    setStatusBar(m_statusBar);
}

void CMainFrame::CreateControllers()
{
    // The command controllers join the chain as their commands come; the chain is the
    // viewport's controller and the item-view model its model.
    SetController(m_chain);
    // The model lookup in the constructor may have found nothing; the frame then runs without a
    // selection model, and the code that uses m_viewModel checks for that.
    if (m_viewModel)
        SetModel(m_viewModel);
    BindWindow(m_host.get());
    RouteWidgetMessages(this, *this);
    VQCmdBars::BindCommandState(*m_actions, *this);
    m_itemController = std::make_shared<CCmdCtrlIS>(SCatalogUIEnv{this, m_engine});
    // Scan dialogs set before Create are waiting in m_scanDialogs; they reach the new item
    // controller here.
    FillItemScanSeams();
    AddController(m_itemController);
    AddController(std::make_shared<CCmdCtrlCmn>(SCatalogUIEnv{this, m_engine}));
    m_catalogController = std::make_shared<CCmdCtrlCatalog>(SCatalogUIEnv{this, m_engine});
    AddController(m_catalogController);
    SViewCmdEnv viewEnv{m_engine, m_engine->GetExecutor(), {}, {}};
    // Evaluated at each call, not now. It yields no pane until OpenCatalogLayout has finished and
    // set m_catalogOpen, so a view command cannot open a pane in a half-built layout, and again
    // none after the catalogue is closed.
    viewEnv.openPane = [this](int kind) -> RKUIMFC::CAppViewPtr {
        const std::shared_ptr<CVQCatalog> catalog = m_catalogModel ? m_catalogModel->GetCatalog() : nullptr;
        if (!m_layout || !m_catalogOpen || !catalog)
            return nullptr;
        return m_layout->OpenDefaultPane(kind, catalog);
    };
    m_viewController = std::make_shared<CCmdCtrlView>(std::move(viewEnv));
    // Locating a found item goes through the scan commands' locating (catalogue list).
    m_viewController->SetLocateIS([this](const SISKey& key) {
        // The environment is made anew for each call, so it uses the scan dialogs set last, even
        // when they came after Create.
        LocateIS(MakeScanUIEnv(SCatalogUIEnv{this, m_engine}, *m_scanDialogs), key);
    });
    AddController(m_viewController);
    AddController(std::make_shared<CCmdCtrlEdit>(SCatalogUIEnv{this, m_engine}));
    // The window libraries of the results and form views fill the search views
    // (SetSearchViews); until then the searches that need them stay disabled.
    m_searchController = std::make_shared<CCmdCtrlSearch>(SSearchUIEnv{this, m_engine, {}, {}},
                                                          [this] { return m_commandBars->GetQuickSearchEdit(); });
    AddController(m_searchController);
    // The selection message: 0x8073 to the frame, whose chain turns a burst into one event.
    if (m_viewModel) {
        // The model is shared and can outlive the window. The QPointer turns null when the frame
        // is destroyed, so a late selection change then does nothing.
        m_viewModel->SetSelectionMessage([frame = QPointer<CMainFrame>(this)] {
            LRESULT result = 0;
            if (frame)
                frame->OnWndMsg(CCmdCtrlView::kMsgSelectionChanged, 0, 0, &result);
        });
    }
}

void CMainFrame::SetScanDialogs(SScanDialogSeams dialogs)
{
    *m_scanDialogs = std::move(dialogs);
    // Before Create there is no item controller yet and the dialogs are only stored;
    // CreateControllers hands them over. After Create they must be passed on at once.
    if (m_itemController)
        FillItemScanSeams();
}

void CMainFrame::FillItemScanSeams()
{
    m_itemController->SetScanSeams(MakeItemScanSeams(MakeScanUIEnv(SCatalogUIEnv{this, m_engine}, *m_scanDialogs)));
}

bool CMainFrame::SetMenuFill(UINT id, MenuFill fill)
{
    // False means that no entries object is registered under the id. Otherwise only the fill
    // inside that shared object is replaced, so whoever holds the object uses the new fill without
    // being bound again.
    const std::shared_ptr<CDynamicMenuEntries> entries = m_commandBars->GetDynamicEntries(id);
    if (!entries)
        return false;
    entries->SetFill(std::move(fill));
    return true;
}

void CMainFrame::AddController(const RKMVC::CControllerPtr& controller)
{
    // Only a controller the chain accepted is plugged into the window host; one it refuses is left
    // unplugged.
    if (m_chain->AddController(controller))
        controller->PlugIn(m_host.get());
}

void CMainFrame::CreateStartPage()
{
    // A missing string throws here and markup that does not parse throws below; either makes
    // Create fail.
    const std::wstring markup = LoadResStringOrThrow(kStartPageString);
    auto* page = new XTPExt::CMarkupPane(m_central);
    page->setObjectName(QStringLiteral("startPage"));
    // The commands are posted, so the page's own click handling has returned before a command runs
    // that may replace the page with the tabs. The handler returns true for an unknown tag too,
    // which then has no effect.
    page->SetHyperlinkHandler([this](const std::wstring& tag) {
        if (tag == L"Open")
            QBUI::PostWidgetMsg(this, {WM_COMMAND, kCommandOpenCatalog, 0});
        else if (tag == L"Create")
            QBUI::PostWidgetMsg(this, {WM_COMMAND, kCommandNewCatalog, 0});
        return true;
    });
    if (!page->SetMarkupText(markup))
        throw CVQError(E_FAIL, L"The start page does not read: " + page->GetLastError());
    m_central->insertWidget(0, page);
    m_startPage = page;
}

void CMainFrame::AddFrameHandlers()
{
    // These handlers run last, after the chain and, for commands, the active view. They look up
    // the engine's objects and m_updateCheck when called, so they can be registered in the
    // constructor, before those are set.
    CMsgMap& map = m_frameTarget.GetMsgMap();
    map.AddMessage(kMsgDrainEngineEvents, [this](WPARAM, LPARAM) -> LRESULT {
        DrainEngineEvents();
        return 0;
    });
    map.AddMessage(kMsgCheckForUpdate, [this](WPARAM, LPARAM) -> LRESULT {
        if (m_updateCheck)
            m_updateCheck();
        return 0;
    });
    map.AddMessage(kMsgActivateCatalogTree, [this](WPARAM, LPARAM) -> LRESULT {
        ActivateCatalogTree();
        return 0;
    });
    map.AddCommand(kCommandExit, [this] { close(); });
    // The Cancel of the progress panes breaks the operations shown there.
    map.AddCommand(kPaneProgressCancel, [this] {
        if (auto operations = m_engine->GetUIOperations())
            operations->BreakOperations();
    });
}

void CMainFrame::DrainEngineEvents()
{
    // Runs on the message 0x806F, which brings the handling of queued engine events into the
    // window's message flow.
    if (auto processor = m_engine->GetEngineEventsProc())
        processor->ProcessQueue();
}

void CMainFrame::ActivateCatalogTree()
{
    RunHandlerGuarded(L"CMainFrame::ActivateCatalogTree", [&] {
        auto manager = m_engine->GetViewManager();
        std::size_t position = 0;
        // A layout without a catalogue tree is no error: nothing is activated and the focus stays
        // where it is.
        if (!manager || !manager->FindFirstOfKind(kCatalogTreeKind, position))
            return;
        RKUIMFC::CAppViewPtr view = manager->GetViewAt(position);
        manager->ActivateView(view->GetId());
        // RouteCmdMsg asks the manager for its active view, so from here on commands the chain
        // does not take go to the tree.
        manager->SetActiveView(view);
        if (CHostWndI* window = view->GetWnd())
            window->SetFocus();
    });
}

void CMainFrame::RunCommand(UINT id)
{
    // Actions and the Cancel button of the progress panes both come through here, so they get the
    // same routing and the same work after the command. Whether anything handled the command is
    // not reported back.
    OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

BOOL CMainFrame::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    // The frame's table is asked only when the chain did not handle the message, so a controller
    // can take over any message the frame would otherwise handle.
    if (BOOL handled = CMFCViewport::OnWndMsg(message, wparam, lparam, result))
        return handled;
    return m_frameTarget.OnWndMsg(message, wparam, lparam, result);
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info)
{
    // Counts the calls in progress, state queries included. If command A runs command B, the depth
    // goes 1, 2, 1, 0: B returns at 1 and skips the follow-up work, A returns at 0 and does it
    // once for both.
    ++m_commandDepth;
    BOOL handled = FALSE;
    try {
        handled = RouteCmdMsg(id, code, extra, info);
    } catch (...) {
        // Without this step an exception would leave the count above 0 for good, and the follow-up
        // work below would never run again.
        --m_commandDepth;
        throw;
    }
    --m_commandDepth;
    // Only once the outermost command is done: one that runs inside another must not have
    // the catalogue closed under the other.
    if (handled && code == CN_COMMAND && m_commandDepth == 0) {
        try {
            // Before the title, because the handler may reopen the catalogue and so change the
            // name and the modified mark.
            if (m_afterCommand)
                m_afterCommand();
            UpdateTitle();
        } catch (const CVQError& error) {
            CRKLog::Instance().LogVQError(L"CMainFrame::OnCmdMsg", error);
        }
    }
    return handled;
}

BOOL CMainFrame::RouteCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info)
{
    if (BOOL handled = CMFCViewport::OnCmdMsg(id, code, extra, info))
        return handled;
    // Then the active view, as a window with its own controllers.
    if (auto manager = m_engine->GetViewManager()) {
        RKUIMFC::CAppViewPtr view;
        if (manager->GetActiveView(view)) {
            CHostWndI* window = view->GetWnd();
            auto* handler = window ? dynamic_cast<RKMVC::CMsgHandlerI*>(window->GetViewport()) : nullptr;
            // If the active view's window had the frame itself as its viewport, calling it would
            // lead back into OnCmdMsg and recurse without end.
            if (handler && handler != this) {
                if (BOOL handled = handler->OnCmdMsg(id, code, extra, info))
                    return handled;
            }
        }
    }
    return m_frameTarget.OnCmdMsg(id, code, extra, info);
}

void CMainFrame::Update(RKMVC::CSubjectI*, int hint, RKMVC::CMessageI* message)
{
    // A change message matters only when it names the focused item; the panes are then read again.
    // It never reaches the selection handling below.
    if (const auto* changed = VQMsgAs<CVQMVCMsgISChangedImpl>(message)) {
        // The focused item's name, kind or size as they are now (a rename).
        SISKey focused;
        const SISChangeRecords& records = changed->GetISRefs();
        if (m_viewModel && m_viewModel->GetSelection(&focused, nullptr) && !focused.IsNull() &&
            std::any_of(records.begin(), records.end(), [&](const SISChangeRecord& r) { return r.key == focused; }))
            UpdateSelectionPanes();
        return;
    }
    if (!message || message->GetKind() != CVQMVCMsgISChangeSelectionImpl::kKind)
        return;
    // The item commands' enabled states belong to the selection that was.
    if (m_itemController)
        m_itemController->ClearUpdateCache();
    if (hint == kSenderHint)
        return;
    UpdateSelectionPanes();
}

void CMainFrame::UpdateTitle()
{
    const std::wstring appName = LoadStringFromCommonRC(kAppNameString);
    std::wstring catalogName;
    if (auto docInfo = m_engine->GetCatalogDocInfo())
        catalogName = FileNameOf(docInfo->GetPath());
    // The name is used only while the catalogue model holds a catalogue; otherwise the title is
    // made from an empty name, even if the document info still has a path.
    const bool open = m_catalogModel && m_catalogModel->GetCatalog();
    const std::wstring title = MakeFrameTitle(open ? catalogName : std::wstring(), appName, IsAnyModelModified());
    // This runs after each model message and each outermost command, so the window is touched only
    // when the text differs.
    if (title == m_title)
        return;
    m_title = title;
    setWindowTitle(QString::fromStdWString(title));
}

void CMainFrame::UpdateSelectionPanes()
{
    if (!m_viewModel || !m_statusBar)
        return;
    // Both texts are made before either pane is written, so an item that fails to load cannot
    // leave one pane new and the other old. No focused item or no selected keys is not a failure:
    // that pane becomes empty.
    try {
        SISKey focused;
        SISKeyArray keys;
        m_viewModel->GetSelection(&focused, &keys);
        CVQISPtr item;
        if (!focused.IsNull()) {
            const HRESULT hr = LoadISByRef(focused, item);
            if (FAILED(hr))
                throw CVQError(hr, std::wstring());
        }
        CVQISColExPtr items;
        if (!keys.empty()) {
            const HRESULT hr = CreateISColFromRefs(keys, items);
            if (FAILED(hr))
                throw CVQError(hr, std::wstring());
        }
        const std::wstring focusedText = item ? MakeFocusedItemPaneText(item) : std::wstring();
        const std::wstring selectionText = items ? MakeSelectionPaneText(*items) : std::wstring();
        m_statusBar->SetPaneText(m_statusBar->CommandToIndex(kPaneFocusedItem), QString::fromStdWString(focusedText));
        m_statusBar->SetPaneText(m_statusBar->CommandToIndex(kPaneSelection), QString::fromStdWString(selectionText));
    } catch (const std::exception&) {
        // The panes keep what they showed.
    }
}

QWidget* CMainFrame::GetTabClient() const
{
    // Null also when the container exists but is not a tab container. Callers look the widget up
    // each time and do not keep it.
    auto manager = m_engine->GetViewManager();
    RKUIMFC::CAppViewContainerPtr container;
    if (!manager || !manager->GetContainer(kTabContainerId, container))
        return nullptr;
    auto tabs = std::dynamic_pointer_cast<RKUIMFC::CAppViewContainerTabImpl>(container);
    return tabs ? tabs->GetTabClient() : nullptr;
}

void CMainFrame::AttachTabClient()
{
    QWidget* tabs = GetTabClient();
    // Can be called repeatedly: a widget already in the stack has an index of 0 or more and is not
    // added again.
    if (tabs && m_central->indexOf(tabs) < 0)
        m_central->addWidget(tabs);
}

void CMainFrame::ShowStartPage(bool show)
{
    // The tab widget must be a page of the stack before it can be made the current one.
    AttachTabClient();
    QWidget* tabs = GetTabClient();
    if (show && m_startPage)
        m_central->setCurrentWidget(m_startPage);
    else if (!show && tabs)
        m_central->setCurrentWidget(tabs);
    m_startPageShown = show;
}

void CMainFrame::BuildCommandBars(bool catalogOpen)
{
    // This also empties the menu bar, and nothing below fills it again. ReloadUITexts has to
    // follow with the same state, as it does in Create, OpenCatalogLayout and CloseCatalogLayout.
    m_commandBars->RemoveAll();
    AttachTabClient();
    if (catalogOpen) {
        // The order of these calls is the order on screen, since each toolbar docks to the right
        // of those before it.
        m_commandBars->AddToolBar(20260, false);
        m_commandBars->AddToolBar(20261, false);
        // The quick-search bar docks at the top only.
        m_commandBars->AddToolBar(20266, false)->setAllowedAreas(Qt::TopToolBarArea);
    } else {
        m_commandBars->AddToolBar(20262, false);
    }
    // The views show their own toolbars in their panes.
    for (UINT id : {20264u, 20265u, 20263u})
        m_commandBars->AddToolBar(id, true);
    m_commandBars->AddContextMenu(11308);
    m_commandBars->AddContextMenu(11309);
}

void CMainFrame::ReloadUITexts(bool catalogOpen)
{
    {
        CDrawingLock lock(*this);
        m_commandBars->ReloadTexts(catalogOpen ? kMenuBarOpen : kMenuBarNone);
        if (auto manager = m_engine->GetViewManager()) {
            // The views' texts are renewed through the manager; windows inside them that hold
            // texts of their own hear of the new language by the broadcast that follows.
            for (std::size_t i = 0; i < manager->GetViewCount(); ++i)
                manager->UpdateView(i);
        }
        QBUI::BroadcastToDescendants(this, {QBUI::kMsgLanguageChanged, 0, 0});
    }
    // Newly loaded bars show the actions as they stand, so their states are asked for again here.
    m_actions->UpdateAll();
    update();
}

void CMainFrame::OnThemeChanged()
{
    // The skin stays the one the engine's theme was chosen for.
    const QBUI::SAppSkin skin = m_engine->GetTheme() ? m_engine->GetTheme()->GetSkin() : QBUI::SAppSkin{};
    m_engine->ApplyTheme(this, skin);
    update();
    // Sent only after the engine has applied the theme, so descendants that read it in response
    // get the new one.
    QBUI::BroadcastToDescendants(this, {kMsgThemeChanged, 0, 0});
}

HRESULT CMainFrame::OpenCatalogLayout(const std::shared_ptr<CVQCatalog>& catalog)
{
    try {
        CDrawingLock lock(*this);
        ShowStartPage(false);
        BuildCommandBars(true);
        ReloadUITexts(true);
        auto manager = m_engine->GetViewManager();
        // A saved layout restores the views without a catalogue, so each must be given it here.
        // The default layout receives the catalogue while it is built and needs no such pass.
        if (m_layout->LoadLayout()) {
            ForEachAppView(*manager, [&catalog](CVQAppViewI& view) { view.Initialise(catalog); });
        } else {
            m_layout->BuildDefaultLayout(catalog);
            // Posted, so the tree is activated and focused only after this method has returned and
            // the layout is complete.
            QBUI::PostWidgetMsg(this, {kMsgActivateCatalogTree, 0, 0});
        }
        // Set last: until then IsCatalogOpen answers as before and the view commands open no
        // panes.
        m_catalogOpen = true;
        m_layout->SetCatalogOpen(true);
    } catch (const CVQError& error) {
        return error.GetCode();
    }
    UpdateTitle();
    return S_OK;
}

void CMainFrame::CloseCatalogLayout()
{
    {
        CDrawingLock lock(*this);
        // Must come first, while the views are still there to be recorded; after CloseAll there
        // would be no arrangement left to save.
        m_layout->SaveLayout();
        BuildCommandBars(false);
        ReloadUITexts(false);
        if (auto manager = m_engine->GetViewManager()) {
            // Each view lets go of the catalogue before the manager closes it, since the caller
            // closes the catalogue itself after this method.
            ForEachAppView(*manager, [](CVQAppViewI& view) { view.Release(); });
            manager->CloseAll();
        }
        m_statusBar->SetPaneText(m_statusBar->CommandToIndex(kPaneFocusedItem), QString());
        m_statusBar->SetPaneText(m_statusBar->CommandToIndex(kPaneSelection), QString());
        ShowStartPage(true);
    }
    m_catalogOpen = false;
    m_layout->SetCatalogOpen(false);
}

bool CMainFrame::AddProgressPanes(VQAppCore::SProgressPanes& panes)
{
    if (!m_statusBar)
        return false;
    const int textPane = m_statusBar->AddPane(kPaneProgressText, 250);
    m_statusBar->SetPaneAlignment(textPane, Qt::AlignRight | Qt::AlignVCenter);
    const int barPane = m_statusBar->AddProgressPane(kPaneProgressBar, 112);
    QProgressBar* bar = m_statusBar->GetProgressBar(barPane);
    bar->show();

    std::wstring caption;
    LoadResString(kCancelString, caption);
    auto* cancel = new QPushButton(QString::fromStdWString(caption));
    // A click must not pull the keyboard focus out of the view the user is working in.
    cancel->setFocusPolicy(Qt::NoFocus);
    if (CAppThemeInfoBase* theme = m_engine->GetTheme())
        theme->ApplyToButton(*cancel);
    // The button's click is its command at the frame, as any control's.
    connect(cancel, &QPushButton::clicked, this, [this] { RunCommand(kPaneProgressCancel); });
    m_statusBar->AddWidgetPane(kPaneProgressCancel, cancel, 50);

    panes.statusBar = m_statusBar;
    panes.progressBar = bar;
    // This is the value AddPane returned, by which the status bar addresses the pane, and not the
    // pane's id 23370.
    panes.textPane = textPane;
    return true;
}

void CMainFrame::RemoveProgressPanes()
{
    if (!m_statusBar)
        return;
    // Removed by id, so taking one pane away does not affect how the next is found.
    for (int id : {kPaneProgressText, kPaneProgressCancel, kPaneProgressBar})
        m_statusBar->RemovePane(id);
}

XTPExt::CMarkupPane* CMainFrame::GetStartPage() const
{
    return m_startPage.data();
}

std::shared_ptr<CVQAppModelISViewImpl> CMainFrame::GetISViewModel() const
{
    VQVerifyNotNull(m_viewModel.get());
    return m_viewModel;
}

bool CMainFrame::OnClose()
{
    try {
        // Without unsaved changes there is no prompt. Otherwise the layout is closed only after
        // the answer, so Cancel or a failed save leaves the window as it was.
        if (IsAnyModelModified()) {
            const std::wstring prompt = LoadResStringOrThrow(kSavePromptString);
            switch (AskSaveChangesTaskBox(prompt)) {
            case 0: // Cancel
                return false;
            case 2: // Yes: go on only when the catalogue was saved.
                // Yes without a save handler counts as not saved and keeps the window open.
                if (!m_save || !m_save())
                    return false;
                break;
            default: // No
                break;
            }
        }
        CloseCatalogLayout();
        return true;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CMainFrame::OnClose", error);
        // An error, such as a missing prompt text, keeps the window open so that changes are not
        // lost unasked.
        return false;
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The exit command also ends up here, as it calls close().
    if (OnClose())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::focusInEvent(QFocusEvent* event)
{
    if (auto manager = m_engine->GetViewManager()) {
        RKUIMFC::CAppViewPtr view;
        if (manager->GetActiveView(view)) {
            if (CHostWndI* window = view->GetWnd()) {
                // The frame passes the focus on to the active view, so keys typed after a return
                // to the window go there. Only without such a view does the default handling
                // apply.
                window->SetFocus();
                return;
            }
        }
    }
    QMainWindow::focusInEvent(event);
}

} // namespace QBUI

bool GetMainFrameCommandBars(CCommandBarsI*& commandBars)
{
    // The thread is tested first, so g_mainFrame is read on the GUI thread only. On false,
    // commandBars is left as the caller had it.
    if (!QBUI::IsGuiThread() || !QBUI::g_mainFrame)
        return false;
    commandBars = &QBUI::g_mainFrame->GetFrameCommandBars();
    return true;
}
