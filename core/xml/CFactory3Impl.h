#pragma once
// The XML factory over libxml2.

#include "core/xml/CFactoryI.h"

namespace DORAVOD {

class CFactory3Impl : public CFactoryI {
public:
    HRESULT CreateSAXXMLReader(std::shared_ptr<CSAXXMLReaderI>& reader) override;
    HRESULT CreateDOMDocument(std::shared_ptr<CDOMDocumentI>& document) override;
};

} // namespace DORAVOD
