/*
 * Presents one stored text preview to the indexer as a document of three fields: the preview's row
 * id, its item id and the text as a stream. The indexer can learn each field's description and
 * value by position. The preview must already carry its row and item ids, since they are read when
 * the value is asked for.
 */
#include "catalog/previews/CDocReaderISPreviewPlainTextImpl.h"

#include "core/errors/VQError.h"
#include "fulltext/readers/CFieldValueReaderFileImpl.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"

namespace VQISPreview {

// Type hints as the index has always been given them (informative only).
CDocReaderISPreviewPlainTextImpl::CDocReaderISPreviewPlainTextImpl(CISPreviewDataPtr preview)
    : m_preview(std::move(preview)),
      m_fields{{{kFieldPreviewID, VT_UI4, RKIdx::FIELD_TERM_STORED},
                {RKIdx::kFieldItemID, VT_UI4, RKIdx::FIELD_TERM_STORED},
                {kFieldPreviewBody, VT_UNKNOWN, RKIdx::FIELD_TEXT_OR_STREAM}}}
{
    VQVerifyNotNull(m_preview);
}

// A null answer marks a position past the last field.
const RKIdx::SDocFieldInfo* CDocReaderISPreviewPlainTextImpl::GetFieldInfo(std::size_t index)
{
    return index < m_fields.size() ? &m_fields[index] : nullptr;
}

// The case numbers follow the order of m_fields in the constructor; change both together.
HRESULT CDocReaderISPreviewPlainTextImpl::GetFieldValue(std::size_t index, VARIANT& value)
{
    // Frees what the caller's variant held, so it must come in initialised; on a failure below it
    // goes back empty.
    VariantClear(&value);
    switch (index) {
    case 0:
        value = qbwin::MakeVariantUI8(m_preview->GetRowID());
        return S_OK;
    case 1:
        value = qbwin::MakeVariantUI8(static_cast<std::uint64_t>(m_preview->GetISKey().id));
        return S_OK;
    case 2: {
        CVQFilePtr file;
        HRESULT hr = m_preview->GetData(file);
        if (FAILED(hr) || !file)
            return FAILED(hr) ? hr : E_FAIL;
        // The file may be shared with earlier readers of the preview, so its position cannot be
        // relied on.
        hr = file->Seek(0, FILE_BEGIN);
        if (FAILED(hr))
            return hr;
        value.vt = VT_UNKNOWN;
        value.punkVal = std::make_shared<VQISFTIndex::CFieldValueReaderFileImpl>(file);
        return S_OK;
    }
    default:
        return E_INVALIDARG;
    }
}

} // namespace VQISPreview
