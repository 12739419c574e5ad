/*
 * Chooses the text by the attribute's actual class and answers true in each case, so the plain
 * form is not tried afterwards.
 */
#include "model/formatters/CISAttrFmtChecksumImpl.h"

#include "model/attributes/ISAttributes.h"
#include "model/formatters/CISAttr2Str.h"

#include "core/errors/VQError.h"

#include <cwchar>
#include <iterator>

bool CISAttrFmtChecksumImpl::Format(const CVQISAttributePtr& attr, std::wstring& out) const
{
    VQVerifyNotNull(attr);
    out.clear();
    if (attr->IsNull())
        return true;
    if (const auto* crc = dynamic_cast<const CVQISAttrDword*>(attr.get())) {
        wchar_t text[16] = {};
        // Padding keeps leading zeros: 0x1B2C gives "00001B2C". Eight digits and the terminator
        // fit the buffer.
        std::swprintf(text, std::size(text), L"%08X", static_cast<unsigned>(crc->GetValue()));
        out = text;
        return true;
    }
    CISAttr2Str plain;
    attr->Accept(plain);
    out = plain.GetText();
    return true;
}
