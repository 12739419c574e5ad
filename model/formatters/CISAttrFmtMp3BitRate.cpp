/*
 * Writes the stored rate unscaled with its unit, so 128 gives "128 kbit/s".
 */
#include "model/formatters/CISAttrFmtMp3BitRate.h"

#include "model/attributes/CVQISAttrLong.h"

#include "core/errors/VQError.h"
#include "core/text/VQFormatHelpers.h"

bool CISAttrFmtMp3BitRate::Format(const CVQISAttributePtr& attr, std::wstring& out) const
{
    VQVerifyNotNull(attr);
    if (attr->IsNull()) {
        out.clear();
        return true;
    }
    const auto* rate = dynamic_cast<const CVQISAttrLong*>(attr.get());
    // Only a Long passes the cast; another integer class gives null here, even with a fitting
    // value.
    VQVerifyNotNull(rate);
    out = FormatInt64(rate->GetValue()) + L" kbit/s";
    return true;
}
