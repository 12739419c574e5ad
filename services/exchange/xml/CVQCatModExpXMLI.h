#pragma once
// Writes one catalogue module's section of the exchange file. The section goes out as it
// is written (a streaming writer), so a catalogue of any size is exported in flat memory.

#include "catalog/catalog/CVQCatalog.h"
#include "core/xml/CXMLStreamWriter.h"

class CVQCatModExpXMLI {
public:
    virtual ~CVQCatModExpXMLI() = default;
    // Writes the module's content into the open "catmodule" element; HRESULT of the first
    // failure (a CVQError raised inside is answered by its code).
    virtual HRESULT Export(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog) = 0;
    // The module's GUID and version word; false when the catalogue has no such module.
    virtual bool GetModuleInfo(const CVQCatalogPtr& catalog, GUID& module, WORD& version) = 0;
    virtual void GetModuleGUID(GUID& module) = 0;
};
