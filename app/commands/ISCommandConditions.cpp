/*
 * Tests items against conditions that more than one command may need. The selection test measures
 * the later items against the first and stops at the first mismatch, while the preview test asks a
 * module of the item's catalogue.
 */
#include "app/commands/ISCommandConditions.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleI.h"
#include "model/access/ISAccessHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "model/origins/ISInfoOrigin.h"
#include "scan/services/ItemCatalogModules.h"

bool CanUpdateSelection(const CVQISCol& items, bool& fileUpdate)
{
    if (items.IsEmpty())
        return false;
    const CVQISPtr& first = items.GetAt(0);
    if (!HasDirectAccessorUpChain(first, false))
        return false;
    const bool firstIsFile = IsISDirectFile(first);
    // A single item returns before the origin lookup, so it can be updated even when no origin
    // owner is found.
    if (items.GetCount() == 1) {
        fileUpdate = firstIsFile;
        return true;
    }
    CVQISPtr owner;
    if (!FindISInfoOriginOwner(first, owner))
        return false;
    // With items A1, A2 and B1, where only B1 has another owner, A2 passes and B1 ends the loop
    // with false, leaving fileUpdate untouched.
    for (std::size_t i = 1; i < items.GetCount(); ++i) {
        const CVQISPtr& item = items.GetAt(i);
        CVQISPtr itemOwner;
        if (!HasDirectAccessorUpChain(item, false) || !FindISInfoOriginOwner(item, itemOwner) ||
            !IsSameIS(owner, itemOwner) || IsISDirectFile(item) != firstIsFile)
            return false;
    }
    fileUpdate = firstIsFile;
    return true;
}

bool HasStoredPreview(const CVQISPtr& item)
{
    VQVerifyNotNull(item);
    const auto previews = VQScan::FindItemCatalogModule<VQISPreview::CCatModuleI>(item, GUID_CM_ISPreview,
                                                                                  IID_VQISPreviewCatModuleI);
    VQVerifyNotNull(previews);
    return previews->HasPreviews(item->GetID());
}
