/*
 * Filters a list of CDDB mirror sites through one test per site, which checks the plain fields
 * first and then scans host and path character by character.
 */
#include "dialogs/scan/pages/CddbSiteCheck.h"

namespace QBUI {

namespace {

bool IsHostNameChar(wchar_t c)
{
    // Fixed ASCII ranges keep the answer independent of the locale; an accented letter is refused.
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
}

bool IsBlankOrControl(wchar_t c)
{
    return c <= L' ' || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

} // namespace

bool IsListableCddbSite(const VQCDDB::SSiteInfo& site)
{
    if (site.accessKind != VQCDDB::kAccessHttp || site.host.empty() || site.port < 1 || site.port > 65535)
        return false;
    for (wchar_t c : site.host)
        if (!IsHostNameChar(c))
            return false;
    // An empty path passes this loop, whereas an empty host was refused above.
    for (wchar_t c : site.cgiPath)
        if (IsBlankOrControl(c))
            return false;
    return true;
}

std::vector<VQCDDB::SSiteInfo> ListableCddbSites(const std::vector<VQCDDB::SSiteInfo>& sites)
{
    std::vector<VQCDDB::SSiteInfo> listed;
    for (const VQCDDB::SSiteInfo& site : sites)
        if (IsListableCddbSite(site))
            listed.push_back(site);
    return listed;
}

} // namespace QBUI
