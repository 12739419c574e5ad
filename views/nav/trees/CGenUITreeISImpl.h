#pragma once
// A subtree of catalogue items as a generic tree model: the nodes below a root item that a
// filter accepts (the catalogue tree keeps only containers), found again by id through
// the catalogue's items module. Siblings sort as item lists do: virtual folders first,
// then containers, then the rest, each by display name without case.
//
// Keys: words 0 and 1 zero, words 2 and 3 the item id (low, high). A key with another
// first or second word names no catalogue item.
//
// Held by shared pointers (its items hold it weakly). GUI thread only.

#include "model/filters/CVQISFilterI.h"
#include "model/item/CVQCatModuleISI.h"
#include "model/item/CVQISI.h"
#include "uifw/tree/CGenUITreeI.h"
#include "views/nav/trees/CISTreeIconSourceI.h"

#include <functional>
#include <memory>
#include <vector>

namespace QBUI {

class CGenUITreeISImpl : public CGenUITreeI, public std::enable_shared_from_this<CGenUITreeISImpl> {
public:
    // Shows the item commands for the item at a screen point; owner is the asking window.
    using MenuHandler = std::function<void(const CVQISPtr& item, void* owner, SPoint screenPoint)>;
    // Tells the user that a name was refused (the tree's owner makes the sound).
    using BeepHook = std::function<void()>;

    // source: the open catalogue's items module. menu and icons may be empty: no context
    // menu, no icons and no overlays. icons is not owned and must outlive the model.
    static std::shared_ptr<CGenUITreeISImpl> Create(CVQCatModuleISPtr source, MenuHandler menu = {},
                                                    CISTreeIconSourceI* icons = nullptr);
    ~CGenUITreeISImpl() override;

    static SGenTreeKey MakeTreeItemKey(ULONGLONG id);
    // The item id of a key; false when the first two words are not both zero.
    static bool GetIDFromKey(const SGenTreeKey& key, ULONGLONG& id);

    // The root node: the item with the filter, which every node below passes on.
    void SetISFilter(const CVQISPtr& root, CVQISFilterPtr filter);
    // False, item untouched, for a key of no catalogue item or an item that cannot be read.
    bool GetISFromKey(const SGenTreeKey& key, CVQISPtr& item);
    // The item of the id; CVQError with the read's code and the last error's text.
    CVQISPtr ReadIS(ULONGLONG id);

    // How many children of a node are judged for its expand button (see HaveShownChildren).
    static constexpr std::size_t kButtonLookAhead = 32;
    // For each id, what the filter says from the item's kind alone (the kinds are read for
    // the whole list at once): 1 kept, 0 not kept, -1 the item itself decides (no filter, a
    // filter that needs the item, or a kind that could not be read).
    std::vector<int> JudgeByKind(const std::vector<ULONGLONG>& ids, const CVQISFilterPtr& filter);
    // For each item, whether it has children the filter keeps, for its expand button: the
    // first kButtonLookAhead children of every item are judged in one read. An item with more
    // children, none of them kept among those, is answered yes (its expansion finds out).
    std::vector<bool> HaveShownChildren(const std::vector<CVQISPtr>& items, const CVQISFilterPtr& filter);

    void SetBeepHook(BeepHook beep) { m_beep = std::move(beep); }
    void Beep() const;
    const CVQCatModuleISPtr& GetSource() const { return m_source; }
    CISTreeIconSourceI* GetIconSource() const { return m_icons; }

    void GetRootItem(CGenUITreeItemPtr& item) override;
    // False for a key of no item, an unreadable item or one not stored yet (flag 0x200).
    bool GetItem(const SGenTreeKey& key, CGenUITreeItemPtr& item) override;
    bool CanRename(const CGenUITreeItemPtr& item) override;
    void ShowContextMenu(const CGenUITreeItemPtr& item, void* owner, SPoint screenPoint) override;
    // Three-way: group (virtual folders, containers, the rest), then display name without
    // case; 0 when an item cannot be read.
    int Compare(const CGenUITreeItemPtr& a, const CGenUITreeItemPtr& b) override;

protected:
    CGenUITreeISImpl(CVQCatModuleISPtr source, MenuHandler menu, CISTreeIconSourceI* icons);
    // The node for a found item; the bookmark tree makes its own kind.
    virtual CGenUITreeItemPtr MakeFoundItem(ULONGLONG id);
    // The item of a node of this model (CVQError when it cannot be read).
    CVQISPtr ItemOfNode(const CGenUITreeItemPtr& node);

    CGenUITreeItemPtr m_root;
    CVQISFilterPtr m_filter;

private:
    CVQCatModuleISPtr m_source;
    MenuHandler m_menu;
    CISTreeIconSourceI* m_icons;
    BeepHook m_beep;
};

} // namespace QBUI
