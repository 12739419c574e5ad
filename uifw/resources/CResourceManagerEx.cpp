#include "uifw/resources/CResourceManagerEx.h"

#include "core/resources/CResModules.h"

namespace XTPExt {

bool CResourceManagerEx::LoadString(std::wstring& text, UINT id)
{
    // The toolkit has no strings of its own here: after the two modules nothing is left.
    return LoadModuleString(CResModules::SlotCurrent, id, text) || LoadModuleString(CResModules::SlotLanguage, id, text);
}

bool CResourceManagerEx::LoadMenu(CMenuDesc& menu, UINT id)
{
    return LoadLocalisedMenu(menu, id, false);
}

} // namespace XTPExt
