/*
 * Joins the two formatted attributes, so the texts 640 and 480 give 640x480, and one empty part
 * empties the whole.
 */
#include "model/displayfields/CVQISFieldTextGenPicSizeImpl.h"

#include "model/helpers/ISAttrHelpers.h"

std::wstring CVQISFieldTextGenPicSizeImpl::GetText(const CVQISPtr& item)
{
    const std::wstring width = GetISAttrText(item, L"ImgX");
    const std::wstring height = GetISAttrText(item, L"ImgY");
    if (width.empty() || height.empty())
        return {};
    return width + L"x" + height;
}
