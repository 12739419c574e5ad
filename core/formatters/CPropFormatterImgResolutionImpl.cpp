/*
 * Joins width and height in decimal; negative values keep their minus sign.
 */
#include "core/formatters/CPropFormatterImgResolutionImpl.h"

namespace MLHlpr {

void CPropFormatterImgResolutionImpl::Format(LONG width, LONG height, std::wstring& text) const
{
    text = std::to_wstring(width) + L"x" + std::to_wstring(height);
}

} // namespace MLHlpr
