#pragma once
// Raw binary input of the typed archive (see VQArchive.h for the typed reads on top).

#include "platform/win/WinTypes.h"

class CVQCADataReadI {
public:
    virtual ~CVQCADataReadI() = default;
    // Fills up to count bytes and reports in *read how many it delivered (read may not be null).
    // The typed reads treat false and a short count alike, as a damaged archive.
    virtual bool Read(void* buffer, DWORD count, DWORD* read) = 0;
};
