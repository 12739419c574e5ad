/*
 * Orders items by the first attribute in the list that holds a number, with every numeric type
 * converted to double. Read grades an item 0, 1 or 2, and both Compare and ReadSortKey build on
 * that grade, which decides before any number does.
 */
#include "model/displayfields/CVQISFieldCompareNumAttrImpl.h"

#include "model/attributes/ISAttributes.h"

#include "core/errors/VQError.h"

namespace {

template <typename TAttr>
bool ReadAs(const CVQISAttribute& attr, double& value)
{
    // The cast fails for any other attribute class and leaves value alone, so ReadNumber can try
    // one type after another.
    const auto* typed = dynamic_cast<const TAttr*>(&attr);
    if (!typed)
        return false;
    value = static_cast<double>(typed->GetValue());
    return true;
}

// The number of a set numeric attribute (none of the tagged or VARIANT forms holds a Long).
bool ReadNumber(const CVQISAttribute& attr, double& value)
{
    return ReadAs<CVQISAttrLong>(attr, value) || ReadAs<CVQISAttrDword>(attr, value) ||
           ReadAs<CVQISAttrWord>(attr, value) || ReadAs<CVQISAttrByte>(attr, value) ||
           ReadAs<CVQISAttrUInt64>(attr, value) || ReadAs<CVQISAttrDouble>(attr, value);
}

} // namespace

int CVQISFieldCompareNumAttrImpl::Read(const CVQISPtr& item, double& value) const
{
    VQVerifyNotNull(item);
    int kind = 0;
    for (const std::wstring& name : m_attrNames) {
        CVQISAttributePtr attr;
        // An absent attribute leaves the grade as it is; one that is present but null raises it to
        // 1 and the search goes on. With MpLen null and VidLen 90, the second pass returns 2 and
        // 90.
        if (!item->GetAttribute(name, attr) || !attr)
            continue;
        kind = 1;
        if (!attr->IsNull() && ReadNumber(*attr, value))
            return 2;
    }
    return kind;
}

bool CVQISFieldCompareNumAttrImpl::ReadSortKey(const CVQISPtr& item, SISFieldSortKey& key)
{
    key = SISFieldSortKey();
    try {
        double value = 0;
        key.rank = Read(item, value);
        if (key.rank == 2)
            key.value = value;
    } catch (const CVQError&) {
        key = SISFieldSortKey();
    }
    return true;
}

int CVQISFieldCompareNumAttrImpl::Compare(const CVQISPtr& first, const CVQISPtr& second)
{
    try {
        double a = 0;
        double b = 0;
        const int aKind = Read(first, a);
        const int bKind = Read(second, b);
        // Below grade 2 there is no number to compare, so equal grades give 0 and unequal ones
        // decide alone: 1 against 2 gives -1.
        if (aKind != bKind || aKind < 2)
            return aKind < bKind ? -1 : (aKind > bKind ? 1 : 0);
        if (a < b)
            return -1;
        return a > b ? 1 : 0;
    } catch (const CVQError&) {
        return 0;
    }
}
