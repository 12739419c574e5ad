// Which sites of an unauthenticated "sites" reply may be listed (and later become the server).

#include "dialogs/scan/pages/CddbSiteCheck.h"

#include <gtest/gtest.h>

namespace {

// Each row is checked on its own with IsListableCddbSite, then all rows go through
// ListableCddbSites together, so the two functions must agree.
TEST(CddbSiteCheck, OnlyHttpSitesWithAHostNameAPortAndAPlainPathAreListed)
{
    // The first two rows pass and show the limits: a numeric address counts as a host, an empty
    // path is allowed and 65535 is the highest port. Later rows mostly break one rule each, such
    // as port 0, 65536 or -80, a space in the path, or a line break that would start a new header
    // line in an HTTP request.
    struct Case {
        const wchar_t* host;
        LONG access;
        LONG port;
        const wchar_t* path;
        bool listed;
    } cases[] = {
        {L"mirror-1.example.org", VQCDDB::kAccessHttp, 80, L"/~cddb/cddb.cgi", true},
        {L"127.0.0.1", VQCDDB::kAccessHttp, 65535, L"", true},
        {L"mirror.example.org", VQCDDB::kAccessCddbp, 8880, L"", false},
        {L"", VQCDDB::kAccessHttp, 80, L"/cgi", false},
        {L"evil.example\r\nHost: other", VQCDDB::kAccessHttp, 80, L"/cgi", false},
        {L"under_score.example", VQCDDB::kAccessHttp, 80, L"/cgi", false},
        {L"user@host.example", VQCDDB::kAccessHttp, 80, L"/cgi", false},
        {L"h\u00f6st.example", VQCDDB::kAccessHttp, 80, L"/cgi", false},
        {L"host.example", VQCDDB::kAccessHttp, 0, L"/cgi", false},
        {L"host.example", VQCDDB::kAccessHttp, 65536, L"/cgi", false},
        {L"host.example", VQCDDB::kAccessHttp, -80, L"/cgi", false},
        {L"host.example", VQCDDB::kAccessHttp, 80, L"/cgi bin", false},
        {L"host.example", VQCDDB::kAccessHttp, 80, L"/cgi\r\nX-Header: 1", false},
        {L"host.example", VQCDDB::kAccessHttp, 80, L"/cgi\x7f", false},
    };
    std::vector<VQCDDB::SSiteInfo> sites;
    std::vector<std::wstring> expected;
    for (const Case& c : cases) {
        VQCDDB::SSiteInfo site;
        site.host = c.host;
        site.accessKind = c.access;
        site.port = c.port;
        site.cgiPath = c.path;
        EXPECT_EQ(QBUI::IsListableCddbSite(site), c.listed) << c.host << " " << c.port << " " << c.path;
        sites.push_back(site);
        if (c.listed)
            expected.push_back(c.host);
    }
    std::vector<std::wstring> listed;
    for (const VQCDDB::SSiteInfo& site : QBUI::ListableCddbSites(sites))
        listed.push_back(site.host);
    // Comparing whole vectors also checks that filtering keeps the order of the reply.
    EXPECT_EQ(listed, expected);
}

} // namespace
