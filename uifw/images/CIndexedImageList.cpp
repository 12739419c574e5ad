/*
 * Numbers images in order of first sight; the map finds a known address, the vector holds the
 * image at that index.
 */
#include "uifw/images/CIndexedImageList.h"

void CIndexedImageList::CreateList(int cx, int cy, UINT flags)
{
    m_cx = cx;
    m_cy = cy;
    m_flags = flags;
    m_images.clear();
    m_indexes.clear();
}

int CIndexedImageList::GetIconIndex(const ImagePtr& image)
{
    if (!image)
        return -1;
    // The size before the append is the new index: with two images held, a new one gets 2.
    auto [it, inserted] = m_indexes.try_emplace(image.get(), static_cast<int>(m_images.size()));
    if (inserted)
        m_images.push_back(image);
    return it->second;
}
