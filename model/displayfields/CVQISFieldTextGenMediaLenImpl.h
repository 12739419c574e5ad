#pragma once
// The media length: "MpLen", else "VidLen" (the first that is set), as formatted text.

#include "model/displayfields/CVQISFieldTextStringTypeBaseImpl.h"

class CVQISFieldTextGenMediaLenImpl : public CVQISFieldTextStringTypeBaseImpl {
public:
    std::wstring GetText(const CVQISPtr& item) override;
};
