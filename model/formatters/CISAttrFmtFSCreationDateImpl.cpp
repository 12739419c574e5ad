/*
 * Formats a date attribute through FormatUnixTimeShort, so a stored 0 or an out-of-range time
 * gives an empty text too.
 */
#include "model/formatters/CISAttrFmtFSCreationDateImpl.h"

#include "model/attributes/CVQISAttrDate.h"
#include "model/formatters/ISAttrConvert.h"

#include "core/errors/VQError.h"

bool CISAttrFmtFSCreationDateImpl::Format(const CVQISAttributePtr& attr, std::wstring& out) const
{
    VQVerifyNotNull(attr);
    if (attr->IsNull()) {
        out.clear();
        return true;
    }
    const auto* date = dynamic_cast<const CVQISAttrDate*>(attr.get());
    // The cast gives null for any class but Date, so register this formatter only for Date keys.
    VQVerifyNotNull(date);
    out = FormatUnixTimeShort(date->GetValue());
    return true;
}
