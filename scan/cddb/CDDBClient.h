#pragma once
// The CDDB client the scan uses: the program's (CCDDBClientImpl, over HTTP) unless a test
// put a double in place.

#include "scan/cddb/CCDDBClientI.h"

namespace VQCDDB {

CClientPtr GetCDDBClient();
// Puts client in place (null: the program's again) and returns the one it replaces.
CClientPtr SetCDDBClient(CClientPtr client);

} // namespace VQCDDB
