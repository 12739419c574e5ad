#pragma once
// The sessions of a catalogue in "tblCM_ISMediaReader_Sessions" and their entries in
// "tblCM_ISMediaReader_Data". Every operation answers an HRESULT: E_UNEXPECTED while no
// connection is attached, 0x80070002 for a session id that does not exist.

#include "catalog/sessions/CSession.h"
#include "catalog/sessions/CSessionInfo.h"

#include <set>
#include <vector>

namespace VQReadISMedia {

class CDataSourceI {
public:
    virtual ~CDataSourceI() = default;
    // A new session of the type, started now.
    virtual HRESULT CreateSession(std::int32_t type, std::uint64_t& id) = 0;
    // Writes the fields the info holds.
    virtual HRESULT UpdateSession(const CSessionInfo& info) = 0;
    virtual HRESULT AddEntry(std::uint64_t sessionId, const SSessionEntry& entry) = 0;
    virtual HRESULT LoadSessions(std::vector<CSessionInfoPtr>& sessions) = 0;
    virtual HRESULT GetSessionEntries(std::uint64_t sessionId, CSession& session) = 0;
    virtual HRESULT DeleteSession(std::uint64_t sessionId) = 0;
    virtual HRESULT DeleteAllSessions() = 0;
    // The sessions whose root is one of the items, with all their entries, and every entry
    // of the items in other sessions.
    virtual HRESULT DeleteForItems(const std::set<std::uint64_t>& itemIds) = 0;
    // The rows changed behind it (a savepoint of the catalogue taken back): what it keeps of
    // them is read again when next needed.
    virtual void ForgetReadRows() = 0;
};

} // namespace VQReadISMedia
