#pragma once
// A read-only sequential byte stream: what parsers (libxml2 through the callbacks of
// VQXmlStreamInput.h, and the program's own readers) take as input. It stands where a
// COM IStream stood; its owner keeps it for the length of one parse.

#include "platform/win/WinTypes.h"

class CVQStreamI {
public:
    virtual ~CVQStreamI() = default;
    // Up to count bytes; read (may be null) receives the count delivered. The end of the
    // data is reported by the implementation's own code (STRSAFE_E_END_OF_FILE or S_FALSE).
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
    // The size of the whole stream; E_NOTIMPL when the stream does not know it.
    virtual HRESULT Stat(ULONGLONG& size) = 0;
};
