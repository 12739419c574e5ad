#pragma once
// An item group: a named, numbered selection of catalogue items whose membership one item
// filter decides. Its id and filter never change; only its name does.

#include "model/filters/CVQISFilterI.h"

#include <cstdint>
#include <memory>
#include <string>

class CVQISGroupI {
public:
    virtual ~CVQISGroupI() = default;
    virtual std::uint32_t GetID() const = 0;
    // Valid while the group lives.
    virtual const std::wstring& GetName() const = 0;
    virtual void SetName(const std::wstring& name) = 0;
    // Fills filter with the group's filter (may be empty) and returns it.
    virtual std::shared_ptr<CVQISFilterI> GetFilter(std::shared_ptr<CVQISFilterI>& filter) const = 0;
};

using CVQISGroupPtr = std::shared_ptr<CVQISGroupI>;
