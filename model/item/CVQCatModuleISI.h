#pragma once
// The catalogue's items module as the item model sees it: the owner of every item. Items
// hold it weakly and reach it through CVQISI::GetModule. The catalogue implements it.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CVQISI;
class CVQISPDI;
class CVQCatModuleISCtgI;

class CVQCatModuleISI {
public:
    virtual ~CVQCatModuleISI() = default;

    // Change bits of SetISDirty (the same values are the kinds of CISChangedEvt).
    static constexpr UINT kDirtyChildren = 2; // the item's children changed
    static constexpr UINT kDirtyAttrs = 4;    // the item's attributes changed
    static constexpr UINT kDirtyMoved = 64;   // the item itself moved to another parent

    // Records the bits for the id in the module's set of changed items (bits accumulate)
    // and marks the module modified. Throws CVQError with the catalogue's words when the
    // change cannot be kept: a read-only catalogue, an item deleted in this session.
    virtual void SetISDirty(ULONGLONG id, UINT changes) = 0;

    // Name and description of a root entry in the catalogue's overview.
    using SRootTexts = std::pair<std::wstring, std::wstring>;
    // Creates the root entry of a kind: a virtual folder of that name and icon at the top of
    // the tree, with its overview row. id, when given, receives the new item's id.
    virtual HRESULT CreateRootIS(UINT rootKind, const SRootTexts& texts, const std::wstring& name, int iconIndex,
                                 ULONGLONG* id) = 0;
    // The item of that id, from the module's cache or loaded into it. E_FAIL for an item
    // deleted in this session, the loader's code otherwise; item untouched on failure.
    virtual HRESULT GetIS(ULONGLONG id, std::shared_ptr<CVQISI>& item) = 0;
    // The drivers (the kind) of each item of the ids, in their order, without loading the
    // items: the module reads them for the whole list at once. found[i] is false for an id
    // without an item (or deleted, or unreadable). This default loads each item.
    virtual HRESULT GetISDrivers(const std::vector<ULONGLONG>& ids,
                                 std::vector<std::vector<std::shared_ptr<CVQISPDI>>>& drivers,
                                 std::vector<bool>& found);
    // The parent id (0 for a root) without loading the item. E_FAIL for a deleted id.
    virtual HRESULT GetISParentID(ULONGLONG id, ULONGLONG& parentId) = 0;
    HRESULT GetParentIDOf(ULONGLONG id, ULONGLONG& parentId) { return GetISParentID(id, parentId); }
    // The root item of a kind (1, 2 or 3).
    virtual HRESULT GetRootIS(UINT kind, std::shared_ptr<CVQISI>& item) = 0;
    // A new item of the module with a fresh id and the scan-data group, not yet part of the
    // tree (no parent, no 0x200). E_FAIL when it could not be made.
    virtual HRESULT CreateIS(std::shared_ptr<CVQISI>& item) = 0;
    // Appends the item to the parent's children, makes it part of the tree and announces
    // the addition; S_OK or the code of the failure.
    virtual HRESULT AttachIS(const std::shared_ptr<CVQISI>& parent, const std::shared_ptr<CVQISI>& item) = 0;
    // AttachIS for each of the items, in their order, below the one parent; attached
    // receives how many of them were attached (from the first, up to the one that failed or
    // was refused, which is answered as AttachIS would). The module may do what every
    // attachment needs once for all of them (the parent's change is then announced once).
    // This default attaches them one by one.
    virtual HRESULT AttachISs(const std::shared_ptr<CVQISI>& parent, const std::vector<std::shared_ptr<CVQISI>>& items,
                              std::size_t& attached);
    // Deletes the items and everything below them (none of them may be a root).
    virtual HRESULT DeleteIS(const std::vector<ULONGLONG>& ids) = 0;
    // The categories module of the catalogue that owns this module; empty when there is
    // none (the item model cannot reach the catalogue object itself).
    virtual std::shared_ptr<CVQCatModuleISCtgI> GetCategoriesModule() const = 0;
    // Whether the user may move the item (a disc entry, virtual folder or web link that is no
    // root), and whether to the target (a virtual folder under the same root, outside the
    // item's own subtree).
    virtual bool CanMoveIS(const std::shared_ptr<CVQISI>& item) = 0;
    virtual bool CanMoveISTo(const std::shared_ptr<CVQISI>& item, const std::shared_ptr<CVQISI>& target) = 0;
    // Moves the item below the new parent; E_INVALIDARG (nothing moved) when the new parent
    // is the item or lies in its subtree. S_FALSE when the item has no parent.
    virtual HRESULT MoveIS(const std::shared_ptr<CVQISI>& item, const std::shared_ptr<CVQISI>& newParent) = 0;
    // Drops every attribute but the scan data's and clears alias, description, categories
    // and checksum (before an item is scanned again).
    virtual HRESULT ResetISAttrs(const std::shared_ptr<CVQISI>& item) = 0;
    // 0x80070002 when there is no root of the kind.
    virtual HRESULT GetRootEntry(UINT kind, SRootTexts* texts, ULONGLONG* rootId) = 0;
    // The ids below the item, breadth-first (the item first when includeSelf). Without
    // continueOnError the first failure ends it; with it, the result is S_FALSE after any.
    virtual HRESULT CollectISSubtree(ULONGLONG id, bool includeSelf, bool continueOnError,
                                     std::vector<ULONGLONG>& ids) = 0;
    // The number of stored items.
    virtual HRESULT GetISCount(DWORD& count) = 0;
};

using CVQCatModuleISPtr = std::shared_ptr<CVQCatModuleISI>;
