/*
 * Orders items by field text without case, using the fetching and key reading of the value
 * comparer and adding only the text comparison.
 */
#include "model/displayfields/CVQISFieldCompareStrNoCaseImpl.h"

#include "model/displayfields/CVQISFieldCompareGenAttrImpl.h"

#include "core/text/VQStrHelpers.h"

namespace {

// Texts without case; anything that is not a text is equal to everything.
int CompareTextsNoCase(const RKAttrVariant& a, const RKAttrVariant& b)
{
    if (a.index() != RKAV_TEXT || b.index() != RKAV_TEXT)
        return 0;
    return CompareNoCase(std::get<RKAV_TEXT>(a), std::get<RKAV_TEXT>(b));
}

} // namespace

bool CVQISFieldCompareStrNoCaseImpl::ReadSortKey(const CVQISPtr& item, SISFieldSortKey& key)
{
    key = ReadFieldValueKey(*m_generator, item, true);
    // A value that is not a text drops to the rank of null and loses its content, so rank 2 holds
    // nothing but folded texts.
    if (key.rank == 2 && key.value.index() != RKAV_TEXT)
        key = {1, std::monostate{}};
    return true;
}

int CVQISFieldCompareStrNoCaseImpl::Compare(const CVQISPtr& first, const CVQISPtr& second)
{
    return CompareFieldValues(*m_generator, first, second, &CompareTextsNoCase);
}
