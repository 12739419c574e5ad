/*
 * Sends one disc query and turns the digits of the reply code into an error code or a list of
 * matches. The middle digit (kind) tells a match on the status line from a list on the lines after
 * it.
 */
#include "scan/cddb/CCmdProcQueryLevel4Impl.h"

#include "scan/cddb/CDDBCommands.h"
#include "scan/cddb/CDDBReplies.h"

namespace VQCDDB {

HRESULT CCmdProcQueryLevel4Impl::Execute(DWORD discId, const std::vector<DWORD>& trackOffsets, DWORD trackCount,
                                         DWORD seconds, std::vector<SQueryMatch>& matches)
{
    // MakeQueryCommand stops at the end of a short vector, so without this check the command would
    // announce more offsets than it carries.
    if (trackOffsets.size() < trackCount)
        return E_INVALIDARG;
    std::wstring text;
    SReplyStatus status;
    const HRESULT hr = GetAccess()->Execute(MakeQueryCommand(discId, trackOffsets, trackCount, seconds), text, status);
    if (FAILED(hr) || !status.accepted || !status.valid)
        return E_FAIL;
    if (!status.successful)
        return status.detail == 3 ? VQ_E_CDDB_ENTRY_CORRUPT : E_FAIL;
    // For kind 0, text is the message of the status line itself: 200 carries one match there.
    if (status.kind == 0) {
        if (status.detail != 0)
            return VQ_E_CDDB_NO_MATCH;
        SQueryMatch match;
        if (!ParseMatchLine(text, match))
            return E_FAIL;
        matches.clear();
        matches.push_back(std::move(match));
        return S_OK;
    }
    if (status.detail != 0 && status.detail != 1)
        return E_FAIL;
    matches = ParseEachLine<SQueryMatch>(text, &ParseMatchLine);
    return matches.empty() ? E_FAIL : S_OK;
}

} // namespace VQCDDB
