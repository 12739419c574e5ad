#pragma once
// The stored-preview module: small previews of catalogued files (JPEG thumbnails and frame
// sheets, the start of text files) kept in the catalogue; text previews are also documents of
// the preview index (kind 3), so that their words find their items.

#include "catalog/module/CVQCatModuleI.h"
#include "catalog/previews/CISPreviewDataI.h"
#include "model/coreobjects/CScanItemSourceI.h"
#include "model/pluggable/CVQCoreObjectI.h"

#include <functional>

namespace VQISPreview {

// The module made no preview (a folder, a file no creator takes).
inline constexpr HRESULT VQ_S_PREVIEW_NONE = static_cast<HRESULT>(0x808E0065);

// Whether the scan's profile enables a core object.
using CoreObjectEnabledFn = std::function<bool(const CVQCoreObjectI&)>;

class CCatModuleI : public CVQCatModuleI {
public:
    // Makes the previews of the scanned element with the first creator that accepts it and
    // stores them (replacing the item's previews first when replace is set). 0x808E0065 when no
    // creator takes it; 1 when the profile has that creator switched off.
    virtual HRESULT CreatePreviews(const CScanItemSourceI& source, bool replace, const CoreObjectEnabledFn& isEnabled) = 0;
    virtual HRESULT GetPreviews(ULONGLONG itemId, CISPreviewDataVector& previews) = 0;
    virtual bool HasPreviews(ULONGLONG itemId) = 0;
    // Stores previews made elsewhere, indexing the text ones.
    virtual HRESULT SetPreviews(ULONGLONG itemId, const CISPreviewDataVector& previews, bool replace) = 0;
    // Deletes the item's previews and their index documents.
    virtual HRESULT DeletePreviews(ULONGLONG itemId) = 0;
};

} // namespace VQISPreview
