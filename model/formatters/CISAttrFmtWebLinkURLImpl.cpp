/*
 * Masks the password while making the text and leaves the attribute itself unchanged.
 */
#include "model/formatters/CISAttrFmtWebLinkURLImpl.h"

#include "model/attributes/CVQISAttrString.h"

#include "core/errors/VQError.h"
#include "core/text/CVQUrl.h"

bool CISAttrFmtWebLinkURLImpl::Format(const CVQISAttributePtr& attr, std::wstring& out) const
{
    VQVerifyNotNull(attr);
    // Declining is enough for null, since ISAttrToText then returns an empty text.
    if (attr->IsNull())
        return false;
    const auto* text = dynamic_cast<const CVQISAttrString*>(attr.get());
    VQVerifyNotNull(text);
    out = MaskUrlPassword(text->GetValue());
    return true;
}
