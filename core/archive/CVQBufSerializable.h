#pragma once
// A record kept as a database BLOB in buffer form: 32-bit format code, 32-bit data
// length, then the data (see SaveBufSerializable / LoadBufSerializable in VQArchive.h).

#include "platform/win/WinTypes.h"

struct SBufInfo {
    LONG code = 0;
    DWORD length = 0;
};

class CVQBufSerializable {
public:
    virtual ~CVQBufSerializable() = default;
    // The record's format code and the length in bytes of its data.
    virtual void GetBufInfo(SBufInfo& info) const = 0;
    // Writes exactly GetBufInfo's length of bytes at data (null when that length is 0).
    virtual void SaveToBuf(BYTE* data) const = 0;
    // info as stored; data null when the stored length is 0. False for a foreign format code.
    virtual bool LoadFromBuf(const SBufInfo* info, const BYTE* data) = 0;
};
