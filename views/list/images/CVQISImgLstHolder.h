#pragma once
// The icons of item rows at one size (1 small, 16 pixels; 2 large, 32 pixels) and, per item,
// the index of its icon. An icon is one image whatever item asks for it: the same program
// icon file or the same themed name always answers the same index, so the list never grows
// past the number of distinct icons and an index never shows another item's picture.
// Toolkit-free: the displays make the pixmaps from the list's images on the GUI thread.

#include "model/item/CVQISI.h"
#include "model/item/SISKey.h"
#include "uifw/images/CIndexedImageList.h"

#include <unordered_map>
#include <string>

class CVQISImgLstHolder {
public:
    static constexpr int kSmall = 1;
    static constexpr int kLarge = 2;

    // 32 by 32 for kLarge, 16 by 16 for any other kind.
    explicit CVQISImgLstHolder(int sizeKind = kSmall);

    CIndexedImageList& GetImageList() { return m_images; }
    const CIndexedImageList& GetImageList() const { return m_images; }
    int GetSizeKind() const { return m_sizeKind; }

    // The index of the item's icon; -1 when the item has none to give (CVQError on the way).
    int GetIconIndex(const CVQISPtr& item);
    // The next GetIconIndex of the item looks its icon up again.
    void ForgetItemIcon(const SISKey& key) { m_items.erase(key); }
    void ClearItemIcons() { m_items.clear(); }

    // An image for a themed icon name: no bytes, the name in path (kThemePrefix first).
    static constexpr const wchar_t* kThemePrefix = L"theme:";

private:
    CIndexedImageList::ImagePtr Intern(const CIndexedImageList::ImagePtr& image);
    CIndexedImageList::ImagePtr ThemeImage(const std::wstring& name);

    CIndexedImageList m_images;
    std::unordered_map<SISKey, int, SISKeyHash> m_items;
    // One image per icon file or themed name, so that a fresh load of the same icon is the
    // same image to the list.
    std::unordered_map<std::wstring, CIndexedImageList::ImagePtr> m_byName;
    int m_sizeKind;
};
