#pragma once
// The back-channel through which a command or an event handler may ask its caller
// something while it runs.

#include "core/errors/VQError.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>
#include <utility>

// What a notification carries: its kind and code, a result and a text for the question,
// and an object the receiver may ask for more (a scan question carries the scan's error
// information; see VQScan::CScanErrorInfo).
struct SCmdCallbackInfo {
    SCmdCallbackInfo() = default;
    SCmdCallbackInfo(LONG kindIn, std::shared_ptr<CVQQIntI> objectIn) : kind(kindIn), object(std::move(objectIn)) {}

    LONG kind = 0;
    LONG code = 0;
    HRESULT hr = E_FAIL;
    std::wstring text;
    std::shared_ptr<CVQQIntI> object; // may be empty
};

class CVQCmdCallbackI {
public:
    virtual ~CVQCmdCallbackI() = default;
    // The operation is being broken off; only the item-file copy acts on it.
    virtual void OnBreak() = 0;
    // Returns only when the question has been answered; the answer's meaning belongs to
    // the notification code.
    virtual LONG Notify(const SCmdCallbackInfo& info) = 0;
};
