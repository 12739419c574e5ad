#pragma once
// The overlays of one image list: each provider's picture is added to the list once, and an
// item gets the overlay number (1, 2, ...) of the first provider, in the order they were
// added, that applies to it; 0 when none does. A display draws overlay number n with the
// image GetOverlayImage(n) of the list. GUI thread only.

#include "uifw/images/CIndexedImageList.h"
#include "views/list/images/CISOverlayProviderI.h"

#include <memory>
#include <vector>

namespace QBUI {

class CISOverlayManager {
public:
    // Image lists take overlay numbers 1 to 15.
    static constexpr int kMaxOverlays = 15;

    void AddProvider(CISOverlayProviderPtr provider);
    // Adds every provider's picture to the list and numbers the overlays; the list must
    // outlive the manager. A provider whose picture cannot be loaded gets no overlay.
    void BindImageList(CIndexedImageList& images);

    int GetOverlayIndex(const CVQISPtr& item) const;
    // The list's image of overlay number n; -1 for 0 and for a number not bound.
    int GetOverlayImage(int overlay) const;

private:
    struct SEntry {
        CISOverlayProviderPtr provider;
        int image = -1;
        int overlay = -1;
    };

    std::vector<SEntry> m_entries;
    CIndexedImageList* m_images = nullptr;
};

using CISOverlayManagerPtr = std::unique_ptr<CISOverlayManager>;

} // namespace QBUI
