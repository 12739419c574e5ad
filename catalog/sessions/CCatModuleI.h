#pragma once
// The media-reading sessions module as the scan command, the verification and the scan-log
// view use it.

#include "catalog/module/CVQCatModuleI.h"
#include "catalog/sessions/CISReadingUICallbackI.h"
#include "catalog/sessions/CSession.h"
#include "catalog/sessions/CVQISMediaReaderCallbackI.h"

namespace VQReadISMedia {

class CCatModuleI : public CVQCatModuleI {
public:
    // Reads the files below the root again and records every failure and checksum
    // mismatch in a new verification session; a failure leaves no session behind.
    virtual HRESULT VerifyMedia(const CVQISPtr& root, const CISReadingUICallbackPtr& ui, std::uint64_t& sessionId) = 0;
    // A new scan session and the callback that records the scan's failures into it.
    virtual HRESULT BeginSession(const CISReadingUICallbackPtr& ui, CVQISMediaReaderCallbackPtr& callback,
                                 std::uint64_t& sessionId) = 0;
    virtual bool GetSessionCount(std::size_t& count) = 0;
    virtual bool GetSession(std::size_t index, CSessionInfoPtr& info) = 0;
    virtual bool GetSessionEntries(std::uint64_t sessionId, CSession& session) = 0;
    virtual bool DeleteSession(std::uint64_t sessionId) = 0;
    virtual bool DeleteAllSessions() = 0;
};

} // namespace VQReadISMedia
