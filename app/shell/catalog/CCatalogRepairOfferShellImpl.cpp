/*
 * Shows the main window's boxes around checking and repairing a catalogue. After a failed scan it
 * warns, checks the components and, when problems turn up, passes itself to OfferCatalogRepair as
 * the object that asks, repairs and reports. The repair can also be run directly, without the
 * check or the question. A CVQError from the check or the repair is logged here and does not reach
 * the caller.
 */
#include "app/shell/catalog/CCatalogRepairOfferShellImpl.h"

#include "app/models/VQCatalogCheck.h"
#include "app/shell/catalog/CVQDlgCatalogRepair.h"
#include "app/shell/catalog/VQCatalogBoxes.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "catalog/repair/CCmdRepairCatalogImpl.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"

#include <QPointer>

namespace QBUI {

namespace {

constexpr UINT kRepairFailedMessage = 7161;
constexpr UINT kRepairedTellText = 46202;
constexpr UINT kRepairButtonText = 10058;
constexpr UINT kQuestionInstruction = 10059;
constexpr UINT kQuestionContent = 10060;
constexpr UINT kCancelButtonText = 2;
// Ids given to the dialog's buttons, which DoModal's answer is compared with.
constexpr int kRepairButton = 1;
constexpr int kDeclineButton = 2;

} // namespace

CCatalogRepairOfferShellImpl::CCatalogRepairOfferShellImpl(SCatalogUIEnv env) : m_env(std::move(env))
{
}

void CCatalogRepairOfferShellImpl::OnScanFailed(std::uintptr_t parentWindow, const std::wstring& warning,
                                                const CVQCatalogPtr& catalog)
{
    // The warning comes first and outside the try: it is shown even without a catalogue, and an
    // error raised while showing it goes to the caller.
    ShowAppWarning(warning);
    if (!catalog)
        return;
    try {
        std::vector<std::wstring> problems;
        const HRESULT hr = CheckCatalogComponents(*catalog, problems);
        // A check that could not run says nothing about the catalogue, so it is only logged and no
        // repair is offered.
        if (FAILED(hr)) {
            CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING, L"Catalogue check failed", GetHResultLogText(hr));
            return;
        }
        if (problems.empty())
            return;
        const std::wstring path = m_env.engine->GetCatalogDocInfo()->GetPath();
        // The path is the one in the engine's document record, not one taken from the catalogue
        // passed in.
        OfferCatalogRepair(*this, parentWindow, m_env.engine->GetContextWindow(), catalog, path);
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CCatalogRepairOfferShellImpl::OnScanFailed", error);
    }
}

bool CCatalogRepairOfferShellImpl::AskRepair(std::uintptr_t, const std::wstring& path)
{
    const QString instruction = LoadResQString(kQuestionInstruction);
    const QString content = QString::fromStdWString(FormatStringID(kQuestionContent, path));
    const QString repair = LoadResQString(kRepairButtonText);
    const QString cancel = LoadResQString(kCancelButtonText);
    // The pointer turns null if the main window is destroyed before the box runs; the dialog then
    // gets no owner instead of a dangling one.
    const QPointer<QWidget> owner(m_env.Window());
    // Declining is the starting value, so the answer is no unless the dialog ran and returned the
    // repair button; any other result also counts as no.
    int answer = kDeclineButton;
    RunBoxOnGuiThread(L"The repair question", [&] {
        QBUI::CTaskDialog dialog(owner.data());
        dialog.SetWindowTitle(QString::fromStdWString(GetAppWindowTitle()));
        dialog.SetMainIcon(QBUI::CTaskDialog::Icon::Warning);
        dialog.SetMainInstruction(instruction);
        dialog.SetContent(content);
        dialog.AddButton(repair, kRepairButton);
        dialog.AddButton(cancel, kDeclineButton);
        dialog.SetDefaultButton(kRepairButton);
        answer = dialog.DoModal();
    });
    return answer == kRepairButton;
}

HRESULT CCatalogRepairOfferShellImpl::RunRepair(std::uintptr_t, const CVQUICntxPtr& uiContext,
                                                const CVQCatalogPtr& catalog)
{
    HRESULT hr = E_FAIL;
    // A CVQError from the null check, from building the dialog or from its run ends here: it is
    // logged and its code becomes the result.
    try {
        VQVerifyNotNull(catalog.get());
        // A caller without a context gets the engine's context window.
        const CVQUICntxPtr context = uiContext ? uiContext : m_env.engine->GetContextWindow();
        CVQDlgCatalogRepair dialog({context, std::make_shared<CCmdRepairCatalogImpl>(catalog)}, m_env.engine.get(),
                                   m_env.Window());
        dialog.exec();
        // The outcome is read from the dialog after it closed; the return value of exec is not
        // used.
        hr = dialog.GetResult();
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CCatalogRepairOfferShellImpl::RunRepair", error);
        hr = error.GetCode();
    }
    // Placed after the try so that a failed result and a caught error show the same single
    // warning. The code is still returned, so the caller can tell the failure too.
    if (FAILED(hr))
        ShowAppWarning(LoadResStringOrThrow(kRepairFailedMessage));
    return hr;
}

void CCatalogRepairOfferShellImpl::TellRepaired(std::uintptr_t, const std::wstring& report)
{
    ShowTaskMessageBox(m_env.Window(), LoadResStringOrThrow(kRepairedTellText), report, L"", TASKBOX_OK, QBUI::kIconAsterisk);
}

} // namespace QBUI
