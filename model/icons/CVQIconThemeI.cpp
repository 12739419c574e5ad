#include "model/icons/CVQIconThemeI.h"

#include "model/icons/CVQIconThemeSystemImpl.h"

#include "core/errors/CVQInstalledObject.h"

namespace {

CVQInstalledObject<CVQIconThemeI>& Installed()
{
    static CVQInstalledObject<CVQIconThemeI> theme;
    return theme;
}

} // namespace

CVQIconThemePtr GetIconTheme()
{
    return Installed().GetOrInstall([] { return std::make_shared<CVQIconThemeSystemImpl>(); });
}

void SetIconTheme(CVQIconThemePtr theme) { Installed().Set(std::move(theme)); }
