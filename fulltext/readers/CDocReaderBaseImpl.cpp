/*
 * Presents a scanned item as a document of two fields. The id comes straight from the item, while
 * the body comes from a reader that the derived class makes and that travels inside the VARIANT as
 * an interface pointer.
 */
#include "fulltext/readers/CDocReaderBaseImpl.h"

#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"

namespace VQISFTIndex {

// Type hints as the index has always been given them (informative only).
CDocReaderBaseImpl::CDocReaderBaseImpl(CVQISPtr item)
    : m_item(std::move(item)),
      m_fields{{{RKIdx::kFieldItemID, VT_UI4, RKIdx::FIELD_TERM_STORED},
                {kFieldDocumentBody, VT_UNKNOWN, RKIdx::FIELD_TEXT_OR_STREAM}}}
{
    VQVerifyNotNull(m_item);
}

const RKIdx::SDocFieldInfo* CDocReaderBaseImpl::GetFieldInfo(std::size_t index)
{
    return &m_fields[index == 0 ? 0 : 1];
}

HRESULT CDocReaderBaseImpl::GetFieldValue(std::size_t index, VARIANT& value)
{
    // This releases what value held before, so the caller must pass an initialised VARIANT; a
    // later failure then leaves it empty.
    VariantClear(&value);
    switch (index) {
    case 0:
        value = qbwin::MakeVariantUI8(m_item->GetID());
        return S_OK;
    case 1: {
        std::shared_ptr<CVQQIntI> reader;
        const HRESULT hr = CreateFieldValueReader(reader);
        if (FAILED(hr))
            return hr;
        value.vt = VT_UNKNOWN;
        value.punkVal = std::move(reader);
        return S_OK;
    }
    default:
        return E_INVALIDARG;
    }
}

} // namespace VQISFTIndex
