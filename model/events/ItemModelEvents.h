#pragma once
// The events of the item model, each with its payload (fired through CVQEvent<T>).

#include "model/events/CVQEvent.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CVQISI;
class CVQCatModuleISI;
class CVQCatModuleISCtgI;
class CVQISCategoryI;
class CVQAttrInfoProviderI;
class CVQAttrGroupI;

// Items changed; names them by id. Kinds are the items module's change bits: 2 children
// changed, 4 attributes changed, 64 moved.
class CISChangedEvt {
public:
    struct SChange {
        ULONGLONG id = 0;
        UINT kind = 0;
        bool operator==(const SChange&) const = default;
    };

    CISChangedEvt() = default;
    CISChangedEvt(std::vector<SChange> changes, std::shared_ptr<CVQCatModuleISI> module)
        : m_changes(std::move(changes)), m_module(std::move(module))
    {
    }

    void Add(ULONGLONG id, UINT kind) { m_changes.push_back({id, kind}); }
    const std::vector<SChange>& GetChanges() const { return m_changes; }
    const std::shared_ptr<CVQCatModuleISI>& GetModule() const { return m_module; }

private:
    std::vector<SChange> m_changes;
    std::shared_ptr<CVQCatModuleISI> m_module;
};

// The payload of the attribute-change events of a stored item.
struct SISAttrChange {
    std::shared_ptr<CVQISI> item;
    std::shared_ptr<CVQCatModuleISI> module;
    std::wstring attrName;
};

// Before an attribute of a stored item is changed (does not stop the change).
struct CISBeforeAttrChangeEvt : SISAttrChange {};
// After an attribute of a stored item was changed.
struct CISAfterAttrChangeEvt : SISAttrChange {};

// Items were deleted: the item and every item under it. Taken back: the items are gone
// because a savepoint of the catalogue that made them (or attached them) was taken back;
// what other modules kept of them in the file went back with it, so they have nothing to
// delete, while what shows the items forgets them as for any deletion.
struct CISDeletedEvt {
    const std::vector<ULONGLONG>& ids;
    std::shared_ptr<CVQCatModuleISI> module;
    bool takenBack = false;
};

// An item was added under a parent.
struct CISAddedEvt {
    std::shared_ptr<CVQISI> item;
    std::shared_ptr<CVQCatModuleISI> module;
};

// A category of a deleted subtree is about to be removed.
struct CCtgBeforeDeletedEvt {
    std::shared_ptr<CVQISCategoryI> category;
    std::shared_ptr<CVQCatModuleISCtgI> module;
};

// The same category after it was removed.
struct CCtgDeletedEvt {
    std::shared_ptr<CVQISCategoryI> category;
    std::shared_ptr<CVQCatModuleISCtgI> module;
};

// A category's name was set.
struct CCtgChangedEvt {
    std::shared_ptr<CVQISCategoryI> category;
};

// An attribute-information provider was made (last step of its construction) or is
// being destroyed (first step); the pointer does not own it.
struct CAttrInfoProviderCreatedEvt {
    CVQAttrInfoProviderI* provider = nullptr;
};
struct CAttrInfoProviderDestroyedEvt {
    CVQAttrInfoProviderI* provider = nullptr;
};

// Makes a new attribute group of one kind; empty for a kind that has no group.
using AttrGroupCreator = std::function<std::shared_ptr<CVQAttrGroupI>()>;

struct CRegisterAttrGroupModelEvt {
    UINT kind = 0;
    AttrGroupCreator creator;
};
struct CUnregisterAttrGroupModelEvt {
    UINT kind = 0;
};
