#pragma once
// A display formatter registered for particular attribute keys; it overrides the plain
// text form of their values (sizes, dates, lengths, bit rates, a year). A formatter
// reads its attribute as the type the registry declares for those keys.

#include "model/attributes/CVQISAttribute.h"

#include <string>

class CVQISAttrFormatterI {
public:
    // True when the formatter produced the text; false leaves the plain form to apply.
    virtual bool Format(const CVQISAttributePtr& attr, std::wstring& out) const = 0;
    virtual ~CVQISAttrFormatterI() = default;
};
