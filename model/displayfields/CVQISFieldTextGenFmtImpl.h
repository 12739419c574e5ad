#pragma once
// One attribute of the item: its formatted text, and its tagged value.

#include "model/displayfields/CVQISFieldTextGenI.h"

class CVQISFieldTextGenFmtImpl : public CVQISFieldTextGenI {
public:
    explicit CVQISFieldTextGenFmtImpl(std::wstring attrName) : m_attrName(std::move(attrName)) {}

    // The formatter's text; empty when the attribute is absent or null.
    std::wstring GetText(const CVQISPtr& item) override;
    // E_INVALIDARG when the item lacks the attribute; S_OK with its value (null for a null
    // attribute) otherwise.
    HRESULT GetValue(const CVQISPtr& item, RKAttrVariant& value) override;

    const std::wstring& GetAttrName() const { return m_attrName; }

private:
    std::wstring m_attrName;
};
