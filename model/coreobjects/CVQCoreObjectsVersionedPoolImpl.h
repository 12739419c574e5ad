#pragma once
// A pool keyed by name and version (drivers, scan spaces): one object per key, the first
// registered keeps it. GetByName gives the highest version of a name; GetAt follows the
// registration order.

#include "model/coreobjects/CVQCoreObjectsPoolI.h"
#include "model/coreobjects/SCoreObjectKey.h"

#include "core/errors/VQError.h"

#include <map>
#include <vector>

template <typename T>
class CVQCoreObjectsVersionedPoolImpl : public CVQCoreObjectsPoolI<T> {
public:
    using typename CVQCoreObjectsPoolI<T>::ObjectPtr;

    bool Register(const ObjectPtr& object) override
    {
        VQVerifyNotNull(object);
        SCoreObjectKey key{object->GetName(), object->GetVersion()};
        if (!m_objects.emplace(std::move(key), object).second)
            return false;
        m_order.push_back(object);
        return true;
    }
    ObjectPtr GetByName(const std::wstring& name) const override
    {
        ObjectPtr found;
        for (auto it = m_objects.lower_bound(SCoreObjectKey{name, 0});
             it != m_objects.end() && it->first.name == name; ++it)
            found = it->second;
        return found;
    }
    ObjectPtr GetByNameVersion(const std::wstring& name, WORD version) const override
    {
        auto it = m_objects.find(SCoreObjectKey{name, version});
        return it == m_objects.end() ? nullptr : it->second;
    }
    std::size_t GetCount() const override { return m_order.size(); }
    ObjectPtr GetAt(std::size_t index) const override { return At(index); }
    // GetAt without the copy, for the look-ups that run per scanned item.
    const ObjectPtr& At(std::size_t index) const
    {
        VQVerify(index < m_order.size());
        return m_order[index];
    }

protected:
    // In key order: by name, then by version.
    const std::map<SCoreObjectKey, ObjectPtr>& Objects() const { return m_objects; }

private:
    std::map<SCoreObjectKey, ObjectPtr> m_objects;
    std::vector<ObjectPtr> m_order; // the registration order
};
