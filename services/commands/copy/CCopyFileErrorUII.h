#pragma once
// Where the item-file copy sends every conflict it meets (an existing or read-only target,
// a failed system call); the answer (VQCopy::kAnswer*) decides what the copy does next.
// Called on the copy's worker thread, one call at a time.

#include "model/events/CVQCmdCallbackI.h"

#include <string>

class CCopyFileErrorUII {
public:
    virtual LONG OnCopyError(const std::wstring& source, const std::wstring& target, const SCmdCallbackInfo& event) = 0;
    virtual ~CCopyFileErrorUII() = default;
};
