#pragma once
// Exports the notes module: "is_notes" holding one "note" per note of an exported item (one
// below the discs' or the bookmark folders' root), in the order of the items' ids, each
// with the item's id and the note's text as the base64 of its UTF-8.

#include "services/exchange/xml/CVQCatModExpXMLBaseImpl.h"

class CVQCatModExpXMLISNotesImpl : public CVQCatModExpXMLBaseImpl {
public:
    // Whether the catalogue has notes to write (the section is left out otherwise).
    static bool HasNotes(const CVQCatalogPtr& catalog);

    HRESULT Export(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog) override;
    void GetModuleGUID(GUID& module) override;
};
