/*
 * Finds a scanned item's file name, from its path part when there is one and otherwise from the
 * source's full path.
 */
#include "model/helpers/ScanItemName.h"

#include "model/helpers/ISAttrHelpers.h"
#include "model/item/VQISAttrNames.h"

std::wstring BareFileName(std::wstring_view path)
{
    const auto slash = path.find_last_of(L"/\\");
    // "a/b\c.txt" gives "c.txt"; a path that ends in a separator gives an empty name.
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

HRESULT GetScanItemFileName(const CScanItemSourceI& source, std::wstring& name)
{
    std::wstring part;
    if (const CVQISPtr item = source.GetItem(); item && FindISStringAttr(item, kISAttrPathPart, part) && !part.empty()) {
        name = BareFileName(part);
        return S_OK;
    }
    std::wstring path;
    const HRESULT hr = source.GetFullPath(path);
    if (SUCCEEDED(hr))
        name = BareFileName(path);
    return hr;
}
