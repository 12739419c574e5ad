#pragma once
// The callback of callers that have nothing to answer.

#include "model/events/CVQCmdCallbackI.h"

class CVQCmdCallbackStubImpl : public CVQCmdCallbackI {
public:
    void OnBreak() override {}
    LONG Notify(const SCmdCallbackInfo&) override { return 0; }
};
