#pragma once
// A DOM document that the program builds and saves as UTF-8 without a byte-order mark.

#include "core/files/CVQFileI.h"
#include "core/xml/CDOMElementI.h"

#include <memory>
#include <string>

namespace DORAVOD {

class CDOMDocumentI : public CDOMNodeI {
public:
    // E_INVALIDARG for a name that is not a valid XML name.
    virtual HRESULT CreateElement(const std::wstring& tagName, std::shared_ptr<CDOMElementI>& element) = 0;
    // Writes the document (with its XML declaration) at the file's position.
    virtual HRESULT Save(CVQFileI& destination) = 0;
    virtual HRESULT SaveToFile(const std::wstring& path) = 0;
    // As Save, indented; throws CVQError on failure.
    virtual HRESULT SaveIndented(CVQFileI& destination) = 0;
};

} // namespace DORAVOD
