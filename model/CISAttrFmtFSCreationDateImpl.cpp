#include "model/CISAttrFmtFSCreationDateImpl.h"

#include "model/CVQISAttrDate.h"
#include "model/ISAttrConvert.h"

#include "core/VQError.h"

bool CISAttrFmtFSCreationDateImpl::Format(const CVQISAttributePtr& attr, std::wstring& out) const
{
    VQVerifyNotNull(attr);
    if (attr->IsNull()) {
        out.clear();
        return true;
    }
    const auto* date = dynamic_cast<const CVQISAttrDate*>(attr.get());
    VQVerifyNotNull(date);
    out = FormatUnixTimeShort(date->GetValue());
    return true;
}
