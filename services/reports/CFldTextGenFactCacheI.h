#pragma once
// The field-text generators of one report run, by field name.

#include "model/displayfields/CVQISFieldTextGenI.h"

#include <memory>
#include <string>

namespace ISReport {

class CFldTextGenFactCacheI {
public:
    virtual ~CFldTextGenFactCacheI() = default;
    // False (generator untouched) for a name that is no report field.
    virtual bool GetGenerator(const std::wstring& fieldName, CVQISFieldTextGenPtr& generator) = 0;
};

using CFldTextGenFactCachePtr = std::shared_ptr<CFldTextGenFactCacheI>;

} // namespace ISReport
