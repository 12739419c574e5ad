#pragma once
// A catalogue item: a disc, folder, file, archive member, audio track, web link or
// virtual folder. Identity and place in the tree, flags, accessor code, the drivers that
// read it and the attribute groups that hold its attributes. Always owned by shared
// pointers; it can hand out shared pointers to itself.

#include "model/groups/CVQAttrGroupI.h"
#include "model/item/CVQCatModuleISI.h"
#include "model/attributes/CVQISAttribute.h"
#include "model/item/CVQISPDI.h"
#include "model/attrinfo/SAttrInfo.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class CVQISI;
using CVQISPtr = std::shared_ptr<CVQISI>;
using ISIDArray = std::vector<ULONGLONG>;

class CVQISI : public std::enable_shared_from_this<CVQISI> {
public:
    // Flag bit: the item is stored in the catalogue; only a stored item raises attribute
    // events.
    static constexpr DWORD kFlagStored = 0x200;

    // Class kinds answered by GetClassKind.
    static constexpr int kClassKindInterface = 7;
    static constexpr int kClassKindImpl = 6;
    static constexpr int kClassKindImplEx = 5;

    virtual ~CVQISI() = default;

    virtual ULONGLONG GetID() const = 0;
    // False (and attr empty) when no group knows the name.
    virtual bool GetAttribute(const std::wstring& name, CVQISAttributePtr& attr) = 0;
    // Stores the attribute in the first group that accepts it, marks the item dirty and,
    // for a stored item, raises the before-change, after-change and changed events.
    // False when no group accepts it, or when the catalogue refuses the change: the item
    // then keeps the value it had, and the refusal's words are in the last-error object.
    virtual bool SetAttribute(const CVQISAttributePtr& attr) = 0;
    virtual ULONGLONG GetParentID() const = 0;
    virtual const ISIDArray& GetChildIDs() const = 0;
    virtual bool AddChild(const CVQISPtr& child) = 0;
    // False when the id is not a child.
    virtual bool RemoveChild(ULONGLONG childId) = 0;
    // Null when the item has no accessor code.
    virtual const wchar_t* GetAccCode() const = 0;
    virtual const std::vector<CVQISPDPtr>& GetISPDs() const = 0;
    virtual void EnumAttrInfo(std::vector<SAttrInfo>& infos) = 0;
    virtual bool GetAttrInfo(const std::wstring& name, SAttrInfo& info) = 0;
    virtual DWORD GetFlags() const = 0;
    // Empty when the module no longer exists.
    virtual CVQCatModuleISPtr GetModule() const = 0;
    virtual int GetClassKind() const { return kClassKindInterface; }
};
