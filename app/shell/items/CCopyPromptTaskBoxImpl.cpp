#include "app/shell/items/CCopyPromptTaskBoxImpl.h"

#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

namespace QBUI {

int CCopyPromptTaskBoxImpl::Ask(std::uintptr_t owner, const std::wstring& text, UINT buttonSet,
                                const std::wstring& verificationText, bool& verified)
{
    // The owner is the progress dialog's widget, handed over as a window value.
    return ShowTaskMessageBoxVerified(reinterpret_cast<QWidget*>(owner), text, std::wstring(),
                                      GetUICntxFactoryHolder().GetAppTitle(), buttonSet, QBUI::kIconExclamation,
                                      verificationText, verified);
}

} // namespace QBUI
