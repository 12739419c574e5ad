/*
 * Keeps the providers in m_entries and answers for an item with the first numbered entry that
 * applies. BindImageList must run after the providers are added: an entry added later keeps
 * overlay -1 and is passed over until the list is bound again.
 */
#include "views/list/images/CISOverlayManager.h"

#include "core/errors/VQError.h"

namespace QBUI {

void CISOverlayManager::AddProvider(CISOverlayProviderPtr provider)
{
    VQVerifyNotNull(provider);
    m_entries.push_back({std::move(provider), -1, -1});
}

void CISOverlayManager::BindImageList(CIndexedImageList& images)
{
    m_images = &images;
    int next = 1;
    for (SEntry& entry : m_entries) {
        entry.image = -1;
        entry.overlay = -1;
        // The loop goes on past the limit, so that entries beyond it still lose the numbers of an
        // earlier binding.
        if (next > kMaxOverlays)
            continue;
        try {
            entry.image = images.GetIconIndex(entry.provider->GetOverlayIcon());
        } catch (const CVQRCError&) {
            entry.image = -1;
        }
        // A number is used up only by a picture that got an index: when the second of three fails,
        // the third gets overlay 2.
        if (entry.image >= 0)
            entry.overlay = next++;
    }
}

int CISOverlayManager::GetOverlayIndex(const CVQISPtr& item) const
{
    if (!item)
        return 0;
    for (const SEntry& entry : m_entries) {
        if (entry.overlay > 0 && entry.provider->AppliesTo(item))
            return entry.overlay;
    }
    return 0;
}

int CISOverlayManager::GetOverlayImage(int overlay) const
{
    for (const SEntry& entry : m_entries) {
        if (overlay > 0 && entry.overlay == overlay)
            return entry.image;
    }
    return -1;
}

} // namespace QBUI
