/*
 * Looks a string up in the table, if there is one, then in the two module slots; menu texts take
 * the same path, since LocaliseMenu calls this LoadString override.
 */
#include "uifw/resources/CResourceManagerXMLEx.h"

#include "core/resources/CResModules.h"


namespace XTPExt {

CResourceManagerXMLEx::CResourceManagerXMLEx(std::shared_ptr<const CResStringTable> table) : m_table(std::move(table)) {}

bool CResourceManagerXMLEx::LoadString(std::wstring& text, UINT id)
{
    if (m_table && m_table->Find(id, text))
        return true;
    return LoadModuleString(CResModules::SlotCurrent, id, text) || LoadModuleString(CResModules::SlotLanguage, id, text);
}

bool CResourceManagerXMLEx::LoadMenu(CMenuDesc& menu, UINT id)
{
    return LoadLocalisedMenu(menu, id, true);
}

} // namespace XTPExt
