/*
 * Declares the formatter for image sizes, which code holding only the base class can recognise by
 * its type code 5003.
 */
#pragma once
// An image resolution as "<width>x<height>".

#include "core/formatters/CPropFormatterI.h"

#include <string>

namespace MLHlpr {

class CPropFormatterImgResolutionImpl : public CPropFormatterI {
public:
    static constexpr DWORD kType = 5003;
    DWORD GetFormatterType() const override { return kType; }
    void Format(LONG width, LONG height, std::wstring& text) const;
};

} // namespace MLHlpr
