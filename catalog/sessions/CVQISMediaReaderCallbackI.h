#pragma once
// What the reading of a medium reports to its session, item by item, and how it ends.

#include "catalog/sessions/CSession.h"
#include "catalog/sessions/CSessionInfo.h"
#include "model/pluggable/CVQCoreObjectI.h"
#include "model/item/CVQISI.h"

#include <string>
#include <vector>

// One item's reading: the physical path, the HRESULT of reading it, the CRC-32 computed
// (0 when nothing was computed) and the object that failed, if any.
struct SISReadingRecord {
    std::wstring path;
    HRESULT hr = S_OK;
    std::uint32_t crc = 0;
    CVQCoreObjectPtr coreObject;
};

class CVQISMediaReaderCallbackI {
public:
    virtual ~CVQISMediaReaderCallbackI() = default;
    // Whether the reading goes on.
    virtual bool OnItemRead(const CVQISPtr& item, const SISReadingRecord& record) = 0;
    // Records entries as they are (an update's account of what it changed).
    virtual HRESULT AddEntries(const std::vector<VQReadISMedia::SSessionEntry>& entries) = 0;
    // Writes what the session info holds into the session.
    virtual HRESULT EndSession(const VQReadISMedia::CSessionInfo& info) = 0;
    // Deletes the session with its entries.
    virtual HRESULT CancelSession() = 0;
};

using CVQISMediaReaderCallbackPtr = std::shared_ptr<CVQISMediaReaderCallbackI>;
