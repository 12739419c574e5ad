/*
 * Answers questions about an item by scanning its driver list from the front. The scans stop at
 * the first match, except the one for the type name, which must see the whole list to find the
 * highest level. An empty item is treated like one without drivers.
 */
#include "model/collections/ISDriverLookups.h"

#include <cwchar>

bool ItemHasDriver(const CVQISPtr& item, const wchar_t* name)
{
    if (!item || !name)
        return false;
    for (const CVQISPDPtr& driver : item->GetISPDs()) {
        const wchar_t* own = driver->GetName();
        if (own && std::wcscmp(own, name) == 0)
            return true;
    }
    return false;
}

bool FindContainerISPD(const CVQISPtr& item, CVQISPDPtr* driver)
{
    if (!item)
        return false;
    for (const CVQISPDPtr& candidate : item->GetISPDs()) {
        if (candidate->IsContainer()) {
            // Written only on a hit; after false the caller's pointer keeps its old value.
            if (driver)
                *driver = candidate;
            return true;
        }
    }
    return false;
}

bool FindISPDOfLevel(const CVQISPtr& item, LONG level, CVQISPDPtr& driver)
{
    if (!item)
        return false;
    for (const CVQISPDPtr& candidate : item->GetISPDs()) {
        if (candidate->GetLevel() == level) {
            driver = candidate;
            return true;
        }
    }
    return false;
}

bool IsContainerAtLevel(const CVQISPtr& item, LONG level, CVQISPDPtr* driver)
{
    CVQISPDPtr found;
    if (!FindISPDOfLevel(item, level, found))
        return false;
    // Asked before the move below, which empties found.
    const bool container = found->IsContainer();
    if (driver)
        *driver = std::move(found);
    return container;
}

std::wstring GetISTypeName(const CVQISPtr& item)
{
    if (!item)
        return std::wstring();
    CVQISPDPtr best;
    for (const CVQISPDPtr& candidate : item->GetISPDs()) {
        // The strict comparison keeps the earlier of equal levels: levels 0, 2, 2 choose the
        // second driver.
        if (!best || candidate->GetLevel() > best->GetLevel())
            best = candidate;
    }
    return best ? best->GetTypeText(item) : std::wstring();
}
