#pragma once
// An image list that gives each image one index: the first time an image is met it is
// appended, later the same image (by identity, not by content) gives the same index. The
// window binding builds its toolkit image list from GetImages.

#include "core/resources/VQResources.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CIndexedImageList {
public:
    using ImagePtr = std::shared_ptr<const SResImage>;

    // Empties the list and sets the size and flags of its images (for the binding).
    void CreateList(int cx, int cy, UINT flags);
    // -1 for no image.
    int GetIconIndex(const ImagePtr& image);

    const std::vector<ImagePtr>& GetImages() const { return m_images; }
    int GetImageWidth() const { return m_cx; }
    int GetImageHeight() const { return m_cy; }
    UINT GetFlags() const { return m_flags; }

private:
    int m_cx = 0;
    int m_cy = 0;
    UINT m_flags = 0;
    std::vector<ImagePtr> m_images;  // held, so an address is never reused for another image
    std::unordered_map<const SResImage*, int> m_indexes = std::unordered_map<const SResImage*, int>(17);
};
