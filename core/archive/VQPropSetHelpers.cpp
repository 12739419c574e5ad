/*
 * Reads single values of a known kind out of property sets and copies values from one set to
 * another. The typed getters share GetPropOfKind, and the overloads for shared pointers test for
 * null before they use the set.
 */
#include "core/archive/VQPropSetHelpers.h"

namespace {

template <typename T>
bool GetPropOfKind(const CVQPropSetI& set, PropID id, T& out)
{
    // The value is fetched into a local first, so out changes only once both the id and the kind
    // have matched. Nothing is converted: a LONG 1 isn't returned as a bool.
    PropValue value;
    if (!set.GetValue(id, value))
        return false;
    T* typed = std::get_if<T>(&value);
    if (!typed)
        return false;
    out = std::move(*typed);
    return true;
}

} // namespace

bool PropSetGetValue(const std::shared_ptr<CVQPropSetI>& set, PropID id, PropValue& out)
{
    return set && set->GetValue(id, out);
}

bool GetPropBool(const CVQPropSetI& set, PropID id, bool& out) { return GetPropOfKind(set, id, out); }
bool GetPropInt(const CVQPropSetI& set, PropID id, LONG& out) { return GetPropOfKind(set, id, out); }
bool GetPropString(const CVQPropSetI& set, PropID id, std::wstring& out) { return GetPropOfKind(set, id, out); }

bool GetPropBool(const std::shared_ptr<CVQPropSetI>& set, PropID id, bool& out)
{
    return set && GetPropOfKind(*set, id, out);
}
bool GetPropInt(const std::shared_ptr<CVQPropSetI>& set, PropID id, LONG& out)
{
    return set && GetPropOfKind(*set, id, out);
}
bool GetPropString(const std::shared_ptr<CVQPropSetI>& set, PropID id, std::wstring& out)
{
    return set && GetPropOfKind(*set, id, out);
}

void CopyAllPropSetValues(CVQPropSetI& dest, const CVQPropSetI& source)
{
    std::vector<PropID> ids;
    source.GetIDs(ids);
    CopyPropSetValues(dest, source, ids.data(), ids.size());
}

void CopyPropSetValues(CVQPropSetI& dest, const CVQPropSetI& source, const PropID* ids, std::size_t count)
{
    PropValue value;
    // With a count of 0 the ids pointer isn't read, which covers the empty vector that
    // CopyAllPropSetValues may pass.
    for (std::size_t i = 0; i < count; ++i) {
        if (source.GetValue(ids[i], value))
            dest.SetValue(ids[i], value);
    }
}
