#pragma once
// The CDDB client the scan uses, installed once at start-up by the library that owns it.
// Until one is installed, the defaults are the protocol's fixed ones without a server,
// and a connection fails with a reason that says so.

#include "scan/cddb/CCDDBClientI.h"

namespace VQCDDB {

CClientPtr GetCDDBClient();
// Puts client in place (null: none) and returns the one it replaces.
CClientPtr SetCDDBClient(CClientPtr client);

} // namespace VQCDDB
