#include "app/shell/catalog/CCmdCtrlCatalog.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/catalog/CCatalogRepairOfferShellImpl.h"
#include "app/shell/catalog/CVQUICmdCatalogNew.h"
#include "app/shell/catalog/VQCatalogBoxes.h"
#include "app/shell/common/VQGuardedCommand.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "uifw/recent/CRecentFileListEx.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/wait/CDlgLongOpWait.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"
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
    map.AddCommand(kCmdClose, [this] { GuardedCommand(L"CCmdCtrlCatalog::OnClose", [this] { OnClose(); }); });
    map.AddCommandRange(kCmdRecentFirst, kCmdRecentLast, [this](UINT id) {
        GuardedCommand(L"CCmdCtrlCatalog::OnRecent", [this, id] { OnRecent(id); });
    });
    map.AddCommand(kCmdRepair, [this] { GuardedCommand(L"CCmdCtrlCatalog::OnRepair", [this] { OnRepair(); }); });
    map.AddCommand(kCmdCompact, [this] { GuardedCommand(L"CCmdCtrlCatalog::OnCompact", [this] { OnCompact(); }); });
    // Their dialogs are not part of the program yet.
    for (UINT id : {kCmdExportXml, kCmdImportXml, kCmdCategories, kCmdScanProfiles})
        map.AddUpdate(id, [](CCmdUI& cmdUI) { cmdUI.Enable(false); });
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
    if (!m_docInfo->BrowseSave(true, path))
        return;
    CVQUICmdCatalogNew(m_env).Execute(path);
}

void CCmdCtrlCatalog::OnOpen()
{
    VQVerifyNotNull(m_docInfo.get());
    if (!PromptSave())
        return;
    std::wstring path;
    if (m_docInfo->BrowseOpen(path))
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
    if (!PromptSave())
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
    // The operation works on the file: what is only in memory goes there first.
    if (catalog->IsModified())
        SaveCatalogUI(m_env);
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
        LoadResStringOrThrow(kCompactWaitText), [catalog] { return CompactCatalogWorker(catalog); }, m_env.frame);
    ShowCatalogOperationResult(hr, SUCCEEDED(hr) ? kCompactedText : kCompactFailedText);
}

} // namespace QBUI
