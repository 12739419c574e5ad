/*
 * Takes the field's text from the FileSize attribute; the base class derives the value.
 */
#include "model/displayfields/CVQISFieldTextGenFileSizeFmtImpl.h"

#include "model/helpers/ISAttrHelpers.h"

std::wstring CVQISFieldTextGenFileSizeFmtImpl::GetText(const CVQISPtr& item)
{
    return GetISAttrText(item, L"FileSize");
}
