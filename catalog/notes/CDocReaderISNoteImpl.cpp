/*
 * Presents one note to the full-text engine as three numbered fields, so that the engine can ask
 * by position for a field's description and for its value.
 */
#include "catalog/notes/CDocReaderISNoteImpl.h"

#include "core/errors/VQError.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"

// Type hints as the index has always been given them (informative only).
CDocReaderISNoteImpl::CDocReaderISNoteImpl(CVQISNotePtr note)
    : m_note(std::move(note)),
      m_fields{{{kFieldNoteID, VT_UI4, RKIdx::FIELD_TERM_STORED},
                {RKIdx::kFieldItemID, VT_UI4, RKIdx::FIELD_TERM_STORED},
                {kFieldNoteBody, VT_UNKNOWN, RKIdx::FIELD_TEXT_OR_STREAM}}}
{
    VQVerifyNotNull(m_note);
}

const RKIdx::SDocFieldInfo* CDocReaderISNoteImpl::GetFieldInfo(std::size_t index)
{
    return index < m_fields.size() ? &m_fields[index] : nullptr;
}

HRESULT CDocReaderISNoteImpl::GetFieldValue(std::size_t index, VARIANT& value)
{
    // Frees whatever value held, since the assignments below would overwrite it. The case numbers
    // must follow the order of m_fields.
    VariantClear(&value);
    switch (index) {
    case 0: value = qbwin::MakeVariantUI8(m_note->GetRowID()); return S_OK;
    case 1: value = qbwin::MakeVariantUI8(m_note->GetISID()); return S_OK;
    case 2: value = qbwin::MakeVariantBstr(m_note->GetText()); return S_OK;
    default: return E_INVALIDARG;
    }
}
