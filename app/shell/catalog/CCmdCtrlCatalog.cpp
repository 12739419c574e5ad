#include "app/shell/catalog/CCmdCtrlCatalog.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/catalog/CCatalogRepairOfferShellImpl.h"
#include "app/shell/catalog/CVQUICmdCatalogNew.h"
#include "app/shell/catalog/VQCatalogBoxes.h"
#include "app/shell/common/VQGuardedCommand.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "core/files/VQPathHelpers.h"
#include "core/resources/VQResources.h"
#include "uifw/recent/CRecentFileListEx.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/wait/CDlgLongOpWait.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "uifw/widgets/wndhelpers/VQSaveChangesBox.h"

namespace QBUI {

namespace {

constexpr UINT kSavePromptText = 9502;
constexpr UINT kRepairInstruction = 7168;
constexpr UINT kRepairContent = 7163;
constexpr UINT kRepairedText = 7162;
constexpr UINT kRepairFailedText = 7161;
constexpr UINT kCompactInstruction = 7167;
constexpr UINT kCompactContent = 7166;
constexpr UINT kCompactedText = 7165;
constexpr UINT kCompactFailedText = 7164;
constexpr UINT kCompactWaitText = 10061;
constexpr UINT kMissingRecentText = 7156;
constexpr UINT kNewCatalogTitle = 7157;

// The answers of the save prompt.
constexpr int kSaveYes = 2;
constexpr int kSaveNo = 1;

} // namespace

CCmdCtrlCatalog::CCmdCtrlCatalog(SCatalogUIEnv env)
    : m_env(std::move(env)),
      m_catalogModel(FindAppModel<CVQAppModelCatalogImpl>()),
      m_docInfo(m_env.engine ? m_env.engine->GetCatalogDocInfo() : nullptr)
{
    AddHandlers();
}

CCmdCtrlCatalog::~CCmdCtrlCatalog() = default;

void CCmdCtrlCatalog::AddHandlers()
{
    CMsgMap& map = GetMsgMap();
    map.AddCommand(kCmdNew, [this] { GuardedCommand(L"CCmdCtrlCatalog::OnNew", [this] { OnNew(); }); });
    map.AddCommand(kCmdOpen, [this] { GuardedCommand(L"CCmdCtrlCatalog::OnOpen", [this] { OnOpen(); }); });
    map.AddCommand(kCmdSave, [this] { SaveCatalogUI(m_env); });
    // A read-only catalogue cannot be saved to its file.
    map.AddUpdate(kCmdSave, [this](CCmdUI& cmdUI) {
        const std::shared_ptr<CVQCatalog> catalog = m_catalogModel ? m_catalogModel->GetCatalog() : nullptr;
        cmdUI.Enable(!catalog || !catalog->IsReadOnly());
    });
    map.AddCommand(kCmdClose, [this] { GuardedCommand(L"CCmdCtrlCatalog::OnClose", [this] { OnClose(); }); });
    map.AddCommandRange(kCmdRecentFirst, kCmdRecentLast, [this](UINT id) {
        GuardedCommand(L"CCmdCtrlCatalog::OnRecent", [this, id] { OnRecent(id); });
    });
    map.AddCommand(kCmdRepair, [this] { GuardedCommand(L"CCmdCtrlCatalog::OnRepair", [this] { OnRepair(); }); });
    map.AddCommand(kCmdCompact, [this] { GuardedCommand(L"CCmdCtrlCatalog::OnCompact", [this] { OnCompact(); }); });
    for (UINT id : {kCmdExportXml, kCmdImportXml}) {
        const bool importing = id == kCmdImportXml;
        map.AddCommand(id, [this, importing] {
            GuardedCommand(L"CCmdCtrlCatalog::OnXmlWizard", [this, importing] {
                if (m_dialogs.xmlWizard)
                    m_dialogs.xmlWizard(m_env.Window(), importing);
            });
        });
        map.AddUpdate(id, [this](CCmdUI& cmdUI) { cmdUI.Enable(static_cast<bool>(m_dialogs.xmlWizard)); });
    }
    map.AddCommand(kCmdCategories, [this] {
        GuardedCommand(L"CCmdCtrlCatalog::OnCategories", [this] {
            std::shared_ptr<CVQCatalog> catalog = m_catalogModel ? m_catalogModel->GetCatalog() : nullptr;
            if (m_dialogs.categoryManager && catalog)
                m_dialogs.categoryManager(m_env.Window(), catalog);
        });
    });
    map.AddUpdate(kCmdCategories, [this](CCmdUI& cmdUI) { cmdUI.Enable(static_cast<bool>(m_dialogs.categoryManager)); });
    // The profiles are the open catalogue's: without one there is nothing to manage (the
    // manager would only say that it could not read them).
    const auto canManageProfiles = [this] {
        return m_dialogs.scanProfiles && m_catalogModel && m_catalogModel->GetCatalog();
    };
    map.AddCommand(kCmdScanProfiles, [this, canManageProfiles] {
        GuardedCommand(L"CCmdCtrlCatalog::OnScanProfiles", [this, canManageProfiles] {
            if (canManageProfiles())
                m_dialogs.scanProfiles(m_env.Window());
        });
    });
    map.AddUpdate(kCmdScanProfiles, [canManageProfiles](CCmdUI& cmdUI) { cmdUI.Enable(canManageProfiles()); });
}

bool CCmdCtrlCatalog::PromptSave()
{
    if (!IsAnyModelModified())
        return true;
    switch (AskSaveChangesTaskBox(LoadResStringOrThrow(kSavePromptText))) {
    case kSaveYes:
        // Going on after a failed save would lose the changes.
        return SUCCEEDED(SaveCatalogUI(m_env));
    case kSaveNo:
        return true;
    default:
        return false;
    }
}

void CCmdCtrlCatalog::OnNew()
{
    VQVerifyNotNull(m_docInfo.get());
    if (!PromptSave())
        return;
    std::wstring path;
    if (!m_docInfo->BrowseSave(true, path, LoadResStringOrThrow(kNewCatalogTitle)))
        return;
    CVQUICmdCatalogNew(m_env).Execute(path);
}

void CCmdCtrlCatalog::OnOpen()
{
    VQVerifyNotNull(m_docInfo.get());
    std::wstring path;
    if (!m_docInfo->BrowseOpen(path))
        return;
    // The open catalogue is asked about (and closed) only for a file that can replace it.
    if (FAILED(ProbeCatalogFileUI(m_env, path, true, {})) || !PromptSave())
        return;
    OpenFile(path);
}

void CCmdCtrlCatalog::OpenFile(const std::wstring& path)
{
    OpenCatalogUI(m_env, path, true, {});
}

void CCmdCtrlCatalog::OnClose()
{
    if (!PromptSave())
        return;
    CloseCatalogUI(m_env);
}

void CCmdCtrlCatalog::OnRecent(UINT id)
{
    VQMFCHlpr::CRecentFileListEx& recent = m_env.engine->GetRecentFileList();
    const int index = static_cast<int>(id - kCmdRecentFirst);
    // An entry that the list does not hold (or an empty one) does nothing, and asks nothing.
    if (index >= recent.GetSize() || recent[index].empty())
        return;
    const std::wstring path = recent[index];
    if (!PathExistsEx(path)) {
        // A catalogue that was moved or deleted: say so, and let the user drop the entry.
        if (ShowAppMessage(FormatStringID(kMissingRecentText, path), QBUI::kMbYesNo | QBUI::kMbIconWarning) ==
            QBUI::kIdYes)
            recent.Remove(index);
        return;
    }
    if (FAILED(ProbeCatalogFileUI(m_env, path, true, {})) || !PromptSave())
        return;
    OpenFile(path);
}

std::shared_ptr<CVQCatalog> CCmdCtrlCatalog::ConfirmMaintenance(UINT instructionId, UINT contentId)
{
    VQVerifyNotNull(m_catalogModel.get());
    std::shared_ptr<CVQCatalog> catalog = m_catalogModel->GetCatalog();
    VQVerifyNotNull(catalog.get());
    if (!ConfirmCatalogOperation(instructionId, contentId))
        return nullptr;
    // The operation works on the file: what is only in memory goes there first, and only
    // when the user says so. Without that save nothing is done and the changes stay unsaved.
    if (IsAnyModelModified() || catalog->IsModified()) {
        if (AskSaveChangesTaskBox(LoadResStringOrThrow(kSavePromptText)) != kSaveYes)
            return nullptr;
        if (FAILED(SaveCatalogUI(m_env)))
            return nullptr;
    }
    return catalog;
}

void CCmdCtrlCatalog::OnRepair()
{
    const std::shared_ptr<CVQCatalog> catalog = ConfirmMaintenance(kRepairInstruction, kRepairContent);
    if (!catalog)
        return;
    VQVerifyNotNull(m_env.engine->GetOwnerWindow());
    CCatalogRepairOfferShellImpl offer(m_env);
    const HRESULT hr = offer.RunRepair(0, m_env.engine->GetContextWindow(), catalog);
    ShowCatalogOperationResult(hr, SUCCEEDED(hr) ? kRepairedText : kRepairFailedText);
}

void CCmdCtrlCatalog::OnCompact()
{
    const std::shared_ptr<CVQCatalog> catalog = ConfirmMaintenance(kCompactInstruction, kCompactContent);
    if (!catalog)
        return;
    // The worker holds its own reference; its result stays a failure unless it answers
    // (an unknown outcome is no success).
    const HRESULT hr = RunWithWaitDialog(
        LoadResStringOrThrow(kCompactWaitText), [catalog] { return CompactCatalogWorker(catalog); }, m_env.Window());
    ShowCatalogOperationResult(hr, SUCCEEDED(hr) ? kCompactedText : kCompactFailedText);
}

} // namespace QBUI
