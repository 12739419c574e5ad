#pragma once
// The core-object interface of a preview creator: it turns the element being scanned into
// stored previews (a JPEG thumbnail, a frame sheet, the start of a text). The item model
// keeps these objects in their pool; the stored-preview module asks the first that accepts
// an element. The previews themselves belong to the catalogue.

#include "model/coreobjects/CScanItemSourceI.h"
#include "model/pluggable/CVQCoreObjectI.h"

#include <memory>
#include <string>
#include <vector>

namespace VQISPreview {

class CISPreviewDataI;

class CISPreviewCreatorI : public CVQCoreObjectI {
public:
    // Whether the creator makes previews of this item with this bare file name.
    virtual bool Accepts(const CVQISPtr& item, const std::wstring& fileName) = 0;
    // Empties previews and puts what it made into it.
    virtual HRESULT CreatePreviews(const CScanItemSourceI& source,
                                   std::vector<std::shared_ptr<CISPreviewDataI>>& previews) = 0;
};

using CISPreviewCreatorPtr = std::shared_ptr<CISPreviewCreatorI>;

} // namespace VQISPreview
