/*
 * Binds the view commands to their actions: showing views, going back, forward and up, locating an
 * item and reporting selection changes. The constructor looks up two models, and AddHandlers then
 * fills the message map with command handlers and, for many of them, update handlers that enable
 * or check the command. Command handlers run inside a guard; update handlers have none, so the
 * tests they call answer false when something is absent. Selection messages take a path of their
 * own, on which OnSelectionMessage merges a burst into one event.
 */
#include "app/shell/viewcmds/CCmdCtrlView.h"

#include "app/core/VQISRefHelpers.h"
#include "app/events/VQAppCoreEvents.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/navigation/CISViewNavigationContext.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/views/CAppViewISI.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/common/VQGuardedCommand.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/lending/CVQCatModuleInventoryI.h"
#include "catalog/lending/CVQCatModulePersonsI.h"
#include "core/errors/VQError.h"
#include "model/item/ISParentChain.h"
#include "model/helpers/ISTreeHelpers.h"
#include "uifw/views/CAppViewManager.h"

namespace QBUI {

namespace {

// The hint with which the up command makes the parent current.
constexpr int kUpHint = 1;

// Engine and manager are both checked before use. The reference does not keep the manager alive,
// so callers use it within one command and do not store it.
RKUIMFC::CAppViewManager& ManagerOf(const std::shared_ptr<CVQUIEngine>& engine)
{
    VQVerifyNotNull(engine.get());
    auto manager = engine->GetViewManager();
    VQVerifyNotNull(manager.get());
    return *manager;
}

// Needs nothing from the controller, so the put-off task can call it after the controller is gone.
void FireSelectionChanged()
{
    CVQEvent<VQAppCore::CEvtISViewSelChanged>::Fire({});
}

// The views whose factory reads a lending module of the open catalogue: without it the view
// cannot be made, so their commands are off.
struct SLendingViewCommand {
    // Has to equal a command id in kViewCommands, because AddHandlers finds the row by it.
    UINT id;
    GUID module;
    GUID iid;
};

constexpr SLendingViewCommand kLendingViewCommands[] = {
    {922, GUID_CM_Inventory, IID_CVQCatModuleInventoryI},
    {923, GUID_CM_Persons, IID_CVQCatModulePersonsI},
};

// Each step can come back empty: no model, no open catalogue, no such module, or a module that
// does not answer the interface. Any of these gives false, which turns the command off.
bool HasCatalogModule(const CVQAppModelCatalogImpl* model, const GUID& module, const GUID& iid)
{
    const std::shared_ptr<CVQCatalog> catalog = model ? model->GetCatalog() : nullptr;
    CVQCatModulePtr found;
    if (!catalog || !catalog->GetModule(module, &found) || !found)
        return false;
    std::shared_ptr<void> answer;
    return found->QueryInterface(iid, answer) && answer;
}

} // namespace

// Shared with the put-off task, which may run after the controller is gone.
struct CCmdCtrlView::SSelectionState {
    // True from just before the event is posted until its task starts or posting fails. Messages
    // that come in between add no event.
    bool eventQueued = false;
};

// Each row holds the command id, the view kind and the way to reach the view: true goes through
// ShowAppViewByKind, false finds the view and activates it. The handlers keep references to these
// rows, which works because the array is static.
const CCmdCtrlView::SViewCommand CCmdCtrlView::kViewCommands[11] = {
    {901, kAppViewISSearchRes, false}, {902, kAppViewISProps, false},     {903, kAppViewCatTree, false},
    {909, kAppViewSearchForm, false},  {910, kAppViewScanLog, true},      {915, kAppViewCatList, false},
    {916, kAppViewItemNotes, false},   {917, kAppViewItemPreview, false}, {919, kAppViewCatOverview, false},
    {922, kAppViewInventory, true},    {923, kAppViewPersons, true},
};

// The models are looked up once, here. One that is not found stays empty for the controller's
// whole life, so the methods test these pointers before they use them.
CCmdCtrlView::CCmdCtrlView(SViewCmdEnv env)
    : m_env(std::move(env)),
      m_catalogModel(FindAppModel<CVQAppModelCatalogImpl>()),
      m_viewModel(FindAppModel<CVQAppModelISViewImpl>()),
      m_selection(std::make_shared<SSelectionState>())
{
    AddHandlers();
}

CCmdCtrlView::~CCmdCtrlView() = default;

void CCmdCtrlView::AddHandlers()
{
    CMsgMap& map = GetMsgMap();
    for (const SViewCommand& command : kViewCommands) {
        map.AddCommand(command.id, [this, &command] {
            if (command.create)
                GuardedCommand(L"CCmdCtrlView::OnShowView", [&] { OnViewCommand(command); });
            else
                GuardedCommandAny(L"CCmdCtrlView::OnActivateView", [&] { OnViewCommand(command); });
        });
        // Checked while a view of the kind is open (a closed pane is not); the lending views
        // also need their module.
        const SLendingViewCommand* lending = nullptr;
        // Stays null for a command without a row: 901 finds none, 922 finds the inventory row.
        for (const SLendingViewCommand& candidate : kLendingViewCommands)
            lending = candidate.id == command.id ? &candidate : lending;
        // Only the lending commands are enabled or disabled here; the others just get their check
        // mark.
        map.AddUpdate(command.id, [this, &command, lending](CCmdUI& cmdUI) {
            if (lending)
                cmdUI.Enable(HasCatalogModule(m_catalogModel.get(), lending->module, lending->iid));
            cmdUI.SetCheck(IsViewOpen(command.kind) ? 1 : 0);
        });
    }
    map.AddCommand(kCmdNewCatalogList, [this] { GuardedCommand(L"CCmdCtrlView::OnNewCatalogList", [this] { OnNewCatalogList(); }); });
    map.AddCommand(kCmdBack, [this] {
        GuardedCommand(L"CCmdCtrlView::OnBack", [this] {
            // Tested again although the update handler does the same, since the history can change
            // between the last update and the command.
            if (auto navigation = m_env.engine->GetNavigationContext(); navigation && navigation->CanGoBack())
                navigation->GoBack();
        });
    });
    map.AddUpdate(kCmdBack, [this](CCmdUI& cmdUI) {
        // A missing engine or navigation context gives null, and the command is then off.
        auto navigation = m_env.engine ? m_env.engine->GetNavigationContext() : nullptr;
        cmdUI.Enable(navigation && navigation->CanGoBack());
    });
    map.AddCommand(kCmdForward, [this] {
        GuardedCommand(L"CCmdCtrlView::OnForward", [this] {
            if (auto navigation = m_env.engine->GetNavigationContext(); navigation && navigation->CanGoForward())
                navigation->GoForward();
        });
    });
    map.AddUpdate(kCmdForward, [this](CCmdUI& cmdUI) {
        auto navigation = m_env.engine ? m_env.engine->GetNavigationContext() : nullptr;
        cmdUI.Enable(navigation && navigation->CanGoForward());
    });
    map.AddCommand(kCmdUp, [this] { GuardedCommand(L"CCmdCtrlView::OnUp", [this] { OnUp(); }); });
    map.AddUpdate(kCmdUp, [this](CCmdUI& cmdUI) { cmdUI.Enable(CanGoUp()); });
    map.AddCommand(kCmdPreviousView, [this] {
        GuardedCommandAny(L"CCmdCtrlView::OnPreviousView", [this] { ManagerOf(m_env.engine).BackToPreviousView(); });
    });
    map.AddCommand(kCmdLocateInCatalog,
                   [this] { GuardedCommand(L"CCmdCtrlView::OnLocateInCatalog", [this] { OnLocateInCatalog(); }); });
    map.AddUpdate(kCmdLocateInCatalog, [this](CCmdUI& cmdUI) {
        SISKey key;
        cmdUI.Enable(m_env.locateIS && GetFocusedFoundItem(key));
    });
    // One handler serves the whole range: the id is passed on, and the manager acts on it together
    // with the context window.
    map.AddCommandRange(kCmdViewStateFirst, kCmdViewStateLast, [this](UINT id) {
        GuardedCommandAny(L"CCmdCtrlView::OnViewState", [this, id] {
            ManagerOf(m_env.engine).ExecuteCommand(id, m_env.engine->GetContextWindow());
        });
    });
    map.AddMessage(kMsgSelectionChanged, [this](WPARAM, LPARAM) -> LRESULT {
        GuardedCommandAny(L"CCmdCtrlView::OnSelectionMessage", [this] { OnSelectionMessage(); });
        return 0;
    });
}

void CCmdCtrlView::OnViewCommand(const SViewCommand& command)
{
    RKUIMFC::CAppViewManager& manager = ManagerOf(m_env.engine);
    if (command.create) {
        ShowAppViewByKind(manager, command.kind, static_cast<int>(command.id));
        return;
    }
    RKUIMFC::CAppViewPtr view = FindAppViewByKind(manager, command.kind);
    // A pane the user closed comes back where the default arrangement docks it.
    if (!view && m_env.openPane)
        view = m_env.openPane(command.kind);
    // The view is still empty when it was not open and no pane could be opened for it; the command
    // then does nothing.
    if (view)
        ActivateAppView(manager, view, true);
}

// Update handlers call this, so a missing engine or manager counts as "not open" and is no error.
bool CCmdCtrlView::IsViewOpen(int kind) const
{
    const auto manager = m_env.engine ? m_env.engine->GetViewManager() : nullptr;
    return manager && FindAppViewByKind(*manager, kind) != nullptr;
}

void CCmdCtrlView::OnNewCatalogList()
{
    // AddHandlers gives this command no update handler, so it can arrive while no catalogue is
    // open and then ends quietly.
    const std::shared_ptr<CVQCatalog> catalog = m_catalogModel ? m_catalogModel->GetCatalog() : nullptr;
    if (!catalog)
        return;
    // The root and its key are fetched and checked before a view is made, so a failure in these
    // steps leaves no new list without content.
    CVQISPtr root;
    ThrowIfFailed(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root));
    VQVerifyNotNull(root.get());
    SISKey key;
    VQVerify(GetISRef(*root, key) == 1);
    // A new list even when one is open: the user asked for another.
    RKUIMFC::CAppViewManager& manager = ManagerOf(m_env.engine);
    const RKUIMFC::CAppViewPtr view = CreateAppView(manager, kAppViewCatList, 0);
    ActivateAppView(manager, view, true);
    VQVerifyNotNull(m_viewModel.get());
    // The root becomes the current item and also the whole selection: key is passed both as the
    // item and as the single entry of the array.
    m_viewModel->SetCurrentIS(root, 0, 0);
    m_viewModel->SetSelection(key, SISKeyArray{key}, 0);
}

bool CCmdCtrlView::CanGoUp() const
{
    // A load can fail by its result code or by an exception, and either way there is nowhere to go
    // up. The catch is needed because the update handler that calls this has no guard.
    try {
        CVQISPtr item;
        return m_viewModel && SUCCEEDED(m_viewModel->LoadCurrentIS(item)) && item && !IsStoredRootIS(item);
    } catch (const CVQError&) {
        return false;
    }
}

void CCmdCtrlView::OnUp()
{
    VQVerifyNotNull(m_viewModel.get());
    CVQISPtr item;
    // CanGoUp keeps nothing of what it loaded, so the current item is loaded afresh; here a
    // failure is raised for the guard instead of being hidden.
    ThrowIfFailed(m_viewModel->LoadCurrentIS(item));
    const CVQISPtr parent = GetISParent(item);
    // Without a parent the current item stays as it is.
    if (parent)
        m_viewModel->SetCurrentIS(parent, 0, kUpHint);
}

// True needs an active view that answers the item interface, a focused item in it and a key that
// is not null. The key may have been written even when the result is false, so it counts only
// after true.
bool CCmdCtrlView::GetFocusedFoundItem(SISKey& key) const
{
    try {
        RKUIMFC::CAppViewPtr view;
        if (!m_env.engine || !m_env.engine->GetViewManager() || !m_env.engine->GetViewManager()->GetActiveView(view))
            return false;
        const CAppViewISPtr items = QueryAppViewISI(view);
        return items && items->GetFocusedIS(key) && !key.IsNull();
    } catch (const std::exception&) {
        return false;
    }
}

void CCmdCtrlView::OnLocateInCatalog()
{
    // These are the conditions of the update handler, tested again because the focus can move
    // before the command runs.
    VQVerify(static_cast<bool>(m_env.locateIS));
    SISKey key;
    VQVerify(GetFocusedFoundItem(key));
    m_env.locateIS(key);
}

// Turns a burst of messages into one event. If five messages arrive while other tasks are pending,
// the first posts the event, the next four return at the top, and one event follows.
void CCmdCtrlView::OnSelectionMessage()
{
    // A later message of the burst, or other work queued before it, is still to come: the
    // one event is put off behind it.
    if (m_selection->eventQueued)
        return;
    // Without an executor, or with nothing pending in it, there is nothing to wait behind and the
    // event goes out at once.
    auto* counter = m_env.executor.get();
    if (!counter || counter->GetPendingCount() == 0) {
        FireSelectionChanged();
        return;
    }
    // Set before posting: if the task ran before Post returned, setting the flag afterwards would
    // leave it true for good and swallow the later messages.
    m_selection->eventQueued = true;
    auto state = m_selection;
    const bool posted = m_env.executor->Post([state] {
        // Cleared before the event fires, so a selection message that a listener causes can queue
        // an event of its own.
        state->eventQueued = false;
        FireSelectionChanged();
    });
    if (!posted) {
        // A task that was not accepted will not clear the flag, so it is cleared here and the
        // event is sent directly instead of being lost.
        m_selection->eventQueued = false;
        FireSelectionChanged();
    }
}

} // namespace QBUI
