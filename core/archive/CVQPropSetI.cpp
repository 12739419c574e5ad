/*
 * Builds the typed reads on the virtual GetValue, so an implementation supplies only the untyped
 * one.
 */
#include "core/archive/CVQPropSetI.h"

#include "core/errors/VQError.h"

namespace {

template <typename T>
bool GetTyped(const CVQPropSetI& set, PropID id, T& out)
{
    PropValue value;
    if (!set.GetValue(id, value))
        return false;
    // get_if gives null for another kind, so a stored bool read as LONG throws and is not
    // converted.
    const T* typed = std::get_if<T>(&value);
    VQVerify(typed != nullptr);
    out = *typed;
    return true;
}

} // namespace

bool CVQPropSetI::GetValueInt(PropID id, LONG& out) const { return GetTyped(*this, id, out); }
bool CVQPropSetI::GetValueBool(PropID id, bool& out) const { return GetTyped(*this, id, out); }
bool CVQPropSetI::GetValueString(PropID id, std::wstring& out) const { return GetTyped(*this, id, out); }
