#include "model/CISAttrFmtZeroToEmptyStr.h"

#include "model/CVQISAttrWord.h"

#include "core/VQError.h"

bool CISAttrFmtZeroToEmptyStr::Format(const CVQISAttributePtr& attr, std::wstring& out) const
{
    VQVerifyNotNull(attr);
    if (attr->IsNull())
        return false;
    const auto* word = dynamic_cast<const CVQISAttrWord*>(attr.get());
    VQVerifyNotNull(word);
    if (word->GetValue() != 0)
        return false;
    out.clear();
    return true;
}
