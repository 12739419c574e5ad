/*
 * Registers shared images under ids from 0x10000 to 0xFFFFFFFE, with one mutex guarding both the
 * map and the next-id cursor.
 */
#include "uifw/markup/CMarkupImageManager.h"

#include "core/errors/VQError.h"

namespace XTPExt {

namespace {

constexpr std::uint32_t kNoImage = 0xFFFFFFFFu;

} // namespace

CMarkupImageManager& CMarkupImageManager::Instance()
{
    static CMarkupImageManager manager;
    return manager;
}

std::uint32_t CMarkupImageManager::AddCustomIcon(ImagePtr image)
{
    if (!image)
        throw CVQError(E_INVALIDARG, L"No image to register for markup");
    std::lock_guard lock(m_mutex);
    constexpr std::uint64_t kIds = kNoImage - kFirstCustomId;
    // Must precede the search below, which would never end with every id in use.
    if (m_images.size() >= kIds)
        throw CVQError(E_OUTOFMEMORY, L"Every markup image id is taken");
    // Skips ids still registered after a wrap: from 0xFFFFFFFE the next value equals kNoImage, so
    // the cursor returns to 0x10000.
    while (m_images.contains(m_next))
        m_next = m_next + 1 == kNoImage ? kFirstCustomId : m_next + 1;
    const std::uint32_t id = m_next;
    m_images.emplace(id, std::move(image));
    m_next = m_next + 1 == kNoImage ? kFirstCustomId : m_next + 1;
    return id;
}

void CMarkupImageManager::RemoveIcon(std::uint32_t id)
{
    std::lock_guard lock(m_mutex);
    m_images.erase(id);
}

CMarkupImageManager::ImagePtr CMarkupImageManager::GetImage(std::uint32_t id) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_images.find(id);
    // The returned shared_ptr keeps the image alive even if RemoveIcon runs afterwards.
    return it == m_images.end() ? nullptr : it->second;
}

} // namespace XTPExt
