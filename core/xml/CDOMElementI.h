#pragma once
// An element of a DOM document.

#include "core/xml/CDOMNodeI.h"

namespace DORAVOD {

class CDOMElementI : public CDOMNodeI {
public:
    // The value is written as text; 64-bit integers are written whole.
    virtual HRESULT SetAttribute(const std::wstring& name, const VARIANT& value) = 0;
};

} // namespace DORAVOD
