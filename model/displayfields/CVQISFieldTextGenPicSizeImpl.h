#pragma once
// The picture size "<width>x<height>" from "ImgX" and "ImgY"; empty unless both are there.

#include "model/displayfields/CVQISFieldTextStringTypeBaseImpl.h"

class CVQISFieldTextGenPicSizeImpl : public CVQISFieldTextStringTypeBaseImpl {
public:
    std::wstring GetText(const CVQISPtr& item) override;
};
