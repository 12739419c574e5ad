#pragma once
// A read-only stream over a byte buffer that the caller owns, for parsing a document
// held in memory. The end of the buffer reads as S_FALSE.

#include "core/files/CVQStreamI.h"
#include "database/streams/CVQFileOnBufImpl.h"

class CStreamOnBufImpl : public CVQStreamI {
public:
    CStreamOnBufImpl(const void* buffer, ULONGLONG size);

    // A null buffer: E_INVALIDARG; count 0: S_OK. S_OK while bytes come, S_FALSE after.
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Stat(ULONGLONG&) override { return E_NOTIMPL; }

private:
    CVQFileOnBufImpl m_file;
};
