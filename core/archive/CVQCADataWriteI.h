#pragma once
// Raw binary output of the typed archive (see VQArchive.h for the typed writes on top).

#include "platform/win/WinTypes.h"

class CVQCADataWriteI {
public:
    virtual ~CVQCADataWriteI() = default;
    // False when the bytes could not be written.
    virtual bool Write(const void* buffer, DWORD count) = 0;
};
