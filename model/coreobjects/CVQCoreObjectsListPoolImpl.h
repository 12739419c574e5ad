#pragma once
// A pool kept as a list in registration order (scan services, document-reader factories,
// preview creators). The same object is refused twice; two objects of one name are both
// kept and GetByName gives the first. There is no look-up by version.

#include "model/coreobjects/CVQCoreObjectsPoolI.h"

#include "core/errors/VQError.h"

#include <algorithm>
#include <vector>

template <typename T>
class CVQCoreObjectsListPoolImpl : public CVQCoreObjectsPoolI<T> {
public:
    using typename CVQCoreObjectsPoolI<T>::ObjectPtr;

    bool Register(const ObjectPtr& object) override
    {
        VQVerifyNotNull(object);
        if (std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end())
            return false;
        m_objects.push_back(object);
        return true;
    }
    ObjectPtr GetByName(const std::wstring& name) const override
    {
        for (const ObjectPtr& object : m_objects) {
            if (name == object->GetName())
                return object;
        }
        return nullptr;
    }
    ObjectPtr GetByNameVersion(const std::wstring&, WORD) const override { return nullptr; }
    std::size_t GetCount() const override { return m_objects.size(); }
    ObjectPtr GetAt(std::size_t index) const override
    {
        VQVerify(index < m_objects.size());
        return m_objects[index];
    }

private:
    std::vector<ObjectPtr> m_objects;
};
