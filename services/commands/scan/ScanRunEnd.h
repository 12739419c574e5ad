#pragma once
// How a scan or update run ended, by one rule for every runner of it (the progress window
// and the run without windows): a run that answered a success code succeeded, even when the
// user's Cancel came after its last look at the breaker; a failed run that the user had
// asked to stop was cancelled; any other failure failed (a question answered Abort among
// them) and keeps the worker's error, code and description, for the thread that shows it.

#include "core/errors/VQError.h"

#include <functional>
#include <optional>
#include <string>

struct SScanRunEnd {
    HRESULT result = E_FAIL;
    // The user asked the run to stop (the context's breaker, the window's Cancel).
    bool stopAsked = false;
    // The failed run's error; none after a success.
    std::optional<CVQError> failure;

    bool Succeeded() const { return SUCCEEDED(result); }
    bool Cancelled() const { return !Succeeded() && stopAsked; }
    bool Failed() const { return !Succeeded() && !stopAsked; }
    // What the worker said of its failure; empty when it said nothing (or did not fail).
    std::wstring FailureText() const { return failure ? failure->GetDescription() : std::wstring(); }
};

// Runs run on the calling thread and keeps how it ended: its answer, the code of a CVQError
// it threw (E_OUTOFMEMORY for bad_alloc, E_FAIL for anything else). A failure keeps the
// thrown error's description, or for an answered failure code the calling thread's last
// error when it holds that code. stopAsked is left to the caller.
SScanRunEnd RunScanWork(const std::function<HRESULT()>& run);
