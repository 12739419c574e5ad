#include "uifw/resources/CResourceManagerEx.h"

#include "core/resources/CResModules.h"

#include <exception>

namespace XTPExt {

bool CResourceManagerEx::LoadString(std::wstring& text, UINT id)
{
    // The toolkit has no strings of its own here: after the two modules nothing is left.
    return LoadModuleString(CResModules::SlotCurrent, id, text) || LoadModuleString(CResModules::SlotLanguage, id, text);
}

bool CResourceManagerEx::LoadMenu(CMenuDesc& menu, UINT id)
{
    try {
        if (!LoadModuleMenu(CResModules::SlotCurrent, id, menu) && !LoadModuleMenu(CResModules::SlotLanguage, id, menu))
            return false;
        LocaliseMenu(menu.Items(), false);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace XTPExt
