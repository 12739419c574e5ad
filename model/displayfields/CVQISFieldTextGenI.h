#pragma once
// The text generator of a display field: the field's text for an item (a list cell) and
// its typed value (what the value comparers order by). One instance serves every item;
// generators keep no per-call state.

#include "model/attributes/RKAttrVariant.h"
#include "model/item/CVQISI.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

class CVQISFieldTextGenI {
public:
    virtual ~CVQISFieldTextGenI() = default;
    virtual std::wstring GetText(const CVQISPtr& item) = 0;
    virtual HRESULT GetValue(const CVQISPtr& item, RKAttrVariant& value) = 0;
};

using CVQISFieldTextGenPtr = std::shared_ptr<CVQISFieldTextGenI>;
