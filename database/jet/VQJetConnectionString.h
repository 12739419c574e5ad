#pragma once
// The connection string of a Jet database as the catalogue-file code builds it.

#include <string>

// The provider name for Jet databases.
inline constexpr const wchar_t* kJetProvider = L"Microsoft.Jet.OLEDB.4.0";

// "Provider=" provider ";Data Source=" source ";User ID=" user ";Password=" password ";"
// then the extra properties; an empty part adds nothing behind its key.
std::wstring BuildJetConnectionString(const std::wstring& provider, const std::wstring& dataSource,
                                      const std::wstring& userId, const std::wstring& password,
                                      const std::wstring& extraProperties);
