#pragma once
// The description of one data source: its GUID, version word, vendor, user-friendly name
// and description.

#include "platform/win/Guid.h"

#include <memory>
#include <string>

class CVQDataSourceInfoI {
public:
    virtual ~CVQDataSourceInfoI() = default;
    virtual WORD GetVersion() const = 0;
    virtual std::wstring GetVendor() const = 0;
    virtual GUID GetGUID() const = 0;
    virtual std::wstring GetUFN() const = 0;
    virtual std::wstring GetDescription() const = 0;
};

using CVQDataSourceInfoPtr = std::shared_ptr<CVQDataSourceInfoI>;
