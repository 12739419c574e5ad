#pragma once
// One provider's attribute values of one item, stored and loaded as one unit in the
// item's "BIN_AttrData". The item offers every read and store to its groups in order;
// the first group whose provider knows the name answers.

#include "core/archive/CVQBufSerializable.h"
#include "model/attributes/CVQISAttribute.h"
#include "model/attrinfo/SAttrInfo.h"

#include <memory>
#include <string>
#include <vector>

class CVQAttrGroupI : public CVQBufSerializable {
public:
    // The buffer format codes of the group kinds.
    static constexpr LONG kKindNull = 1;
    static constexpr LONG kKindBlock = 2;
    static constexpr LONG kKindNone = 3;

    // False when the provider does not know the name.
    virtual bool GetAttribute(const std::wstring& name, CVQISAttributePtr& attr) = 0;
    // False when the provider does not know the attribute's name (the item then offers it
    // to its next group).
    virtual bool StoreAttribute(const CVQISAttributePtr& attr) = 0;
    // Stores a null value of the name, as StoreAttribute with a null attribute of its
    // type would; false when the provider does not know the name. A group that holds no
    // value of the name has nothing to change and makes no attribute object for it.
    bool StoreNull(const std::wstring& name)
    {
        bool changed = false;
        return StoreNull(name, changed);
    }
    // The same; changed tells whether the group's values changed (not when it held none).
    virtual bool StoreNull(const std::wstring& name, bool& changed);
    // Stores the value of the name from its raw data (as CVQISAttribute::GetData gives it),
    // as StoreAttribute with CreateISAttribute of the name's registered type would; false
    // when the provider does not know the name. A group that can keep the bytes as they are
    // makes no attribute object for them.
    virtual bool StoreBytes(const std::wstring& name, const std::uint8_t* data, std::uint32_t size);
    // StoreBytes for a value of the given type code: as StoreAttribute with CreateISAttribute
    // of that type would, so a name registered with another type is refused the same way.
    virtual bool StoreTypedBytes(const std::wstring& name, std::uint32_t type, const std::uint8_t* data,
                                 std::uint32_t size);
    // Replaces the contents of infos.
    virtual void EnumAttrInfo(std::vector<SAttrInfo>& infos) const = 0;
    virtual bool GetAttrInfo(const std::wstring& name, SAttrInfo& info) const = 0;
    virtual std::wstring GetProviderName() const = 0;
    // Folds the values stored or read since the last save into the group's own data, as
    // every save does first. An attribute object handed out before is no longer the
    // group's afterwards: a change made on it in place is not saved.
    virtual void FoldPending() {}
};

using CVQAttrGroupPtr = std::shared_ptr<CVQAttrGroupI>;
