#include "app/shell/items/CCopyPromptTaskBoxImpl.h"

#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

namespace QBUI {

int CCopyPromptTaskBoxImpl::Ask(std::uintptr_t owner, const std::wstring& text, UINT buttonSet,
                                const std::wstring& verificationText, bool& verified)
{
    constexpr UINT kWarningIcon = 32515;
    // The owner is the progress dialog's widget, handed over as a window value.
    return ShowTaskMessageBoxVerified(reinterpret_cast<QWidget*>(owner), text, std::wstring(),
                                      GetUICntxFactoryHolder().GetAppTitle(), buttonSet, kWarningIcon,
                                      verificationText, verified);
}

} // namespace QBUI
