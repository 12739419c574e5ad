/*
 * Orders items by the values a field's generator gives, either pair by pair or through a key read
 * from one item. CompareFieldValues fetches both values and leaves their order to the function
 * passed in, while ReadFieldValueKey makes the key and folds texts on request, so a comparer
 * without case can share both. The class itself only passes its generator on to these two.
 */
#include "model/displayfields/CVQISFieldCompareGenAttrImpl.h"

#include "core/errors/VQError.h"
#include "core/text/VQStrHelpers.h"

namespace {

template <typename T>
int Order(const T& a, const T& b)
{
    // Uses only the less-than operator, so a type needs no other comparison to be ordered here.
    if (a < b)
        return -1;
    return b < a ? 1 : 0;
}

} // namespace

int CompareRKAttrVariants(const RKAttrVariant& a, const RKAttrVariant& b)
{
    const bool aNull = a.index() == RKAV_NULL;
    const bool bNull = b.index() == RKAV_NULL;
    // Settled before the kinds are compared, since null against a number would otherwise count as
    // equal: null against 5 gives -1, 5 against null gives 1, two nulls give 0.
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (a.index() != b.index())
        return 0;
    switch (a.index()) {
    case RKAV_UINT64: return Order(std::get<RKAV_UINT64>(a), std::get<RKAV_UINT64>(b));
    case RKAV_UINT8: return Order(std::get<RKAV_UINT8>(a), std::get<RKAV_UINT8>(b));
    case RKAV_UINT16: return Order(std::get<RKAV_UINT16>(a), std::get<RKAV_UINT16>(b));
    case RKAV_UINT32: return Order(std::get<RKAV_UINT32>(a), std::get<RKAV_UINT32>(b));
    case RKAV_DOUBLE: {
        const double x = std::get<RKAV_DOUBLE>(a);
        const double y = std::get<RKAV_DOUBLE>(b);
        if (x < y)
            return -1;
        return x == y ? 0 : 1;
    }
    case RKAV_TIME: return Order(std::get<RKAV_TIME>(a), std::get<RKAV_TIME>(b));
    case RKAV_TEXT: return Order(std::get<RKAV_TEXT>(a), std::get<RKAV_TEXT>(b));
    // The flag is compared as a byte, so 0 comes before 1.
    case RKAV_FLAG: return Order(std::uint8_t(std::get<RKAV_FLAG>(a)), std::uint8_t(std::get<RKAV_FLAG>(b)));
    default: return 0;
    }
}

int CompareFieldValues(CVQISFieldTextGenI& generator, const CVQISPtr& first, const CVQISPtr& second,
                       int (*compareValues)(const RKAttrVariant& a, const RKAttrVariant& b))
{
    try {
        RKAttrVariant a{std::uint64_t{0}};
        RKAttrVariant b{std::uint64_t{0}};
        const bool aOk = SUCCEEDED(generator.GetValue(first, a));
        const bool bOk = SUCCEEDED(generator.GetValue(second, b));
        // Two failures are equal; if just the first item fails the result is -1, if just the
        // second fails it is 1.
        if (!aOk || !bOk)
            return aOk == bOk ? 0 : (aOk ? 1 : -1);
        return compareValues(a, b);
    } catch (const CVQError&) {
        return 0;
    }
}

SISFieldSortKey ReadFieldValueKey(CVQISFieldTextGenI& generator, const CVQISPtr& item, bool foldTexts)
{
    SISFieldSortKey key;
    try {
        RKAttrVariant value{std::uint64_t{0}};
        if (FAILED(generator.GetValue(item, value)))
            return key;
        // Null has its own rank, between the items whose value cannot be had (0) and those with a
        // value (2).
        if (value.index() == RKAV_NULL) {
            key.rank = 1;
            return key;
        }
        // Folds the local copy, so the item's own text keeps its case.
        if (foldTexts && value.index() == RKAV_TEXT) {
            for (wchar_t& c : std::get<RKAV_TEXT>(value))
                c = FoldCase(c);
        }
        key.rank = 2;
        key.value = std::move(value);
    } catch (const CVQError&) {
        key = SISFieldSortKey();
    }
    return key;
}

bool CVQISFieldCompareGenAttrImpl::ReadSortKey(const CVQISPtr& item, SISFieldSortKey& key)
{
    key = ReadFieldValueKey(*m_generator, item, false);
    return true;
}

int CVQISFieldCompareGenAttrImpl::Compare(const CVQISPtr& first, const CVQISPtr& second)
{
    return CompareFieldValues(*m_generator, first, second, &CompareRKAttrVariants);
}
