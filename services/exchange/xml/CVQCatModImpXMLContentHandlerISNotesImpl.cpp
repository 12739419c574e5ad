/*
 * Turns the SAX events of a notes section into stored notes, one at a time. A note's start tag
 * looks up its item in the id map that all section handlers share and switches collecting on; text
 * events then gather base64 digits, and the end tag decodes them and adds the note. The map has to
 * hold the item by then, so the items' sections must come earlier in the file. A CVQError raised
 * on the way is stored in CVQErrorGlobal and handed to the reader as an HRESULT.
 */
#include "services/exchange/xml/CVQCatModImpXMLContentHandlerISNotesImpl.h"

#include "services/exchange/xml/CatalogXMLFormat.h"
#include "services/exchange/xml/CatalogXMLValues.h"

#include "catalog/module/CatalogGuids.h"
#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"

#include <string_view>

using namespace VQCatXML;

namespace {

constexpr std::wstring_view kNoteElement = L"note";
constexpr std::wstring_view kCatModuleElement = L"catmodule";
const std::wstring kNoteItemAttr = L"id_is";

} // namespace

CVQCatModImpXMLContentHandlerISNotesImpl::CVQCatModImpXMLContentHandlerISNotesImpl(
    const CVQCatalogPtr& catalog, DORAVOD::CSAXXMLReaderI& reader, std::shared_ptr<SCatalogXMLImportState> state)
    : m_reader(reader), m_state(std::move(state))
{
    CVQCatModulePtr module;
    // The module may not be loaded yet; it is then loaded and asked for a second time, and a
    // failure of either step ends the construction with an exception.
    if (!catalog->GetModule(kNotesModule, &module)) {
        ThrowIfFailed(catalog->LoadModule(kNotesModule));
        VQVerify(catalog->GetModule(kNotesModule, &module));
    }
    m_notes = VQQueryInterface<CVQCatModuleISNotesI>(module, IID_CVQCatModuleISNotesI);
    if (!m_notes)
        throw CVQError(E_FAIL, L"The catalogue has no notes module.");
}

HRESULT CVQCatModImpXMLContentHandlerISNotesImpl::StartElement(
    const std::wstring&, const std::wstring& localName, const std::wstring&,
    const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    // Cleared before the name is tested, so a start tag inside a note ends its collecting too, and
    // the note's end then adds nothing.
    m_collecting = false;
    try {
        if (localName != kNoteElement)
            return S_OK;
        RequireAttr(attributes, kNoteElement.data(), kNoteItemAttr, m_text);
        const auto fileId = static_cast<ULONGLONG>(ParseID(m_text, L"item id of a note"));
        m_itemId = 0;
        // An id mapped to 0 counts as not found. Collecting stays off for such a note, so its text
        // and end tag pass without effect and the import goes on.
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
    // The text of one note can arrive in several calls: the digits are appended to those already
    // held, and the limit applies to their sum.
    if (!CollectBase64Digits(text, m_digits, kMaxNoteDigits))
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The text of a note is too long."));
    return S_OK;
}

HRESULT CVQCatModImpXMLContentHandlerISNotesImpl::EndElement(const std::wstring&, const std::wstring& localName,
                                                             const std::wstring&)
{
    try {
        if (localName == kNoteElement)
            OnNoteEnd();
        else if (localName == kCatModuleElement)
            m_reader.PopContentHandler();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CVQCatModImpXMLContentHandlerISNotesImpl::OnNoteEnd()
{
    // The end tag of a note that was left out comes here as well.
    if (!m_collecting)
        return;
    m_collecting = false;
    DecodeBase64Digits(m_digits, m_bytes);
    m_digits.clear();
    CVQISNotePtr note;
    if (!m_notes->AddISNote(m_itemId, note) || !note)
        throw CVQError(E_FAIL, L"A note of item " + std::to_wstring(m_itemId) + L" cannot be added.");
    // The decoded bytes carry no terminating zero, so the view takes its length from the vector; a
    // note without digits has length 0.
    note->SetText(qbwin::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size())));
    if (!m_notes->UpdateISNote(note))
        throw CVQError(E_FAIL, L"A note of item " + std::to_wstring(m_itemId) + L" cannot be stored.");
}
