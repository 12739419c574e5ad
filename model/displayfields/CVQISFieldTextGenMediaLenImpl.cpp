#include "model/displayfields/CVQISFieldTextGenMediaLenImpl.h"

#include "model/formatters/ISAttrConvert.h"

#include "core/errors/VQError.h"

std::wstring CVQISFieldTextGenMediaLenImpl::GetText(const CVQISPtr& item)
{
    VQVerifyNotNull(item);
    // An item's groups hold their attributes even when unset (null): the first length
    // that is set counts.
    for (const wchar_t* name : {L"MpLen", L"VidLen"}) {
        CVQISAttributePtr length;
        if (item->GetAttribute(name, length) && length && !length->IsNull())
            return ISAttrToText(length);
    }
    return {};
}
