#pragma once
// A data set as a report and its data bands read it: rows from the first on, and the
// values of named fields of the current row.

#include "platform/win/Variant.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

namespace ISReport {

class CRptDataSetI {
public:
    virtual ~CRptDataSetI() = default;
    virtual const std::wstring& GetUserName() const = 0;
    virtual HRESULT First() = 0;
    virtual HRESULT Next() = 0;
    virtual HRESULT Prior() = 0;
    // True when there is no current row (also when nobody answers for the rows).
    virtual bool Eof() = 0;
    // value is emptied first (VT_EMPTY); a failure leaves it empty.
    virtual HRESULT GetValue(const std::wstring& fieldName, VARIANT& value) = 0;
};

using CRptDataSetPtr = std::shared_ptr<CRptDataSetI>;

} // namespace ISReport
