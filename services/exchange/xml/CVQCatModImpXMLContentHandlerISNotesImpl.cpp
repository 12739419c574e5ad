#include "services/exchange/xml/CVQCatModImpXMLContentHandlerISNotesImpl.h"

#include "services/exchange/xml/CatalogXMLFormat.h"
#include "services/exchange/xml/CatalogXMLValues.h"
#include "services/exchange/xml/ImportHandlerOpening.h"

#include "catalog/module/CatalogGuids.h"
#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"

#include <string_view>

using namespace VQCatXML;

CVQCatModImpXMLContentHandlerISNotesImpl::CVQCatModImpXMLContentHandlerISNotesImpl(
    const CVQCatalogPtr& catalog, DORAVOD::CSAXXMLReaderI& reader, std::shared_ptr<SCatalogXMLImportState> state)
    : m_reader(reader), m_state(std::move(state))
{
    m_notes = LoadImportModule<CVQCatModuleISNotesI>(*catalog, kNotesModule, IID_CVQCatModuleISNotesI, L"notes module");
}

HRESULT CVQCatModImpXMLContentHandlerISNotesImpl::StartElement(
    const std::wstring&, const std::wstring& localName, const std::wstring&,
    const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    m_collecting = false;
    try {
        if (localName != Read::kElemNote)
            return S_OK;
        RequireAttr(attributes, Read::kElemNote.data(), Read::kAttrIDIS, m_text);
        const auto fileId = static_cast<ULONGLONG>(ParseID(m_text, L"item id of a note"));
        m_itemId = 0;
        if (!m_state->itemIds.Find(fileId, m_itemId) || m_itemId == 0) {
            m_itemId = 0;
            if (!m_unmappedLogged) {
                m_unmappedLogged = true;
                CRKLog::Instance().LogEntry(RKLOG_LEVEL_WARNING,
                                            L"Catalogue XML import: a note of the item " + std::to_wstring(fileId) +
                                                L", which the file does not hold, is left out (and any more such).");
            }
            return S_OK;
        }
        m_collecting = true;
        m_digits.clear();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatModImpXMLContentHandlerISNotesImpl::Characters(const std::wstring& text)
{
    if (!m_collecting)
        return S_OK;
    if (!CollectBase64Digits(text, m_digits, kMaxNoteDigits))
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The text of a note is too long."));
    return S_OK;
}

HRESULT CVQCatModImpXMLContentHandlerISNotesImpl::EndElement(const std::wstring&, const std::wstring& localName,
                                                             const std::wstring&)
{
    try {
        if (localName == Read::kElemNote)
            OnNoteEnd();
        else if (localName == Read::kElemCatModule)
            m_reader.PopContentHandler();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CVQCatModImpXMLContentHandlerISNotesImpl::OnNoteEnd()
{
    if (!m_collecting)
        return;
    m_collecting = false;
    DecodeBase64Digits(m_digits, m_bytes);
    m_digits.clear();
    CVQISNotePtr note;
    if (!m_notes->AddISNote(m_itemId, note) || !note)
        throw CVQError(E_FAIL, L"A note of item " + std::to_wstring(m_itemId) + L" cannot be added.");
    note->SetText(qbwin::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size())));
    if (!m_notes->UpdateISNote(note))
        throw CVQError(E_FAIL, L"A note of item " + std::to_wstring(m_itemId) + L" cannot be stored.");
}
