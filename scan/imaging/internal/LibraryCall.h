#pragma once
// What a call into the image libraries that answered nothing failed with. FreeImage answers a
// failed allocation as it answers a damaged picture (no bitmap), after saying so to its message
// handler; in an extractor such a failure is the process's memory limit, which the program
// takes for a stopped reader, so it must not reach it as an ordinary read failure.

#include "platform/win/WinTypes.h"

namespace RKFreeImage {

// Whether a message of the image libraries says that an allocation failed: FreeImage's own
// ("Memory allocation failed", "DIB allocation failed, ...") and those of the codecs it passes
// on (libjpeg's and libpng's "Insufficient memory", libpng's "Out of memory").
bool SaysAllocationFailed(const char* message);

// One call into the libraries on this thread, from its start to its end (calls inside it
// count as its own).
class CLibraryCall {
public:
    CLibraryCall();
    ~CLibraryCall();
    CLibraryCall(const CLibraryCall&) = delete;
    CLibraryCall& operator=(const CLibraryCall&) = delete;

    // An allocation failed in the call under way on this thread (a message said so, or
    // std::bad_alloc was caught).
    static void NoteAllocationFailed();
    // E_OUTOFMEMORY when an allocation failed since the call began, else E_FAIL.
    HRESULT Failure() const;

private:
    bool m_outer;
};

} // namespace RKFreeImage
