#pragma once
// A path is valid when it exists on disk.

#include "uifw/widgets/wndhelpers/CVQValidatePathI.h"

class CVQValidatePathFSImpl : public CVQValidatePathI {
public:
    bool IsValid(const std::wstring& path) override;
};
