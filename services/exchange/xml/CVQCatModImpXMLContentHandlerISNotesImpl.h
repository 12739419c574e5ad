#pragma once
// Reads the notes section of the exchange file: each "note" becomes a note of the item the
// import made for its "id_is", with the text its base64 holds (UTF-8). A note of an item the
// file did not give is left out (logged once). Pops itself off the reader at the end of its
// "catmodule".

#include "services/exchange/xml/SCatalogXMLImportState.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"
#include "core/xml/CSAXXMLReaderI.h"

#include <string>

class CVQCatModImpXMLContentHandlerISNotesImpl : public DORAVOD::CSAXContentHandlerI {
public:
    // The longest base64 text of one note (16 MiB of digits).
    static constexpr std::size_t kMaxNoteDigits = std::size_t(16) << 20;

    // Loads the notes module when the catalogue has not yet (CVQError when it cannot).
    CVQCatModImpXMLContentHandlerISNotesImpl(const CVQCatalogPtr& catalog, DORAVOD::CSAXXMLReaderI& reader,
                                             std::shared_ptr<SCatalogXMLImportState> state);

    HRESULT StartElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName,
                         const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes) override;
    HRESULT EndElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName) override;
    HRESULT Characters(const std::wstring& text) override;

private:
    void OnNoteEnd();

    DORAVOD::CSAXXMLReaderI& m_reader;
    std::shared_ptr<CVQCatModuleISNotesI> m_notes;
    std::shared_ptr<SCatalogXMLImportState> m_state;
    ULONGLONG m_itemId = 0; // the catalogue's item of the note being read; 0: none
    bool m_collecting = false;
    bool m_unmappedLogged = false;
    std::wstring m_text;
    std::string m_digits;
    std::vector<std::uint8_t> m_bytes;
};
