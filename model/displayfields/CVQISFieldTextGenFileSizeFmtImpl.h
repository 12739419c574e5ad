#pragma once
// The formatted file size ("FileSize").

#include "model/displayfields/CVQISFieldTextStringTypeBaseImpl.h"

class CVQISFieldTextGenFileSizeFmtImpl : public CVQISFieldTextStringTypeBaseImpl {
public:
    std::wstring GetText(const CVQISPtr& item) override;
};
