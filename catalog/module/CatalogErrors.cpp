#include "catalog/module/CatalogErrors.h"

#include "catalog/module/CatalogCodes.h"
#include "core/resources/VQResources.h"

CVQError MakeCatalogError(HRESULT code, UINT stringId)
{
    std::wstring text;
    if (!LoadResString(stringId, text))
        text = kInternalErrorText;
    return CVQError(code, text);
}

CVQError MakeNoLongerValidError(HRESULT code) { return MakeCatalogError(code, IDS_CAT_NO_LONGER_VALID); }
