#pragma once
// The property set of the program: a hash map from id to value and a modified mark.

#include "core/archive/CVQPropSetI.h"

#include <memory>
#include <unordered_map>

class CVQPropSetImpl : public CVQPropSetI {
public:
    CVQPropSetImpl();
    // Copies every pair; the copy is modified exactly when at least one pair was copied,
    // so a working copy of an empty set does not count as changed.
    CVQPropSetImpl(const CVQPropSetImpl& other);
    CVQPropSetImpl& operator=(const CVQPropSetImpl&) = delete;

    static std::shared_ptr<CVQPropSetImpl> CopyConstruct(const CVQPropSetImpl& other);

    bool GetValue(PropID id, PropValue& out) const override;
    void GetIDs(std::vector<PropID>& ids) const override;
    void SetValue(PropID id, const PropValue& value) override;
    bool IsModified() const override { return m_modified; }

private:
    std::unordered_map<PropID, PropValue> m_values;
    bool m_modified = false;
};
