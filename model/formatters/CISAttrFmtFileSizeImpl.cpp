/*
 * Passes an unsigned 64-bit byte count to the shared file size formatter.
 */
#include "model/formatters/CISAttrFmtFileSizeImpl.h"

#include "model/attributes/CVQISAttrUInt64.h"

#include "core/errors/VQError.h"
#include "core/formatters/VQPropFormatters.h"

bool CISAttrFmtFileSizeImpl::Format(const CVQISAttributePtr& attr, std::wstring& out) const
{
    VQVerifyNotNull(attr);
    if (attr->IsNull()) {
        out.clear();
        // True with an empty text settles the matter, and the plain form is not tried.
        return true;
    }
    const auto* size = dynamic_cast<const CVQISAttrUInt64*>(attr.get());
    // Null here means that the key's attribute is not a UInt64.
    VQVerifyNotNull(size);
    out.clear();
    MLHlpr::CPropFormatterFileSizeImpl().Format(size->GetValue(), out);
    return true;
}
