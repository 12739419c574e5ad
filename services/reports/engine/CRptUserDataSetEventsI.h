#pragma once
// What a user data set asks its owner for: the rows and the values of their fields. The
// report calls these on the thread that runs it; they answer HRESULTs and never throw.

#include "platform/win/Variant.h"
#include "platform/win/WinTypes.h"

#include <memory>

namespace ISReport {

class CRptUserDataSetEventsI {
public:
    virtual ~CRptUserDataSetEventsI() = default;
    // The value of the field named by the string in fieldName, for the current row.
    virtual HRESULT OnGetValue(const VARIANT& fieldName, VARIANT* value) = 0;
    virtual HRESULT OnCheckEOF(VARIANT_BOOL* eof) = 0;
    virtual HRESULT OnFirst() = 0;
    virtual HRESULT OnNext() = 0;
    virtual HRESULT OnPrior() = 0;
};

using CRptUserDataSetEventsPtr = std::shared_ptr<CRptUserDataSetEventsI>;

} // namespace ISReport
