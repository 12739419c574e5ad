/*
 * Runs the main window's editing commands on what the item-view model reports as selected, focused
 * or current. The constructor finds the models and registers the handlers; update handlers decide
 * what is enabled, and the command handlers check their needs again when they run. Assigning
 * categories, moving and describing share one path: LoadSelection turns the selected keys into
 * items, a dialog from EditSeams asks for the user's choice, an empty answer cancels, and the
 * choice is then applied to the items. Renaming is handed to the active view, and copying joins
 * the items' texts for the clipboard.
 */
#include "app/shell/edit/CCmdCtrlEdit.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/shell/common/VQGuardedCommand.h"
#include "app/shell/edit/VQEditCommandSeams.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/views/CAppViewISI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/desktop/CClipboardHlpr.h"
#include "core/resources/VQResources.h"
#include "core/text/VQUrlHelpers.h"
#include "core/uicontext/CUICntxWaitGuard.h"
#include "model/displayfields/CVQCoreTables.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "catalog/vfolders/UserItems.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "uifw/widgets/wait/CDlgLongOpWait.h"

#include <optional>

namespace QBUI {

namespace {

constexpr UINT kOneItemCaption = 707;
constexpr UINT kItemsCaption = 708;
constexpr UINT kAssignWaitText = 10065;
constexpr UINT kAssignFailedText = 7131;
constexpr UINT kNotAllMovedText = 7129;
constexpr const wchar_t* kDescriptionAttr = L"SDADesc";

} // namespace

CCmdCtrlEdit::CCmdCtrlEdit(SCatalogUIEnv env)
    : m_env(std::move(env)),
      m_catalogModel(FindAppModel<CVQAppModelCatalogImpl>()),
      m_viewModel(FindAppModel<CVQAppModelISViewImpl>())
{
    AddHandlers();
}

CCmdCtrlEdit::~CCmdCtrlEdit() = default;

const SEditCommandSeams& CCmdCtrlEdit::EditSeams() const
{
    // The result is a reference, so the fallback must outlive the call. Its dialogs are all empty,
    // which keeps the commands that need one disabled when there is no frame.
    static const SEditCommandSeams none;
    return m_env.frame ? m_env.frame->GetEditSeams() : none;
}

void CCmdCtrlEdit::AddHandlers()
{
    CMsgMap& map = GetMsgMap();
    map.AddCommand(kCmdRename, [this] { GuardedCommand(L"CCmdCtrlEdit::OnRename", [this] { OnRename(); }); });
    map.AddUpdate(kCmdRename, [this](CCmdUI& ui) { ui.Enable(CanRename()); });
    map.AddCommand(kCmdCategories, [this] { GuardedCommand(L"CCmdCtrlEdit::OnCategories", [this] { OnCategories(); }); });
    map.AddUpdate(kCmdCategories, [this](CCmdUI& ui) {
        ui.Enable(EditSeams().assignCategories && HasSelection());
    });
    map.AddCommand(kCmdNewWebLink, [this] { GuardedCommand(L"CCmdCtrlEdit::OnNewWebLink", [this] { OnNewWebLink(); }); });
    map.AddUpdate(kCmdNewWebLink, [this](CCmdUI& ui) { ui.Enable(CanAddWebLink()); });
    map.AddCommand(kCmdSelectAll, [this] { GuardedCommand(L"CCmdCtrlEdit::OnSelectAll", [this] { OnSelectAll(); }); });
    map.AddCommand(kCmdMove, [this] { GuardedCommand(L"CCmdCtrlEdit::OnMove", [this] { OnMove(); }); });
    map.AddUpdate(kCmdMove, [this](CCmdUI& ui) { ui.Enable(CanMove()); });
    map.AddCommand(kCmdDescFromAlias, [this] {
        GuardedCommand(L"CCmdCtrlEdit::OnDescriptionFromAlias", [this] { OnDescriptionFromAlias(); });
    });
    map.AddUpdate(kCmdDescFromAlias, [this](CCmdUI& ui) {
        ui.Enable(EditSeams().descriptionFromAlias && HasSelection());
    });
    const std::pair<UINT, std::int32_t> copies[] = {
        {kCmdCopyAlias, kFieldAlias}, {kCmdCopyOriginalPath, kFieldOriginalPath}, {kCmdCopyCatalogPath, kFieldCatalogPath}};
    for (const auto& [id, field] : copies) {
        map.AddCommand(id, [this, field] {
            GuardedCommand(L"CCmdCtrlEdit::OnCopyTexts", [this, field] { OnCopyTexts(field); });
        });
    }
    // The drop-down button does nothing itself; its id closes the range 802 to 805 below, so one
    // update handler enables it together with the three copy commands.
    map.AddCommand(kCmdCopyMenu, [] {});
    map.AddUpdateRange(kCmdCopyAlias, kCmdCopyMenu, [this](CCmdUI& ui) { ui.Enable(HasSelection()); });
}

bool CCmdCtrlEdit::HasSelection() const
{
    // A missing model, a failed query and an empty key list all count as no selection.
    SISKeyArray keys;
    return m_viewModel && m_viewModel->GetSelection(nullptr, &keys) && !keys.empty();
}

CVQISColExPtr CCmdCtrlEdit::LoadSelection() const
{
    VQVerifyNotNull(m_viewModel.get());
    SISKeyArray keys;
    m_viewModel->GetSelection(nullptr, &keys);
    return KeysToISColEx(keys);
}

std::shared_ptr<CAppViewISI> CCmdCtrlEdit::GetActiveItemView() const
{
    if (!m_env.engine || !m_env.engine->GetViewManager())
        return nullptr;
    RKUIMFC::CAppViewPtr view;
    if (!m_env.engine->GetViewManager()->GetActiveView(view))
        return nullptr;
    return QueryAppViewISI(view);
}

bool CCmdCtrlEdit::CanRename() const
{
    // Renaming goes by the focused item, not by the selected ones, and needs an active view with
    // the item-view interface because the label is edited inside that view.
    SISKey focused;
    return m_viewModel && GetActiveItemView() && m_viewModel->GetSelection(&focused, nullptr) && !focused.IsNull();
}

void CCmdCtrlEdit::OnRename()
{
    const std::shared_ptr<CAppViewISI> view = GetActiveItemView();
    VQVerifyNotNull(view.get());
    SISKey focused;
    VQVerify(m_viewModel->GetSelection(&focused, nullptr) && !focused.IsNull());
    CVQISPtr item;
    ThrowIfFailed(LoadISByRef(focused, item));
    // This only opens the label editor; the new name is not handled here.
    view->EditItemLabel(item);
}

void CCmdCtrlEdit::OnCategories()
{
    if (!HasSelection())
        return;
    const auto& assign = EditSeams().assignCategories;
    VQVerify(static_cast<bool>(assign));
    const CVQISColExPtr items = LoadSelection();
    // One item gives text 707, a space and the item's display name; several items give text 708
    // alone, without names or a count.
    const std::wstring caption = items->GetCount() == 1
                                     ? LoadResStringOrThrow(kOneItemCaption) + L" " + GetISDisplayName(items->GetAt(0))
                                     : LoadResStringOrThrow(kItemsCaption);
    // The dialog runs here on the GUI thread and changes nothing yet; it returns the step that
    // does the work, which is left to the worker.
    const std::function<HRESULT()> apply = assign(m_env.Window(), GetOpenCatalog(), items, caption);
    if (!apply)
        return;
    // The worker's error travels back with its text (the last-error object is the worker's).
    auto failure = std::make_shared<std::wstring>();
    // The lambda holds its own copies of the step and of the shared pointer, so the string written
    // on the worker can be read here once the call has returned.
    const HRESULT hr = RunWithWaitDialog(
        LoadResStringOrThrow(kAssignWaitText),
        [apply, failure]() -> HRESULT {
            try {
                return apply();
            } catch (const CVQError& error) {
                *failure = error.GetDescription();
                // Turning the exception into its code keeps it from leaving the worker's function;
                // the caller sees it as a failed HRESULT.
                return error.GetCode();
            }
        },
        m_env.Window());
    if (FAILED(hr)) {
        // The items done before the failure keep their categories.
        std::wstring text = LoadResStringOrThrow(kAssignFailedText);
        // The step can also fail by returning a code without throwing; then there is no
        // description and the general sentence stands alone.
        if (!failure->empty())
            text += L"\n\n" + *failure;
        ShowAppWarning(text);
    }
}

bool CCmdCtrlEdit::CanAddWebLink() const
{
    // The current item becomes the new link's parent, so the command needs one that can be loaded
    // and is a virtual folder, besides the editor dialog.
    CVQISPtr current;
    return EditSeams().editWebLink && m_viewModel && SUCCEEDED(m_viewModel->LoadCurrentIS(current)) &&
           current && IsVirtualFolderIS(current);
}

void CCmdCtrlEdit::OnNewWebLink()
{
    const auto& edit = EditSeams().editWebLink;
    VQVerify(static_cast<bool>(edit));
    SWebLinkInput input;
    if (!edit(m_env.Window(), input))
        return;
    // Changes the address in place, so it has to come before the link is created from it.
    UrlApplyScheme(input.address);
    VQVerifyNotNull(m_viewModel.get());
    CVQISPtr parent;
    ThrowIfFailed(m_viewModel->LoadCurrentIS(parent));
    CVQISPtr link;
    // An empty description is passed as no value rather than as an empty text.
    ThrowIfFailed(CreateWebLinkIS(input.address,
                                  input.description.empty() ? std::nullopt : std::optional(input.description), parent,
                                  &link));
    VQVerifyNotNull(link.get());
    // The alias is set before the notification below, so that views reacting to the added item
    // find its name already in place. Without a typed name no alias is set here.
    if (!input.name.empty())
        SetISAlias(link, input.name);
    CVQMVCMsgISAddedImpl added(*link);
    m_viewModel->Notify(0, &added);
}

void CCmdCtrlEdit::OnSelectAll()
{
    if (!m_env.engine || !m_env.engine->GetViewManager())
        return;
    RKUIMFC::CAppViewManager& manager = *m_env.engine->GetViewManager();
    // The view the user works in first; else the first in the manager's order that can. The
    // view whose rows get selected becomes the active one, so that the commands that follow
    // act on the rows the user sees selected, not on the selection of another view.
    RKUIMFC::CAppViewPtr active;
    // The result is not needed: with no active view the pointer stays null and the search starts
    // with the manager's list.
    manager.GetActiveView(active);
    std::vector<RKUIMFC::CAppViewPtr> candidates;
    if (active)
        candidates.push_back(active);
    // The active view is met again here, which does no harm: it is reached a second time only
    // after being passed over once. With views A, B, C and B active, the order tried is B, A, B,
    // C.
    for (std::size_t i = 0; i < manager.GetViewCount(); ++i)
        candidates.push_back(manager.GetViewAt(i));
    for (const RKUIMFC::CAppViewPtr& candidate : candidates) {
        const std::shared_ptr<CAppViewISI> view = QueryAppViewISI(candidate);
        if (!view || !view->CanSelectAll())
            continue;
        // Activation comes before SelectAll, so the view is already the active one when its rows
        // become selected.
        if (candidate != active)
            ActivateAppView(manager, candidate, true);
        view->SelectAll();
        return;
    }
}

bool CCmdCtrlEdit::CanMove() const
{
    // The cheap tests come first, because an update handler calls this and the steps below load
    // every selected item.
    if (!EditSeams().chooseMoveTarget || !HasSelection())
        return false;
    const std::shared_ptr<CVQCatalog> catalog = GetOpenCatalog();
    if (!catalog || !catalog->GetISModule())
        return false;
    CVQISColExPtr items;
    try {
        items = LoadSelection();
    } catch (const CVQError&) {
        // The command itself finds out what cannot be read.
        return true;
    }
    // A single item that cannot be moved disables the command for the whole selection. No target
    // is known yet, so whether an item fits a target is asked later, in OnMove.
    for (const CVQISPtr& item : *items) {
        if (!catalog->GetISModule()->CanMoveIS(item))
            return false;
    }
    return true;
}

void CCmdCtrlEdit::OnMove()
{
    if (!HasSelection())
        return;
    const auto& choose = EditSeams().chooseMoveTarget;
    VQVerify(static_cast<bool>(choose));
    const CVQISColExPtr items = LoadSelection();
    const std::shared_ptr<CVQCatalog> catalog = GetOpenCatalog();
    VQVerifyNotNull(catalog.get());
    const CVQISPtr target = choose(m_env.Window(), catalog, items);
    if (!target)
        return;
    const std::shared_ptr<CVQCatModuleISI> module = catalog->GetISModule();
    VQVerifyNotNull(module.get());
    bool allMoved = true;
    for (const CVQISPtr& item : *items) {
        // MoveIS is tried only if the module accepts this item for the target, and a failure does
        // not stop the loop. If the second of three items is refused, the first and third are
        // still tried, the moved ones stay moved, and one message follows at the end.
        if (!module->CanMoveISTo(item, target) || FAILED(module->MoveIS(item, target)))
            allMoved = false;
    }
    if (!allMoved)
        ShowTaskMessageBox(m_env.Window(), LoadResStringOrThrow(kNotAllMovedText), L"", GetAppWindowTitle(), TASKBOX_OK,
                           QBUI::kIconExclamation);
}

void CCmdCtrlEdit::OnDescriptionFromAlias()
{
    if (!HasSelection())
        return;
    const auto& dialog = EditSeams().descriptionFromAlias;
    VQVerify(static_cast<bool>(dialog));
    const CVQISColExPtr items = LoadSelection();
    VQVerify(!items->IsEmpty());
    // The first item's name serves only as the dialog's sample; the returned function is later
    // applied to each item's own name.
    const std::function<std::wstring(const std::wstring&)> process =
        dialog(m_env.Window(), GetISDisplayName(items->GetAt(0)));
    if (!process)
        return;
    // The guard is created after the dialog has closed and lives to the end of the method, so it
    // spans the writing loop. Without a context window the loop runs without it.
    std::optional<CUICntxWaitGuard> wait;
    if (CVQUICntxPtr context = m_env.engine ? m_env.engine->GetContextWindow() : nullptr)
        wait.emplace(std::move(context));
    for (const CVQISPtr& item : *items)
        SetISStringAttr(item, kDescriptionAttr, process(GetISDisplayName(item)));
}

std::wstring CCmdCtrlEdit::JoinFieldTexts(const CVQISCol& items, std::int32_t fieldId)
{
    const auto& storage = GetCoreTables().GetDispInfoStorage();
    VQVerifyNotNull(storage.get());
    const SVQISPropDispInfo* field = nullptr;
    // An unknown field id, or a field without a text generator, ends the call here rather than
    // giving an empty result.
    VQVerify(storage->Find(fieldId, field) && field && field->textGen);
    std::wstring joined;
    for (const CVQISPtr& item : items) {
        const std::wstring text = field->textGen->GetText(item);
        if (text.empty())
            continue;
        // The separator is added only between texts already kept, so the texts "a", "" and "b"
        // give "a", a line feed and "b", with no blank line and no trailing line feed.
        if (!joined.empty())
            joined += L'\n';
        joined += text;
    }
    return joined;
}

void CCmdCtrlEdit::OnCopyTexts(std::int32_t fieldId)
{
    const CVQISColExPtr items = LoadSelection();
    CClipboardHlpr(m_env.Window()).SetText(JoinFieldTexts(*items, fieldId));
}

} // namespace QBUI
