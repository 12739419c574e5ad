#pragma once
// A bag of options keyed by numeric property id (options of core objects, scan profiles).
// Each id is always used with one kind of value; a typed read of the wrong kind is a
// broken expectation of the caller.

#include "core/archive/PropValue.h"

#include <memory>
#include <vector>

class CVQPropSetI {
public:
    virtual ~CVQPropSetI() = default;
    // True and the stored value when the id is present; false and out untouched when not.
    virtual bool GetValue(PropID id, PropValue& out) const = 0;
    // Empties ids, then appends every id present (no order is promised).
    virtual void GetIDs(std::vector<PropID>& ids) const = 0;
    // Inserts or replaces (the kind may change) and marks the set modified.
    virtual void SetValue(PropID id, const PropValue& value) = 0;
    virtual bool IsModified() const = 0;

    // Typed reads: false (out untouched) when the id is absent; a value of another kind
    // throws CVQError E_FAIL "Internal error occured." (see GetPropInt & co. for the
    // forms that answer false instead).
    bool GetValueInt(PropID id, LONG& out) const;
    bool GetValueBool(PropID id, bool& out) const;
    bool GetValueString(PropID id, std::wstring& out) const;
};

using CVQPropSetPtr = std::shared_ptr<CVQPropSetI>;
