#pragma once
// Which mirror sites of a CDDB server's "sites" reply the CDDB page lists. The reply comes
// unauthenticated and a listed site becomes the server of later requests, so a site is
// listed only when it is an HTTP site whose host is a host name (letters, digits, "-" and
// "."), whose port is 1 to 65535 and whose CGI path has no blank or control character.
// Toolkit-free.

#include "scan/cddb/CDDBReplyTypes.h"

#include <vector>

namespace QBUI {

bool IsListableCddbSite(const VQCDDB::SSiteInfo& site);
// The listable sites, in reply order.
std::vector<VQCDDB::SSiteInfo> ListableCddbSites(const std::vector<VQCDDB::SSiteInfo>& sites);

} // namespace QBUI
