/*
 * Turns an item into an image index with two maps: m_items keeps the index per item key, m_byName
 * one image object per path. Forgetting or clearing the item icons empties the first map only, so
 * a later lookup of the same icon still hands the image list the object it already knows.
 */
#include "views/list/images/CVQISImgLstHolder.h"

#include "model/categories/CISCtgIconHelper.h"

namespace {

// ILC_COLOR24 | ILC_MASK.
constexpr UINT kListFlags = 0x0018 | 0x0001;

} // namespace

CVQISImgLstHolder::CVQISImgLstHolder(int sizeKind) : m_sizeKind(sizeKind)
{
    const int size = sizeKind == kLarge ? 32 : 16;
    m_images.CreateList(size, size, kListFlags);
}

CIndexedImageList::ImagePtr CVQISImgLstHolder::ThemeImage(const std::wstring& name)
{
    const std::wstring key = kThemePrefix + name;
    auto it = m_byName.find(key);
    if (it != m_byName.end())
        return it->second;
    auto image = std::make_shared<SResImage>();
    image->path = key;
    image->width = m_images.GetImageWidth();
    image->height = m_images.GetImageHeight();
    return m_byName.emplace(key, std::move(image)).first->second;
}

CIndexedImageList::ImagePtr CVQISImgLstHolder::Intern(const CIndexedImageList::ImagePtr& image)
{
    // Without a path there is nothing to key the image by, so it goes on as it came.
    if (!image || image->path.empty())
        return image;
    // emplace leaves an existing entry alone: the answer is the first image stored under this
    // path, which need not be the one passed in.
    return m_byName.emplace(image->path, image).first->second;
}

int CVQISImgLstHolder::GetIconIndex(const CVQISPtr& item)
{
    VQVerifyNotNull(item);
    const SISKey key(static_cast<LONGLONG>(item->GetID()), 0);
    auto it = m_items.find(key);
    if (it != m_items.end())
        return it->second;
    try {
        const SISIcon icon = CISCtgIconHelper(item).GetIcon(m_sizeKind == kLarge ? CISCtgIconHelper::kLargeIcon
                                                                                 : CISCtgIconHelper::kSmallIcon);
        const int index = m_images.GetIconIndex(icon.image ? Intern(icon.image) : ThemeImage(icon.themeName));
        m_items[key] = index;
        return index;
    } catch (const CVQError&) {
        // The failure is not entered in m_items, so the next call for this item tries again.
        return -1;
    } catch (const CVQRCError&) {
        return -1;
    }
}
