/*
 * Builds a new manager on every call, so a changed string table counts from the next call, while
 * an XML manager already held keeps its own table.
 */
#include "uifw/resources/VQResourceManager.h"

#include "core/resources/CResModules.h"
#include "uifw/resources/CResourceManagerEx.h"
#include "uifw/resources/CResourceManagerXMLEx.h"

std::shared_ptr<XTPExt::CResourceManagerBase> GetCurrentResourceManager()
{
    if (auto table = GetResModules().GetCurrentStrings())
        return std::make_shared<XTPExt::CResourceManagerXMLEx>(std::move(table));
    return std::make_shared<XTPExt::CResourceManagerEx>();
}

bool LoadUIString(UINT id, std::wstring& text)
{
    return GetCurrentResourceManager()->LoadString(text, id);
}
