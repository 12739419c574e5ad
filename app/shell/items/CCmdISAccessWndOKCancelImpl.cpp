#include "app/shell/items/CCmdISAccessWndOKCancelImpl.h"

#include "core/resources/VQResources.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"

#include <filesystem>
#include <system_error>

namespace QBUI {

namespace {

constexpr UINT kInsertMediumText = 10484; // %1 the disc or folder, %2 the path

bool IsThere(const std::wstring& path, CCmdISAccessI::EMode mode)
{
    std::error_code error;
    const std::filesystem::path p(path);
    return mode == CCmdISAccessI::kModeFolder ? std::filesystem::is_directory(p, error)
                                              : std::filesystem::is_regular_file(p, error);
}

} // namespace

bool CCmdISAccessWndOKCancelImpl::RequestAccess(const CVQInfOriginPtr&, const std::wstring& path,
                                                const std::wstring& displayName, EMode mode, int& endCode,
                                                std::wstring& reachedPath)
{
    const std::wstring text = FormatStringID2(kInsertMediumText, displayName, path);
    for (;;) {
        const int answer = ShowTaskMessageBox(nullptr, text, std::wstring(), GetUICntxFactoryHolder().GetAppTitle(),
                                              m_buttonSet, qbui::kIconExclamation);
        endCode = answer;
        if (answer != qbui::kIdOk && answer != qbui::kIdRetry)
            return false;
        if (IsThere(path, mode)) {
            reachedPath = path;
            return true;
        }
    }
}

} // namespace QBUI
