#pragma once
// The file-content index module: the text of catalogued documents in index kind 1 of the
// search engine, so that a file is found by words it contains.

#include "catalog/module/CVQCatModuleI.h"
#include "model/coreobjects/CScanItemSourceI.h"

namespace VQISFTIndex {

// No reader factory made a document of the element (a folder, a type nobody reads).
inline constexpr HRESULT VQ_S_FTINDEX_NO_DOCUMENT = static_cast<HRESULT>(0x808F0065);

class CCatModuleI : public CVQCatModuleI {
public:
    // Offers the scanned element to the document-reader factories in pool order and adds the
    // first document one of them makes; a failing factory lets the next accepting one try.
    virtual HRESULT IndexScannedFile(const CScanItemSourceI& source) = 0;
};

} // namespace VQISFTIndex
