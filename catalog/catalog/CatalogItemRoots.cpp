/*
 * Looks up each kind's root id and then the item behind it, which gives at most three roots.
 */
#include "catalog/catalog/CatalogItemRoots.h"

#include "core/errors/VQError.h"
#include "platform/win/Win32Error.h"

std::vector<CVQISPtr> GetCatalogRootItems(CVQCatModuleISI& items)
{
    static const UINT kinds[] = {1, 3, 2};
    std::vector<CVQISPtr> roots;
    for (UINT kind : kinds) {
        ULONGLONG rootId = 0;
        const HRESULT hr = items.GetRootEntry(kind, nullptr, &rootId);
        if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
            continue;
        // Only "not found" is skipped; another failure abandons the roots gathered so far.
        ThrowIfFailed(hr);
        CVQISPtr root;
        ThrowIfFailed(items.GetIS(rootId, root));
        roots.push_back(std::move(root));
    }
    return roots;
}
