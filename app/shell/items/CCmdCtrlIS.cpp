/*
 * Carries out the item commands on what is selected in the view model: opening, copying,
 * bookmarking, locating, updating and deleting. The constructor binds command ids to handlers and
 * enabling tests in the message map. The selection arrives as keys, which the load helpers turn
 * into items; the work then goes to the item operations, the copy command or the callbacks in
 * m_scan, m_views and m_dialogs. The shared selection tests answer false on a CVQError, so a menu
 * update is not broken by it, while the handlers let errors pass into GuardedCommand.
 */
#include "app/shell/items/CCmdCtrlIS.h"

#include "app/commands/CVQCmdSetBuilderISImpl.h"
#include "app/commands/ISCommandConditions.h"
#include "app/commands/ISDeleteQuestion.h"
#include "app/commands/VQItemCommandTables.h"
#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/items/CCmdISAccessCopyCmdImpl.h"
#include "app/shell/items/CCmdISAccessWndOKCancelImpl.h"
#include "app/shell/items/CCopyFolderChooserImpl.h"
#include "app/shell/items/CCopyPromptTaskBoxImpl.h"
#include "app/shell/items/VQItemDesktop.h"
#include "app/shell/items/VQItemOperations.h"
#include "app/shell/menus/CDynamicMenuItemsShell.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "app/shell/common/VQGuardedCommand.h"
#include "core/resources/VQResources.h"
#include "core/text/VQPathText.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "model/access/ISLocate.h"
#include "model/collections/ISDriverLookups.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "model/vfolders/CISPDWebLinkImpl.h"
#include "model/vfolders/ISVirtualItems.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "services/commands/copy/CVQCommandCopyFile.h"
#include "services/commands/copy/ISFileOnMedia.h"
#include "uifw/routing/CCmdUI.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "uifw/widgets/wait/CDlgLongOpWait.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

namespace QBUI {

namespace {

using namespace VQItemCmd;

constexpr UINT kNewFolderName = 10001;
constexpr WORD kNewFolderIcon = 103;
constexpr UINT kListFolderName = 10071;
constexpr WORD kListFolderIcon = 128;
constexpr UINT kManyLinksText = 10033;
// The largest number of links opened without asking about the amount: 10 links raise no such
// question, 11 do.
constexpr std::size_t kLinksWithoutQuestion = 10;
constexpr UINT kDeleteText = 9501;
constexpr UINT kDeleteWaitText = 10057;
constexpr UINT kAddPickerTitle = 1723;
constexpr UINT kMovePickerTitle = 1724;
constexpr UINT kOtherSchemeText = 10481;
constexpr UINT kRunsCodeText = 10482;
constexpr UINT kDeleteFailedText = 10483;
constexpr LONG kCurrentValue = 1;
constexpr int kCurrentHint = 1;

// True only for the Yes button, so any other way of ending the box counts as a refusal.
bool AskYesNo(QWidget* owner, const std::wstring& text)
{
    return ShowTaskMessageBox(owner, text, std::wstring(), GetUICntxFactoryHolder().GetAppTitle(), TASKBOX_YES_NO,
                              QBUI::kIconExclamation) == QBUI::kIdYes;
}

// A name being typed in place in an item view (the keyboard focus is in its editor) is
// dropped as Esc drops it: the view takes the focus back and nothing is applied.
void DropNameBeingTyped()
{
    // An item view's editors are the children of its viewport.
    QWidget* editor = QApplication::focusWidget();
    // The focus may sit in a part of a composite editor, so the walk climbs from the focused
    // widget until it meets one whose parent is a view's viewport. Reaching a window without a
    // parent ends it with nothing done.
    for (; editor && editor->parentWidget(); editor = editor->parentWidget()) {
        auto* view = editor->parentWidget()->parentWidget()
                         ? qobject_cast<QAbstractItemView*>(editor->parentWidget()->parentWidget())
                         : nullptr;
        // The comparison with the viewport keeps widgets under the view's other children from
        // being taken for a cell editor.
        if (view && editor->parentWidget() == view->viewport()) {
            // Only closeEditor is emitted, without commitData, so the typed text does not reach
            // the model. NoHint keeps the view from opening an editor on a neighbouring item.
            if (view->itemDelegate())
                emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
    }
}

// The ids keep the order of the collection, duplicates included. Each entry is dereferenced, so
// the collection must hold no null item.
std::vector<ULONGLONG> IdsOf(const CVQISCol& items)
{
    std::vector<ULONGLONG> ids;
    ids.reserve(items.GetCount());
    for (std::size_t i = 0; i < items.GetCount(); ++i)
        ids.push_back(items.GetAt(i)->GetID());
    return ids;
}

} // namespace

// The two models are looked up once, here, and either may turn out null. The enabling tests
// therefore check them first, and the handlers check or verify them before use.
CCmdCtrlIS::CCmdCtrlIS(SCatalogUIEnv env, std::shared_ptr<CVQAppSettings> settings, VQLauncher launcher)
    : m_env(std::move(env)),
      m_settings(std::move(settings)),
      m_launcher(std::move(launcher)),
      m_catalogModel(FindAppModel<CVQAppModelCatalogImpl>()),
      m_viewModel(FindAppModel<CVQAppModelISViewImpl>())
{
    AddHandlers();
}

CCmdCtrlIS::~CCmdCtrlIS() = default;

// The name goes to GuardedCommand along with the call. Only handlers without arguments fit this
// signature; OnShowInList and OnDesktopAction take one and are registered through lambdas of their
// own.
void CCmdCtrlIS::AddCommand(UINT id, void (CCmdCtrlIS::*handler)(), const wchar_t* name)
{
    GetMsgMap().AddCommand(id, [this, handler, name] { GuardedCommand(name, [this, handler] { (this->*handler)(); }); });
}

void CCmdCtrlIS::AddHandlers()
{
    CMsgMap& map = GetMsgMap();
    // The reference to the map is used only while AddHandlers runs. What the map keeps is the
    // inner lambda, which owns its test, so no reference to a local variable is left behind.
    auto update = [&map](UINT id, std::function<bool()> enabled) {
        map.AddUpdate(id, [enabled = std::move(enabled)](CCmdUI& cmdUI) { cmdUI.Enable(enabled()); });
    };

    map.AddCommand(kScan, [this] { GuardedCommand(L"CCmdCtrlIS::OnScan", [this] { m_scan.scan(); }); });
    // The test reads m_scan at each call instead of copying the callback, so a callback set after
    // construction takes effect without registering the command again. The same holds for the
    // tests that read m_views and m_dialogs.
    update(kScan, [this] { return IsCatalogOpen() && m_scan.scan; });
    AddCommand(kUpdate, &CCmdCtrlIS::OnUpdate, L"CCmdCtrlIS::OnUpdate");
    // The two callbacks are tested for presence first, which is cheap; only then may
    // IsOfferedCached load the selection. Whether these very items can be updated is asked later,
    // in OnUpdate.
    update(kUpdate, [this] { return m_scan.canUpdate && m_scan.update && IsOfferedCached(kUpdate); });

    AddCommand(kNewVirtualFolder, &CCmdCtrlIS::OnNewVirtualFolder, L"CCmdCtrlIS::OnNewVirtualFolder");
    update(kNewVirtualFolder, [this] {
        CVQISPtr current;
        return m_viewModel && SUCCEEDED(m_viewModel->LoadCurrentIS(current)) && IsVirtualFolderIS(current);
    });
    AddCommand(kShowListFolder, &CCmdCtrlIS::OnShowListFolder, L"CCmdCtrlIS::OnShowListFolder");
    update(kShowListFolder, [this] { return static_cast<bool>(m_views.showListFolder); });
    AddCommand(kNewVirtualFolderInListFolder, &CCmdCtrlIS::OnNewVirtualFolderInListFolder,
               L"CCmdCtrlIS::OnNewVirtualFolderInListFolder");
    // This update handler sets nothing on the command. The case without a list folder is dealt
    // with in OnNewVirtualFolderInListFolder, which then returns without creating anything.
    map.AddUpdate(kNewVirtualFolderInListFolder, [](CCmdUI&) {});

    AddCommand(kOpenFile, &CCmdCtrlIS::OnOpenFile, L"CCmdCtrlIS::OnOpenFile");
    AddCommand(kOpenFolder, &CCmdCtrlIS::OnOpenFolder, L"CCmdCtrlIS::OnOpenFolder");
    AddCommand(kOpenWebLinks, &CCmdCtrlIS::OnOpenWebLinks, L"CCmdCtrlIS::OnOpenWebLinks");
    for (UINT id : {kOpenFile, kOpenFolder, kOpenWebLinks})
        update(id, [this, id] { return IsOfferedCached(id); });

    AddCommand(kCopyFiles, &CCmdCtrlIS::OnCopyFiles, L"CCmdCtrlIS::OnCopyFiles");
    update(kCopyFiles, [this] { return m_dialogs.copyProgress && HasSelection(); });

    map.AddCommand(kShowInList, [this] { GuardedCommand(L"CCmdCtrlIS::OnShowInList", [this] { OnShowInList(false); }); });
    map.AddCommand(kShowInNewList, [this] { GuardedCommand(L"CCmdCtrlIS::OnShowInList", [this] { OnShowInList(true); }); });
    for (UINT id : {kShowInList, kShowInNewList})
        update(id, [this] {
            return m_views.locateInCatalogList &&
                   FocusedIs([](const CVQISPtr& item) { return FindContainerISPD(item); });
        });

    AddCommand(kSaveStoredPreview, &CCmdCtrlIS::OnSaveStoredPreview, L"CCmdCtrlIS::OnSaveStoredPreview");
    update(kSaveStoredPreview,
           [this] { return FocusedIs([](const CVQISPtr& item) { return HasStoredPreview(item); }); });

    AddCommand(kAddToBkmFolder, &CCmdCtrlIS::OnAddToBkmFolder, L"CCmdCtrlIS::OnAddToBkmFolder");
    update(kAddToBkmFolder, [this] { return m_dialogs.pickBkmFolder && CanAddToBkmFolder(); });
    AddCommand(kAddToRememberedBkmFolder, &CCmdCtrlIS::OnAddToRememberedBkmFolder,
               L"CCmdCtrlIS::OnAddToRememberedBkmFolder");
    update(kAddToRememberedBkmFolder, [this] {
        ULONGLONG remembered = 0;
        // Either source of a target folder is enough, because the handler falls back to the picker
        // when no folder is remembered.
        const bool canAsk = m_dialogs.pickBkmFolder || (m_viewModel && m_viewModel->GetRememberedTargetID(remembered));
        return canAsk && CanAddToBkmFolder();
    });
    AddCommand(kRemoveFromBkmFolder, &CCmdCtrlIS::OnRemoveFromBkmFolder, L"CCmdCtrlIS::OnRemoveFromBkmFolder");
    AddCommand(kMoveToBkmFolder, &CCmdCtrlIS::OnMoveToBkmFolder, L"CCmdCtrlIS::OnMoveToBkmFolder");
    // Both commands act on the bookmark folder being shown, with id 0 standing for none; only
    // moving also needs the picker for its target. The selection is not tested here, so both
    // handlers check it themselves.
    for (UINT id : {kRemoveFromBkmFolder, kMoveToBkmFolder}) {
        update(id, [this, id] {
            ULONGLONG folder = 0;
            if (id == kMoveToBkmFolder && !m_dialogs.pickBkmFolder)
                return false;
            return m_views.activeBkmFolder && m_views.activeBkmFolder(folder) && folder != 0;
        });
    }

    AddCommand(kDelete, &CCmdCtrlIS::OnDelete, L"CCmdCtrlIS::OnDelete");
    update(kDelete, [this] { return CanDeleteSelection(); });

    // One handler serves the whole id range and receives the id, which OnDesktopAction uses to
    // choose the action.
    map.AddCommandRange(CDynamicMenuItemsShell::kFirstId, CDynamicMenuItemsShell::kLastId, [this](UINT id) {
        GuardedCommand(L"CCmdCtrlIS::OnDesktopAction", [this, id] { OnDesktopAction(id); });
    });
}

bool CCmdCtrlIS::IsCatalogOpen() const
{
    return m_catalogModel && m_catalogModel->GetCatalog();
}

// Only the keys are asked for, so the answer costs no loading of items.
bool CCmdCtrlIS::HasSelection() const
{
    SISKeyArray keys;
    return m_viewModel && m_viewModel->GetSelection(nullptr, &keys) && !keys.empty();
}

// Building the command set means loading every selected item, so the answer is kept per command id
// and given again at later updates. An entry does not record the selection it was made for and so
// holds good only until the selection changes.
bool CCmdCtrlIS::IsOfferedCached(UINT id)
{
    if (const auto found = m_updateCache.find(id); found != m_updateCache.end())
        return found->second;
    bool offered = false;
    try {
        SISKeyArray keys;
        if (m_catalogModel && m_viewModel && m_viewModel->GetSelection(nullptr, &keys) && !keys.empty()) {
            // Counts real builds, not answers from the cache. It goes up before the items are
            // loaded, so an attempt that fails is counted too.
            ++m_commandSetBuilds;
            CVQISColExPtr items;
            ThrowIfFailed(CreateISColFromRefs(keys, items));
            CVQCmdSetBuilderISImpl builder(items);
            offered = builder.HasCommand(m_catalogModel->GetItemCommandsInfo(), id);
        }
    } catch (const CVQError&) {
        offered = false;
    }
    // The answer is stored after an error as well: a selection that fails to load gives false from
    // the cache instead of being loaded again at each update.
    m_updateCache[id] = offered;
    return offered;
}

// An empty selection gives false, not the "true for no items" one might expect, so commands stay
// off when nothing is selected. Items are loaded one at a time and the first failure ends the
// loop: if the second of three keys does not load, the third is not tried.
bool CCmdCtrlIS::EverySelected(const std::function<bool(const SISKey&, const CVQISPtr&)>& test) const
{
    try {
        SISKeyArray keys;
        if (!m_viewModel || !m_viewModel->GetSelection(nullptr, &keys) || keys.empty())
            return false;
        for (const SISKey& key : keys) {
            CVQISPtr item;
            if (FAILED(LoadISByRef(key, item)) || !item || !test(key, item))
                return false;
        }
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

// No focused item and a CVQError while loading or testing it both give false, so the test passed
// in may rely on a non-null item.
bool CCmdCtrlIS::FocusedIs(const std::function<bool(const CVQISPtr&)>& test) const
{
    try {
        const CVQISPtr item = LoadFocused();
        return item && test(item);
    } catch (const CVQError&) {
        return false;
    }
}

bool CCmdCtrlIS::CanAddToBkmFolder() const
{
    // Items of the catalogue's trees, but none of the bookmark folders themselves.
    return EverySelected([this](const SISKey& key, const CVQISPtr& item) {
        // The root kind is asked of the module that the key itself belongs to. A key without a
        // module, or an item whose root kind cannot be found, counts as not addable.
        CVQCatModuleISPtr module;
        UINT kind = 0;
        return m_catalogModel && m_catalogModel->GetISModule(key, module) &&
               SUCCEEDED(GetISRootKind(item->GetID(), *module, kind)) && kind != VQBkmFolders::kRootKindBookmarks;
    });
}

bool CCmdCtrlIS::CanDeleteSelection() const
{
    // A single stored root among the selected items turns the command off for the whole selection.
    return EverySelected([](const SISKey&, const CVQISPtr& item) { return !IsStoredRootIS(item); });
}

// An empty selection is not singled out here: callers that need items test HasSelection before or
// the count after. The items are loaded anew at each call, so a handler that shows and then
// changes items should keep one result, as OnDelete does.
CVQISColExPtr CCmdCtrlIS::LoadSelection() const
{
    VQVerifyNotNull(m_viewModel.get());
    SISKeyArray keys;
    m_viewModel->GetSelection(nullptr, &keys);
    CVQISColExPtr items;
    ThrowIfFailed(CreateISColFromRefs(keys, items));
    VQVerifyNotNull(items.get());
    return items;
}

// Null means that there is no view model or nothing is focused, and callers must check for it. A
// focused item that fails to load is an error instead and goes to ThrowIfFailed.
CVQISPtr CCmdCtrlIS::LoadFocused() const
{
    SISKey focused;
    if (!m_viewModel || !m_viewModel->GetSelection(&focused, nullptr) || focused.IsNull())
        return nullptr;
    CVQISPtr item;
    ThrowIfFailed(LoadISByRef(focused, item));
    return item;
}

void CCmdCtrlIS::OnUpdate()
{
    if (!m_scan.canUpdate || !m_scan.update)
        return;
    const CVQISColExPtr items = LoadSelection();
    VQVerifyNotNull(m_catalogModel.get());
    const std::shared_ptr<CVQCatalog> catalog = m_catalogModel->GetCatalog();
    VQVerifyNotNull(catalog.get());
    bool isFile = false;
    // The check also fills isFile, which the update needs, so it has to run first. When it refuses
    // the items, the command ends without an update.
    if (m_scan.canUpdate(*items, isFile))
        m_scan.update(*items, catalog->GetISModule(), isFile);
}

void CCmdCtrlIS::OnNewVirtualFolder()
{
    VQVerifyNotNull(m_viewModel.get());
    CVQISPtr current;
    ThrowIfFailed(m_viewModel->LoadCurrentIS(current));
    CVQISPtr made;
    VQVerify(CreateVirtualFolderUI(current, made, kNewFolderName, kNewFolderIcon, m_viewModel.get()));
    // The folder exists by now; without the callback it is merely not selected in the view.
    if (!m_views.selectInItemView)
        return;
    SISKey key;
    VQVerify(GetISRef(*made, key) == 1);
    VQVerify(m_views.selectInItemView(key));
}

void CCmdCtrlIS::OnShowListFolder()
{
    ULONGLONG folder = 0;
    if (m_views.showListFolder && m_viewModel && m_viewModel->GetListFolderID(folder))
        m_views.showListFolder(folder);
}

// The parent is the list folder, loaded by its id from the catalogue's module, and not the current
// item as in OnNewVirtualFolder. The new folder is then selected in the catalogue tree instead of
// the item view.
void CCmdCtrlIS::OnNewVirtualFolderInListFolder()
{
    ULONGLONG folder = 0;
    if (!m_viewModel || !m_viewModel->GetListFolderID(folder))
        return;
    VQVerifyNotNull(m_catalogModel.get());
    const std::shared_ptr<CVQCatalog> catalog = m_catalogModel->GetCatalog();
    VQVerifyNotNull(catalog.get());
    CVQISPtr parent;
    ThrowIfFailed(catalog->GetISModule()->GetIS(folder, parent));
    CVQISPtr made;
    VQVerify(CreateVirtualFolderUI(parent, made, kListFolderName, kListFolderIcon, m_viewModel.get()));
    if (!m_views.selectInCatalogTree)
        return;
    SISKey key;
    VQVerify(GetISRef(*made, key) == 1);
    m_views.selectInCatalogTree(key);
}

void CCmdCtrlIS::OnOpenFile()
{
    const auto access = std::make_shared<CCmdISAccessWndOKCancelImpl>();
    const CVQISPtr item = LoadFocused();
    VQVerifyNotNull(item.get());
    std::wstring path;
    // The question about running code concerns the file actually found, so the path must be known
    // first. When no file is delivered, the command ends with nothing opened.
    if (!VQCopy::GetISFileForOpen(access, item, path))
        return;
    // A program or a desktop entry from a disc runs code when opened: the user decides.
    if (MayRunCode(path) && !AskYesNo(m_env.Window(), FormatStringID(kRunsCodeText, path)))
        return;
    OpenOnDesktop(m_launcher, path, m_env.Window());
}

void CCmdCtrlIS::OnOpenFolder()
{
    const auto access = std::make_shared<CCmdISAccessWndOKCancelImpl>();
    const CVQISPtr item = LoadFocused();
    VQVerifyNotNull(item.get());
    std::wstring path;
    if (VQCopy::GetISFolderForOpen(access, item, path))
        OpenOnDesktop(m_launcher, path, m_env.Window());
}

void CCmdCtrlIS::OnOpenWebLinks()
{
    const CVQISColExPtr items = LoadSelection();
    VQVerify(!items->IsEmpty());
    // This question is asked once for the whole batch, before the first link opens. With 12 links
    // of which one is a "file:" address, the user is asked here and again for that one; No there
    // skips only that link.
    if (items->GetCount() > kLinksWithoutQuestion && !AskYesNo(m_env.Window(), LoadResStringOrThrow(kManyLinksText)))
        return;
    for (std::size_t i = 0; i < items->GetCount(); ++i) {
        const std::wstring url = GetISStringAttr(items->GetAt(i), CISPDWebLinkImpl::kURLAttr);
        // A selected item without an address is passed over, and the remaining links still open.
        if (url.empty())
            continue;
        // Another scheme ("file:", a custom handler) may open a local file or run a
        // program: only after the user said yes.
        if (!IsDirectLinkScheme(url) && !AskYesNo(m_env.Window(), FormatStringID(kOtherSchemeText, url)))
            continue;
        OpenOnDesktop(m_launcher, url, m_env.Window());
    }
}

void CCmdCtrlIS::OnCopyFiles()
{
    VQVerify(static_cast<bool>(m_dialogs.copyProgress));
    VQVerifyNotNull(m_catalogModel.get());
    // Settings given to the constructor take precedence; the engine's are used only when there are
    // none.
    const std::shared_ptr<CVQAppSettings> settings =
        m_settings ? m_settings : (m_env.engine ? m_env.engine->GetAppSettings() : nullptr);
    VQVerifyNotNull(settings.get());
    const CVQISColExPtr items = LoadSelection();
    // The copy command reaches its user interface only through these objects. The chooser and the
    // prompt are single objects for the run, while accessPrompt is a factory that makes a new
    // object at each call.
    SCopyFilesSeams seams;
    seams.folderChooser = std::make_shared<CCopyFolderChooserImpl>();
    seams.prompt = std::make_shared<CCopyPromptTaskBoxImpl>();
    seams.accessPrompt = [] { return std::make_shared<CCmdISAccessCopyCmdImpl>(); };
    seams.progressDialog = m_dialogs.copyProgress;
    const auto command =
        std::make_shared<CVQCommandCopyFile>(m_catalogModel->GetCatalog(), items, settings, std::move(seams));
    command->Execute(m_env.engine ? m_env.engine->GetContextWindow() : nullptr);
}

void CCmdCtrlIS::OnShowInList(bool newView)
{
    const CVQISPtr item = LoadFocused();
    if (!item || !FindContainerISPD(item) || !m_views.locateInCatalogList)
        return;
    VQVerify(m_views.locateInCatalogList(item, newView));
    // Only the existing list makes the item current in the view model; for a new list the current
    // item stays as it was. This comes after the list has found the item, so a failed search
    // should not change it.
    if (!newView && m_viewModel)
        m_viewModel->SetCurrentIS(item, kCurrentValue, kCurrentHint);
}

void CCmdCtrlIS::OnSaveStoredPreview()
{
    const CVQISPtr item = LoadFocused();
    if (!item)
        return;
    std::wstring startFolder;
    // Without an engine or document information the start folder stays empty and is passed on like
    // that.
    if (m_env.engine && m_env.engine->GetCatalogDocInfo())
        startFolder = m_env.engine->GetCatalogDocInfo()->GetBrowseStartFolder();
    SaveStoredPreview(item, startFolder);
}

void CCmdCtrlIS::OnAddToBkmFolder()
{
    if (!HasSelection() || !m_dialogs.pickBkmFolder)
        return;
    ULONGLONG folder = 0;
    bool open = false;
    // Any result but 0 ends the command before something is added. The folder id and the wish to
    // open it count only after this check.
    if (PickBkmFolder(m_dialogs.pickBkmFolder, kAddPickerTitle, folder, open, m_viewModel.get()) != 0)
        return;
    VQVerify(folder != 0);
    AddToBkmFolder(m_catalogModel->GetCatalog(), folder, IdsOf(*LoadSelection()));
    if (open)
        ShowBkmFolder(folder);
}

void CCmdCtrlIS::OnAddToRememberedBkmFolder()
{
    ULONGLONG folder = 0;
    // Without a remembered folder the command becomes the ordinary one with the picker. With one,
    // the items are added without a question and the folder is not opened afterwards.
    if (!m_viewModel || !m_viewModel->GetRememberedTargetID(folder)) {
        OnAddToBkmFolder();
        return;
    }
    if (HasSelection())
        AddToBkmFolder(m_catalogModel->GetCatalog(), folder, IdsOf(*LoadSelection()));
}

void CCmdCtrlIS::OnRemoveFromBkmFolder()
{
    ULONGLONG shown = 0;
    if (!m_views.activeBkmFolder || !m_views.activeBkmFolder(shown) || !HasSelection())
        return;
    RemoveFromBkmFolder(m_catalogModel->GetCatalog(), shown, IdsOf(*LoadSelection()));
}

void CCmdCtrlIS::OnMoveToBkmFolder()
{
    ULONGLONG shown = 0;
    if (!m_views.activeBkmFolder || !m_views.activeBkmFolder(shown) || !HasSelection() || !m_dialogs.pickBkmFolder)
        return;
    ULONGLONG target = 0;
    bool open = false;
    PickBkmFolder(m_dialogs.pickBkmFolder, kMovePickerTitle, target, open, m_viewModel.get());
    // The picker's result code is not used here: a target still at 0 means that none was chosen.
    // Moving a folder's items onto itself is skipped, so with 5 shown and 5 picked nothing moves,
    // though folder 5 is still shown if the user asked to open it.
    if (shown != 0 && target != 0 && shown != target)
        MoveBetweenBkmFolders(m_catalogModel->GetCatalog(), shown, target, IdsOf(*LoadSelection()));
    if (open && target != 0)
        ShowBkmFolder(target);
}

void CCmdCtrlIS::ShowBkmFolder(ULONGLONG folderId)
{
    if (m_views.showListFolder)
        m_views.showListFolder(folderId);
}

void CCmdCtrlIS::OnDelete()
{
    VQVerifyNotNull(m_env.engine.get());
    VQVerifyNotNull(m_catalogModel.get());
    // The user chose Delete, not the rename: a name being typed is dropped before the
    // question takes the focus, which would apply it. The question then names the items as
    // they are, and No leaves them so.
    DropNameBeingTyped();
    // The question names what goes: the items asked about are the items deleted.
    const CVQISColExPtr items = LoadSelection();
    if (!items || items->GetCount() == 0)
        return;
    if (ShowTaskMessageBox(GetThreadMainWindow(), LoadResStringOrThrow(kDeleteText), DescribeISForDelete(*items),
                           GetUICntxFactoryHolder().GetAppTitle(), TASKBOX_YES_NO, QBUI::kIconExclamation) != QBUI::kIdYes)
        return;
    CVQUIEngine& engine = *m_env.engine;
    // The views hear of the deletion only when the queue is resumed: in every case.
    SuspendEngineEvents(engine);
    // The destructor resumes the events on each way out of the function, a return or an exception.
    // As it runs last, the warning at the end is called while the events are still held back.
    struct SResume {
        CVQUIEngine& engine;
        ~SResume() { ResumeEngineEvents(engine); }
    } resume{engine};

    const std::shared_ptr<CVQCatalog> catalog = m_catalogModel->GetCatalog();
    VQVerifyNotNull(catalog.get());
    const CVQCatModuleISPtr module = catalog->GetISModule();
    // The work captures the module and the items by value, so it holds the very collection that
    // the question described, even if the selection has changed since.
    const HRESULT hr = RunWithWaitDialog(
        LoadResStringOrThrow(kDeleteWaitText),
        [module, items] {
            // Items without the stored flag are left out, which is why IdsOf is not used: of three
            // selected items with one not stored, two ids go to DeleteIS.
            std::vector<ULONGLONG> ids;
            for (std::size_t i = 0; i < items->GetCount(); ++i)
                if (items->GetAt(i)->GetFlags() & CVQISI::kFlagStored)
                    ids.push_back(items->GetAt(i)->GetID());
            return module->DeleteIS(ids);
        },
        m_env.Window());
    // Items that stay although the user asked to delete them must not go unnoticed.
    if (FAILED(hr))
        ShowAppWarning(LoadResStringOrThrow(kDeleteFailedText));
}

void CCmdCtrlIS::OnDesktopAction(UINT id)
{
    VQVerifyNotNull(m_viewModel.get());
    CVQISPtr item;
    std::wstring path;
    // The action needs a single item with a file that can be located. If either is lacking, the
    // command ends here, before the id is looked at.
    if (!m_viewModel->GetSelectionIS(item) || !item || !LocateISFile(item, &path))
        return;
    switch (id) {
    case CDynamicMenuItemsShell::kOpen:
        // The same question as in OnOpenFile, so that this second way of opening a file does not
        // get past it.
        if (MayRunCode(path) && !AskYesNo(m_env.Window(), FormatStringID(kRunsCodeText, path)))
            return;
        OpenOnDesktop(m_launcher, path, m_env.Window());
        break;
    case CDynamicMenuItemsShell::kOpenContainingFolder:
        // Here the folder is opened and not the file in it, so the question about running code
        // does not arise.
        OpenOnDesktop(m_launcher, PathGetParent(path), m_env.Window());
        break;
    case CDynamicMenuItemsShell::kCopyPath:
        QGuiApplication::clipboard()->setText(QString::fromStdWString(path));
        break;
    default:
        break;
    }
}

} // namespace QBUI
