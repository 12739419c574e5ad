#pragma once
// The bytes of an item's stored picture preview (the first stored preview, when it is a
// JPEG), for the row tooltips and the thumbnails. A preview larger than kMaxPreviewBytes is
// not read: nothing that big is a thumbnail, and the decoder would be asked to hold it.

#include "catalog/catalog/CVQCatalog.h"
#include "platform/win/WinTypes.h"

#include <cstddef>
#include <vector>

inline constexpr std::size_t kMaxPreviewBytes = 16u << 20;
// Pictures with more pixels than this are not decoded.
inline constexpr long long kMaxPreviewPixels = 40'000'000;

// False when the catalogue has no preview module, the item has no stored preview, the first
// one is not a picture or is too large, or it cannot be read. Safe on any thread: the preview
// module serialises its own reads.
bool ReadISImagePreview(const CVQCatalog& catalog, ULONGLONG itemId, std::vector<BYTE>& bytes);
