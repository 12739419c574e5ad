/*
 * Reads one database entry: the last digit of a refusal picks the error code, and a successful
 * reply goes to ParseDatabaseEntry.
 */
#include "scan/cddb/CCmdProcReadLevel5Impl.h"

#include "scan/cddb/CDDBCommands.h"
#include "scan/cddb/CDDBReplies.h"

#include "core/errors/VQError.h"

namespace VQCDDB {

HRESULT CCmdProcReadLevel5Impl::Execute(DWORD discId, const std::wstring& category, SDiscInfo& disc)
{
    std::wstring text;
    SReplyStatus status;
    const HRESULT hr = GetAccess()->Execute(MakeReadCommand(category, discId), text, status);
    if (FAILED(hr) || !status.accepted || !status.valid)
        return E_FAIL;
    if (!status.successful) {
        switch (status.detail) {
        case 1: return VQ_E_CDDB_NO_MATCH;
        case 2: return VQ_E_CDDB_SERVER_ERROR;
        case 3: return VQ_E_CDDB_ENTRY_CORRUPT;
        default: return E_FAIL;
        }
    }
    // ParseDatabaseEntry throws for an overlong value, which must not leave a processor. By then
    // it has reset disc, so the caller's earlier content is gone.
    try {
        ParseDatabaseEntry(text, disc);
    } catch (const CVQError&) {
        return E_FAIL;
    }
    return S_OK;
}

} // namespace VQCDDB
