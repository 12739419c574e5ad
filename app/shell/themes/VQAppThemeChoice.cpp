/*
 * Turns a skin path and a scheme file name into one of two theme objects by plain string tests;
 * the caller owns the result.
 */
#include "app/shell/themes/VQAppThemeChoice.h"

#include "app/shell/themes/CAppThemeInfoOffice2007.h"

namespace QBUI {

namespace {

constexpr const wchar_t* kOffice2007Schemes[] = {
    L"NormalBlue.ini", L"LightBlue.ini", L"NormalAqua.ini", L"NormalSilver.ini", L"NormalBlack.ini",
};

bool IsOffice2007Scheme(const std::wstring& name)
{
    for (const wchar_t* scheme : kOffice2007Schemes) {
        if (name == scheme)
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<CAppThemeInfoBase> PickAppTheme(const std::wstring& skinPath, const std::wstring& schemeIniName)
{
    SAppSkin skin{skinPath, schemeIniName};
    const std::size_t at = skinPath.find(L"Office2007");
    // The match must start past index 0: "Office2007/a" is found at 0 and gets the base theme,
    // while "x/Office2007" is found at 2 and passes.
    if (at != std::wstring::npos && at > 0 && IsOffice2007Scheme(schemeIniName))
        return std::make_unique<CAppThemeInfoOffice2007>(std::move(skin));
    return std::make_unique<CAppThemeInfoBase>(std::move(skin));
}

} // namespace QBUI
