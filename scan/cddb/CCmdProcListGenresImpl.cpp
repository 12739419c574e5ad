/*
 * Fetches the category list and splits it into lines. genres is replaced only for a successful
 * reply of kind 1 and detail 0, and may then be empty.
 */
#include "scan/cddb/CCmdProcListGenresImpl.h"

#include "scan/cddb/CDDBCommands.h"
#include "scan/cddb/CDDBReplies.h"

namespace VQCDDB {

HRESULT CCmdProcListGenresImpl::Execute(std::vector<std::wstring>& genres)
{
    std::wstring text;
    SReplyStatus status;
    const HRESULT hr = GetAccess()->Execute(kCmdListGenres, text, status);
    if (FAILED(hr) || !status.valid || !status.accepted || !status.successful || status.detail != 0 ||
        status.kind != 1)
        return E_FAIL;
    genres = SplitReplyLines(text);
    return S_OK;
}

} // namespace VQCDDB
