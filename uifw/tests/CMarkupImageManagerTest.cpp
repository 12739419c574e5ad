#include "uifw/markup/CMarkupImageManager.h"

#include "core/errors/VQError.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using XTPExt::CMarkupImageManager;

namespace {

std::shared_ptr<const SResImage> Image(int size)
{
    auto image = std::make_shared<SResImage>();
    image->width = size;
    image->height = size;
    return image;
}

} // namespace

// Registered images get ids above every resource id, each its own, and are found by them
// until they are removed.
TEST(CMarkupImageManagerTest, RegisteredImagesHaveTheirOwnIdsAboveResourceIds)
{
    CMarkupImageManager manager;
    std::set<std::uint32_t> ids;
    std::uint32_t first = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t id = manager.AddCustomIcon(Image(16 + i));
        EXPECT_GE(id, 65536u);
        EXPECT_NE(id, 0xFFFFFFFFu);
        EXPECT_TRUE(ids.insert(id).second);
        EXPECT_EQ(manager.GetImage(id)->width, 16 + i);
        if (i == 0)
            first = id;
    }
    manager.RemoveIcon(first);
    EXPECT_EQ(manager.GetImage(first), nullptr);
    // Removing again, or an id never handed out, changes nothing.
    manager.RemoveIcon(first);
    manager.RemoveIcon(130);
    EXPECT_EQ(manager.GetImage(130), nullptr);
    EXPECT_EQ(manager.GetImage(*ids.rbegin())->width, 18);
    // A freed id is not handed out again at once.
    EXPECT_FALSE(ids.contains(manager.AddCustomIcon(Image(20))));
}

TEST(CMarkupImageManagerTest, NoImageIsRefused)
{
    CMarkupImageManager manager;
    try {
        manager.AddCustomIcon(nullptr);
        FAIL() << "no error";
    } catch (const CVQError& e) {
        EXPECT_EQ(e.GetCode(), E_INVALIDARG);
    }
}
