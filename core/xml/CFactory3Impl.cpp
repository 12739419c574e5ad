/*
 * Creates the concrete reader and document and hands them out through their interfaces.
 */
#include "core/xml/CFactory3Impl.h"

#include "core/xml/internal/CDOMDocument3Impl.h"
#include "core/xml/internal/CSAXXMLReader3Impl.h"

namespace DORAVOD {

HRESULT CFactory3Impl::CreateSAXXMLReader(std::shared_ptr<CSAXXMLReaderI>& reader)
{
    reader = std::make_shared<CSAXXMLReader3Impl>();
    return S_OK;
}

HRESULT CFactory3Impl::CreateDOMDocument(std::shared_ptr<CDOMDocumentI>& document)
{
    auto doc = CDOMDocument3Impl::Create();
    // Returning before the assignment leaves the caller's document pointer unchanged on failure.
    if (!doc)
        return E_OUTOFMEMORY;
    document = doc;
    return S_OK;
}

} // namespace DORAVOD
