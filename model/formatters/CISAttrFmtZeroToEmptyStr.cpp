/*
 * Steps in only for a Word of 0; a year such as 1999 is declined and takes the plain form.
 */
#include "model/formatters/CISAttrFmtZeroToEmptyStr.h"

#include "model/attributes/CVQISAttrWord.h"

#include "core/errors/VQError.h"

bool CISAttrFmtZeroToEmptyStr::Format(const CVQISAttributePtr& attr, std::wstring& out) const
{
    VQVerifyNotNull(attr);
    if (attr->IsNull())
        return false;
    const auto* word = dynamic_cast<const CVQISAttrWord*>(attr.get());
    VQVerifyNotNull(word);
    // Declining leaves out untouched.
    if (word->GetValue() != 0)
        return false;
    out.clear();
    return true;
}
