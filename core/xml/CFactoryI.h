#pragma once
// Makes the XML reader and DOM documents.

#include "core/xml/CDOMDocumentI.h"
#include "core/xml/CSAXXMLReaderI.h"

#include <memory>

namespace DORAVOD {

class CFactoryI {
public:
    virtual ~CFactoryI() = default;
    virtual HRESULT CreateSAXXMLReader(std::shared_ptr<CSAXXMLReaderI>& reader) = 0;
    virtual HRESULT CreateDOMDocument(std::shared_ptr<CDOMDocumentI>& document) = 0;
};

} // namespace DORAVOD
