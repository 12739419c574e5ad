#pragma once
// A collection of shared objects with its own enumeration position (Reset, then Next
// until it answers false).

#include "platform/win/WinTypes.h"

#include <cstddef>

template <typename T>
class CVQSPCollI {
public:
    virtual ~CVQSPCollI() = default;
    virtual std::size_t GetCount() const = 0;
    virtual bool IsEmpty() const = 0;
    // Appends unless the same object is in already; true when appended.
    virtual bool Add(const T& object) = 0;
    // False when the object is not in.
    virtual bool Remove(const T& object) = 0;
    // False at the end. Otherwise true, the object at the position (empty when it no
    // longer exists), and the position advances.
    virtual bool Next(T& object) = 0;
    virtual void Reset() = 0;
    virtual void Clear() = 0;
    virtual bool Contains(const T& object) const = 0;
    // The kind of the collection (4 for item categories).
    virtual LONG GetCollKind() const = 0;
};
