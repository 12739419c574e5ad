#include "model/CISAttrFmtMp3BitRate.h"

#include "model/CVQISAttrLong.h"

#include "core/VQError.h"
#include "core/VQFormatHelpers.h"

bool CISAttrFmtMp3BitRate::Format(const CVQISAttributePtr& attr, std::wstring& out) const
{
    VQVerifyNotNull(attr);
    if (attr->IsNull()) {
        out.clear();
        return true;
    }
    const auto* rate = dynamic_cast<const CVQISAttrLong*>(attr.get());
    VQVerifyNotNull(rate);
    out = FormatInt64(rate->GetValue()) + L" kBps";
    return true;
}
