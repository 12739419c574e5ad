#pragma once
// Leaves the text as it is: the processor of accessors made for an item's stored place.

#include "model/access/CVQStrProcI.h"

class CVQStrProcNullImpl : public CVQStrProcI {
public:
    HRESULT Process(std::wstring&) override { return S_OK; }
};
