#pragma once
// The interface of a catalogue module that is told of every item newly scanned or added.

#include "model/events/CVQCmdCallbackI.h"
#include "model/item/CVQISI.h"
#include "platform/win/Guid.h"

#include <memory>

namespace VQScan {
class CScanStat;
}

// {B68D26BC-0F01-49A0-B3B8-45C31EE4D480}
inline constexpr GUID IID_CVQCatEventsISScanI =
    qbwin::MakeGuid(0xB68D26BC, 0x0F01, 0x49A0, {0xB3, 0xB8, 0x45, 0xC3, 0x1E, 0xE4, 0xD4, 0x80});

class CVQCatEventsISScanI {
public:
    virtual ~CVQCatEventsISScanI() = default;
    // stat and callback: the scan's status record and questions (either may be null).
    virtual HRESULT OnISScanned(const CVQISPtr& item, VQScan::CScanStat* stat, CVQCmdCallbackI* callback) = 0;
};

using CVQCatEventsISScanPtr = std::shared_ptr<CVQCatEventsISScanI>;
