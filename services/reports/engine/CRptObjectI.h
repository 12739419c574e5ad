#pragma once
// An object of a loaded report (a band), found by its name. A data band answers
// IID_CRptDataBandI.

#include "core/errors/VQError.h"

#include <memory>
#include <string>

namespace ISReport {

class CRptObjectI : public CVQQIntI {
public:
    ~CRptObjectI() override = default;
    virtual const std::wstring& GetName() const = 0;
};

using CRptObjectPtr = std::shared_ptr<CRptObjectI>;

} // namespace ISReport
