#pragma once
// The tree model a generic tree shows: items found again by a key of four words, with text,
// icon, overlay, children and parent. The tree keeps only the keys and fetches items again
// from their model for every operation. Models report failures by throwing CVQError.

#include "core/resources/VQResources.h"
#include "uifw/routing/VQUITypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QBUI {

// Four words chosen by the model. The tree orders and matches keys by Order() (third word
// low, fourth word high); the first two words are carried along.
struct SGenTreeKey {
    std::uint32_t words[4] = {0, 0, 0, 0};

    std::uint64_t Order() const { return (static_cast<std::uint64_t>(words[3]) << 32) | words[2]; }
};

class CGenUITreeI;
class CGenUITreeItemI;
using CGenUITreePtr = std::shared_ptr<CGenUITreeI>;
using CGenUITreeItemPtr = std::shared_ptr<CGenUITreeItemI>;

class CGenUITreeI {
public:
    virtual ~CGenUITreeI() = default;
    virtual void GetRootItem(CGenUITreeItemPtr& item) = 0;
    // False when the key's item no longer exists.
    virtual bool GetItem(const SGenTreeKey& key, CGenUITreeItemPtr& item) = 0;
    virtual bool CanRename(const CGenUITreeItemPtr& item) = 0;
    // owner is the window that asks (normally the tree's own widget); point in screen coordinates.
    virtual void ShowContextMenu(const CGenUITreeItemPtr& item, void* owner, SPoint screenPoint) = 0;
    // Sibling order: negative, zero or positive.
    virtual int Compare(const CGenUITreeItemPtr& a, const CGenUITreeItemPtr& b) = 0;
};

class CGenUITreeItemI {
public:
    using ImagePtr = std::shared_ptr<const SResImage>;

    virtual ~CGenUITreeItemI() = default;
    virtual void GetKey(SGenTreeKey& key) = 0;
    virtual void GetText(std::wstring& text) = 0;
    // False when the model refuses the name.
    virtual bool Rename(const std::wstring& text) = 0;
    // The image is the tree's key for its image list; null for none.
    virtual ImagePtr GetIcon() = 0;
    // Overlay image index, 0 for none.
    virtual int GetOverlay() = 0;
    virtual void GetChildren(std::vector<CGenUITreeItemPtr>& children) = 0;
    // Whether the node has children to show, for its expand button. A model answers it
    // without reading the children (the tree asks it of every node it inserts); this
    // default reads them.
    virtual bool HasChildren()
    {
        std::vector<CGenUITreeItemPtr> children;
        GetChildren(children);
        return !children.empty();
    }
    // Empty at the top.
    virtual void GetParent(CGenUITreeItemPtr& parent) = 0;
    virtual void GetTree(CGenUITreePtr& tree) = 0;
};

}  // namespace QBUI
