/*
 * Joins its arguments into one Jet connection string with the keys in a fixed order, the extra
 * properties following the semicolon that closes the password.
 */
#include "database/jet/VQJetConnectionString.h"

std::wstring BuildJetConnectionString(const std::wstring& provider, const std::wstring& dataSource,
                                      const std::wstring& userId, const std::wstring& password,
                                      const std::wstring& extraProperties)
{
    std::wstring s = L"Provider=" + provider;
    s += L";Data Source=" + dataSource;
    s += L";User ID=" + userId;
    s += L";Password=" + password;
    s += L";";
    s += extraProperties;
    return s;
}
