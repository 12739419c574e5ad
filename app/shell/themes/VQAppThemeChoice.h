#pragma once
// Which theme object goes with the current skin.

#include "app/shell/themes/CAppThemeInfoBase.h"

#include <memory>
#include <string>

namespace QBUI {

// The Office 2007 theme when the skin's path holds "Office2007" after its first character
// and the scheme's ini file name is one of the Office 2007 schemes (exact case:
// "NormalBlue.ini", "LightBlue.ini", "NormalAqua.ini", "NormalSilver.ini",
// "NormalBlack.ini"); the base theme otherwise. The scheme alone decides: nothing is
// loaded for it. Both themes keep the skin.
std::unique_ptr<CAppThemeInfoBase> PickAppTheme(const std::wstring& skinPath, const std::wstring& schemeIniName);

} // namespace QBUI
