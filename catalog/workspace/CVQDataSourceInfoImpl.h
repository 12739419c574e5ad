#pragma once
// A data-source description filled through its setters.

#include "catalog/workspace/CVQDataSourceInfoI.h"

class CVQDataSourceInfoImpl : public CVQDataSourceInfoI {
public:
    WORD GetVersion() const override { return m_version; }
    std::wstring GetVendor() const override { return m_vendor; }
    GUID GetGUID() const override { return m_guid; }
    std::wstring GetUFN() const override { return m_ufn; }
    std::wstring GetDescription() const override { return m_description; }

    void SetVersion(WORD version) { m_version = version; }
    void SetGUID(const GUID& guid) { m_guid = guid; }
    void SetVendor(std::wstring vendor) { m_vendor = std::move(vendor); }
    void SetUFN(std::wstring ufn) { m_ufn = std::move(ufn); }
    void SetDescription(std::wstring description) { m_description = std::move(description); }

private:
    WORD m_version = 0;
    GUID m_guid{};
    std::wstring m_vendor;
    std::wstring m_ufn;
    std::wstring m_description;
};

// The vendor text that every data source of this program carries.
inline constexpr const wchar_t* kDataSourceVendor = L"Morvanta";

// A description with the GUID, the version and the vendor text.
std::shared_ptr<CVQDataSourceInfoImpl> MakeDataSourceInfo(const GUID& guid, WORD version);
