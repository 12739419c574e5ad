/*
 * Passes a duration in whole seconds to the shared length formatter.
 */
#include "model/formatters/CISAttrFmtMp3Length.h"

#include "model/attributes/CVQISAttrDword.h"

#include "core/errors/VQError.h"
#include "core/formatters/VQPropFormatters.h"

bool CISAttrFmtMp3Length::Format(const CVQISAttributePtr& attr, std::wstring& out) const
{
    VQVerifyNotNull(attr);
    if (attr->IsNull()) {
        out.clear();
        return true;
    }
    const auto* length = dynamic_cast<const CVQISAttrDword*>(attr.get());
    // Only a Dword passes the cast, so keys with another integer class cannot use this formatter.
    VQVerifyNotNull(length);
    // The caller's string may still hold an earlier text.
    out.clear();
    MLHlpr::CPropFormatterMP3LenImpl().Format(length->GetValue(), out);
    return true;
}
