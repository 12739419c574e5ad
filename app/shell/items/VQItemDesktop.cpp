/*
 * Sorts targets by whether opening them needs a question, and hands them to the desktop opener.
 * The two tests and OpenOnDesktop do not call one another, so a command must ask before it opens.
 */
#include "app/shell/items/VQItemDesktop.h"

#include "app/shell/common/VQDesktopOpen.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

#include "platform/win/StrConv.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>

namespace QBUI {

namespace {

std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

} // namespace

bool IsDirectLinkScheme(const std::wstring& url)
{
    const std::size_t colon = url.find(L':');
    if (colon == std::wstring::npos)
        return false;
    const std::wstring scheme = Lower(url.substr(0, colon));
    return scheme == L"http" || scheme == L"https" || scheme == L"ftp" || scheme == L"mailto";
}

bool MayRunCode(const std::wstring& path)
{
    const std::wstring lower = Lower(path);
    // The length test keeps the subtraction from wrapping on short paths. A desktop entry counts
    // even without an execute bit, so this comes before the file is looked at.
    if (lower.size() >= 8 && lower.compare(lower.size() - 8, 8, L".desktop") == 0)
        return true;
    namespace fs = std::filesystem;
    std::error_code error;
    // status follows symbolic links, so a link is judged by its target's permissions.
    const fs::file_status status = fs::status(fs::path(qbwin::WideToUtf8(path)), error);
    if (error || !fs::is_regular_file(status))
        return false;
    const fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (status.permissions() & exec) != fs::perms::none;
}

bool OpenOnDesktop(const VQLauncher& launcher, const std::wstring& target, QWidget* owner)
{
    if (target.empty())
        return false;
    if (!launcher)
        return OpenOnDesktopWatched(target, owner);
    // The target stays one element of the vector, so spaces in it do not split it.
    if (launcher({"xdg-open", qbwin::WideToUtf8(target)}))
        return true;
    ShowAppWarning(DesktopOpenFailureText(target, kOpenerNotStarted, {}));
    return false;
}

} // namespace QBUI
