/*
 * Builds item collections without repeats and converts between collections, keys, ID arrays and ID
 * sets. The converters replace what the output held before, and those that write arrays keep the
 * order of their source.
 */
#include "model/helpers/ISColHelpers.h"

#include "core/errors/VQError.h"

#include <algorithm>
#include <unordered_set>

namespace {

// AddUnique for a whole run: one look-up per item instead of a scan of the collection.
class CUniqueAdder {
public:
    // The seen set starts empty and knows nothing of items already in the target, so both callers
    // pass a new collection.
    explicit CUniqueAdder(CVQISCol& target) : m_target(target) {}
    void Add(const CVQISPtr& item)
    {
        // Repeats are told by object address, not by ID; the first occurrence keeps its place, so
        // A, B, A gives A, B.
        if (m_seen.insert(item.get()).second)
            m_target.Add(item);
    }

private:
    CVQISCol& m_target;
    std::unordered_set<const CVQISI*> m_seen;
};

} // namespace

CVQISColExPtr CreateISColEx(const CVQISPtr& item)
{
    auto col = std::make_shared<CVQISColEx>();
    col->Add(item);
    return col;
}

CVQISColExPtr CreateISColExFromCol(const CVQISCol& collection)
{
    auto col = std::make_shared<CVQISColEx>();
    col->Reserve(collection.GetCount());
    CUniqueAdder adder(*col);
    for (const CVQISPtr& item : collection)
        adder.Add(item);
    return col;
}

CVQISColExPtr CreateISColExFromIDs(CVQCatModuleISI& module, const ISIDArray& ids)
{
    auto col = std::make_shared<CVQISColEx>();
    col->Reserve(ids.size());
    CUniqueAdder adder(*col);
    for (ULONGLONG id : ids) {
        CVQISPtr item;
        // One ID that fails ends the whole call with an exception, so no partial collection is
        // returned.
        ThrowIfFailed(module.GetIS(id, item));
        VQVerifyNotNull(item);
        adder.Add(item);
    }
    return col;
}

void ISColToIDArray(const CVQISCol& collection, ISIDArray& ids)
{
    ids.resize(collection.GetCount());
    // Each item is dereferenced, so the collection must hold no null pointers.
    std::transform(collection.begin(), collection.end(), ids.begin(), [](const CVQISPtr& item) { return item->GetID(); });
}

void KeyArrayToIDArray(const SISKeyArray& keys, ISIDArray& ids)
{
    ids.resize(keys.size());
    std::transform(keys.begin(), keys.end(), ids.begin(), [](const SISKey& key) { return static_cast<ULONGLONG>(key.id); });
}

bool KeyArrayContains(const SISKeyArray& keys, const SISKey& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void IDSetToArray(const ISIDSet& set, ISIDArray& ids)
{
    ids.assign(set.begin(), set.end());
}

void IDArrayToSet(const ISIDArray& ids, ISIDSet& set)
{
    set.clear();
    set.insert(ids.begin(), ids.end());
}
