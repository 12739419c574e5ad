#pragma once
// The property set of a core object. Option pages read and edit a core object's options
// on the GUI thread while a scan hands the object its profile's options on a worker
// thread, so every access to the set is serialised, and a batch of values is applied
// under one lock (a reader sees all of them or none).

#include "core/archive/CVQPropSetImpl.h"

#include <cstddef>
#include <memory>
#include <mutex>

class CVQLockedPropSet : public CVQPropSetI {
public:
    CVQLockedPropSet() = default;
    CVQLockedPropSet(const CVQLockedPropSet&) = delete;
    CVQLockedPropSet& operator=(const CVQLockedPropSet&) = delete;

    // A new set holding every pair of source; modified as CVQPropSetImpl's copy is.
    static std::shared_ptr<CVQLockedPropSet> CopyOf(const CVQLockedPropSet& source);

    bool GetValue(PropID id, PropValue& out) const override;
    void GetIDs(std::vector<PropID>& ids) const override;
    void SetValue(PropID id, const PropValue& value) override;
    bool IsModified() const override;

    // Each listed id that source holds is set here, all under one lock; ids missing in
    // source keep their values. Source may be this set itself.
    void SetValuesFrom(const CVQPropSetI& source, const PropID* ids, std::size_t count);

private:
    explicit CVQLockedPropSet(const CVQPropSetImpl& values) : m_values(values) {}

    mutable std::mutex m_mutex;
    CVQPropSetImpl m_values;
};
