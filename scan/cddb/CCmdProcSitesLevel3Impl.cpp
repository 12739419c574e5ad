/*
 * Asks for the mirror list and parses it line by line. A refusal gets its own code, apart from the
 * E_FAIL of a failed call, an invalid reply or a list that yields no site.
 */
#include "scan/cddb/CCmdProcSitesLevel3Impl.h"

#include "scan/cddb/CDDBCommands.h"
#include "scan/cddb/CDDBReplies.h"

namespace VQCDDB {

HRESULT CCmdProcSitesLevel3Impl::Execute(std::vector<SSiteInfo>& sites)
{
    std::wstring text;
    SReplyStatus status;
    const HRESULT hr = GetAccess()->Execute(kCmdSites, text, status);
    if (FAILED(hr) || !status.accepted || !status.valid)
        return E_FAIL;
    if (!status.successful)
        return VQ_E_CDDB_NO_SITES;
    sites = ParseEachLine<SSiteInfo>(text, &ParseSiteLine);
    return sites.empty() ? E_FAIL : S_OK;
}

} // namespace VQCDDB
