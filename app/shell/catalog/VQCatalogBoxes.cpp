/*
 * Builds the maintenance commands' modal boxes from language string ids. Both public functions go
 * through RunCatalogBox, which sets the shared parts and takes the buttons from a callback, and
 * each picks its own icon, instruction and buttons. The texts are loaded while the box is being
 * built, so a missing string throws before anything is shown.
 */
#include "app/shell/catalog/VQCatalogBoxes.h"

#include "core/resources/VQResources.h"
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"

#include <functional>

namespace QBUI {

namespace {

constexpr UINT kGoOnText = 9754;
constexpr UINT kCancelText = 2;
constexpr UINT kSucceededInstruction = 7169;
constexpr UINT kFailedInstruction = 7170;

// A task dialog of the maintenance commands with the application title, its links enabled.
int RunCatalogBox(QBUI::CTaskDialog::Icon icon, UINT instructionId, UINT contentId,
                  const std::function<void(QBUI::CTaskDialog&)>& addButtons)
{
    VQAppHlpr::CTaskDialogSupportMailHyperLink dialog(GetThreadMainWindow());
    // Called at once, before DoModal, so the callback needs nothing that outlives this call.
    addButtons(dialog);
    dialog.SetMainIcon(icon);
    dialog.SetMainInstruction(LoadResQString(instructionId));
    dialog.SetContent(LoadResQString(contentId));
    dialog.SetWindowTitle(QString::fromStdWString(GetAppWindowTitle()));
    dialog.EnableHyperlinks(true);
    return dialog.DoModal();
}

} // namespace

QString LoadResQString(UINT id)
{
    return QString::fromStdWString(LoadResStringOrThrow(id));
}

bool ConfirmCatalogOperation(UINT instructionId, UINT contentId)
{
    const int answer = RunCatalogBox(QBUI::CTaskDialog::Icon::Information, instructionId, contentId,
                                     [](QBUI::CTaskDialog& dialog) {
                                         dialog.AddButton(LoadResQString(kGoOnText), kConfirmGoOn);
                                         dialog.AddButton(LoadResQString(kCancelText), kConfirmCancel);
                                     });
    // Any answer other than the go-on button counts as a refusal.
    return answer == kConfirmGoOn;
}

void ShowCatalogOperationResult(HRESULT hr, UINT contentId)
{
    // SUCCEEDED tests only the sign of the code, so S_FALSE (1) gives the information icon with
    // 7169, while E_FAIL gives the error icon with 7170.
    const bool succeeded = SUCCEEDED(hr);
    RunCatalogBox(succeeded ? QBUI::CTaskDialog::Icon::Information : QBUI::CTaskDialog::Icon::Error,
                  succeeded ? kSucceededInstruction : kFailedInstruction, contentId,
                  [](QBUI::CTaskDialog& dialog) { dialog.AddCommonButton(QBUI::kIdOk); });
}

} // namespace QBUI
