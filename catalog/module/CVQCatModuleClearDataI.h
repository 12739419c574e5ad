#pragma once
// The interface of a catalogue module that keeps data of its own per item and drops it
// when the item is scanned again.

#include "platform/win/Guid.h"
#include "platform/win/WinTypes.h"

#include <memory>

// {A8863259-1B27-483B-9892-85CC9E618C46}
inline constexpr GUID IID_CVQCatModuleClearDataI =
    qbwin::MakeGuid(0xA8863259, 0x1B27, 0x483B, {0x98, 0x92, 0x85, 0xCC, 0x9E, 0x61, 0x8C, 0x46});

class CVQCatModuleClearDataI {
public:
    virtual ~CVQCatModuleClearDataI() = default;
    virtual GUID GetModuleGUID() = 0;
    // S_FALSE when the module held nothing of the item.
    virtual HRESULT ClearISData(ULONGLONG itemId) = 0;
};

using CVQCatModuleClearDataPtr = std::shared_ptr<CVQCatModuleClearDataI>;
