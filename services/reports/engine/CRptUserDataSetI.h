#pragma once
// A data set whose rows its owner supplies through the events it connects. It also
// answers IID_CRptDataSetI, the form a report and a data band take.

#include "services/reports/engine/CRptUserDataSetEventsI.h"

#include "core/errors/VQError.h"

#include <memory>
#include <string>

namespace ISReport {

class CRptUserDataSetI : public CVQQIntI {
public:
    ~CRptUserDataSetI() override = default;
    virtual HRESULT SetUserName(const std::wstring& name) = 0;
    // One connection at a time: E_FAIL while another is connected, E_POINTER for none.
    virtual HRESULT Advise(const CRptUserDataSetEventsPtr& events, DWORD& cookie) = 0;
    // E_INVALIDARG for a cookie that is not the current connection's.
    virtual HRESULT Unadvise(DWORD cookie) = 0;
};

using CRptUserDataSetPtr = std::shared_ptr<CRptUserDataSetI>;

} // namespace ISReport
