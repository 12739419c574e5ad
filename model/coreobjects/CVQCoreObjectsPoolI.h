#pragma once
// A process-wide pool of core objects of one interface type, filled once at start-up and
// read afterwards from every thread without a lock. Look-ups that find nothing answer an
// empty pointer.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <memory>
#include <string>

template <typename T>
class CVQCoreObjectsPoolI {
public:
    using ObjectPtr = std::shared_ptr<T>;

    virtual ~CVQCoreObjectsPoolI() = default;
    // False when the object is refused (see the implementations).
    virtual bool Register(const ObjectPtr& object) = 0;
    virtual ObjectPtr GetByName(const std::wstring& name) const = 0;
    // Exactly that name and version.
    virtual ObjectPtr GetByNameVersion(const std::wstring& name, WORD version) const = 0;
    virtual std::size_t GetCount() const = 0;
    // index below GetCount.
    virtual ObjectPtr GetAt(std::size_t index) const = 0;
};
