/*
 * Keeps one icon theme for the whole process in a function-local static, built on first use, which
 * both the getter and the setter go through.
 */
#include "model/icons/CVQIconThemeI.h"

#include "model/icons/CVQIconThemeSystemImpl.h"

#include "core/errors/CVQInstalledObject.h"

namespace {

CVQInstalledObject<CVQIconThemeI>& InstalledIconTheme()
{
    static CVQInstalledObject<CVQIconThemeI> theme;
    return theme;
}

} // namespace

CVQIconThemePtr GetIconTheme()
{
    return InstalledIconTheme().GetOrInstall([] { return std::make_shared<CVQIconThemeSystemImpl>(); });
}

void SetIconTheme(CVQIconThemePtr theme) { InstalledIconTheme().Set(std::move(theme)); }
