/*
 * Walks the item tree below the disc collection once and keeps a flat list of the items that carry
 * their own origin. Both public calls go through the lazy load in GetDiscEntries, so a path lookup
 * may trigger the walk. Errors of the CVQError kind end a walk or a lookup without reaching the
 * caller.
 */
#include "catalog/items/CVQCatalogDiscEntriesReader.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "model/collections/ISDriverLookups.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/origins/ISInfoOrigin.h"
#include "model/origins/InfOriginHelpers.h"

#include <deque>
#include <unordered_set>

namespace {

constexpr UINT kRootKindDiscs = 1;
// Serial, label and drive type.
constexpr DWORD kCompareMedium = 7;

} // namespace

CVQCatalogDiscEntriesReader::CVQCatalogDiscEntriesReader(std::shared_ptr<CVQCatModuleISI> module)
    : m_module(std::move(module))
{
    VQVerifyNotNull(m_module);
}

void CVQCatalogDiscEntriesReader::Read()
{
    m_entries.clear();
    try {
        CVQISPtr root;
        if (FAILED(m_module->GetRootIS(kRootKindDiscs, root)) || !root)
            return;
        // Breadth-first through the folders of the collection; a disc entry's own contents
        // are files on its medium and hold no further entries.
        std::deque<ULONGLONG> queue(root->GetChildIDs().begin(), root->GetChildIDs().end());
        // Seeded with the root's children, so an id that a folder names again is not queued a
        // second time; this also ends the walk if folders refer to each other in a circle.
        std::unordered_set<ULONGLONG> seen(queue.begin(), queue.end());
        while (!queue.empty()) {
            CVQISPtr item;
            ThrowIfFailed(m_module->GetIS(queue.front(), item));
            queue.pop_front();
            // The origin is tested before the driver, so an item with an origin is recorded and
            // not descended into even if it also has the folder driver.
            if (HasISInfoOrigin(item)) {
                SDiscEntry entry;
                entry.id = item->GetID();
                VQVerify(GetISInfoOrigin(item, entry.origin) && entry.origin);
                entry.displayName = GetISStringAttr(item, L"SDAAls");
                if (entry.displayName.empty())
                    entry.displayName = GetISStringAttr(item, L"SDARPart");
                m_entries.push_back(std::move(entry));
            } else if (ItemHasDriver(item, L"DrvVD")) {
                for (ULONGLONG child : item->GetChildIDs())
                    if (seen.insert(child).second)
                        queue.push_back(child);
            }
        }
        // Set once the queue has drained. The early return for a missing root and an exception
        // both leave it false, so the next GetDiscEntries starts over with a cleared list.
        m_loaded = true;
    } catch (const CVQError&) {
        // What was gathered stays; the next use reads again.
    }
}

const std::vector<CVQCatalogDiscEntriesReader::SDiscEntry>& CVQCatalogDiscEntriesReader::GetDiscEntries()
{
    if (!m_loaded)
        Read();
    return m_entries;
}

bool CVQCatalogDiscEntriesReader::FindDiscEntryForPath(const std::wstring& path, ULONGLONG& id)
{
    try {
        CVQInfOriginPtr origin;
        if (FAILED(CreateInfOriginForPath(path, origin)) || !origin)
            return false;
        // Entries lie in breadth-first order, so of two that match the same medium the one nearer
        // the collection root wins. id is written on a match alone.
        for (const SDiscEntry& entry : GetDiscEntries()) {
            if (CompareInfOrigins(*entry.origin, *origin, kCompareMedium)) {
                id = entry.id;
                return true;
            }
        }
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"CVQCatalogDiscEntriesReader::FindDiscEntryForPath", e);
    }
    return false;
}
