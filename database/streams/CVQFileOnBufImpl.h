#pragma once
// A read-only file over a byte buffer that the caller owns and keeps alive.

#include "core/files/CVQFileI.h"

class CVQFileOnBufImpl : public CVQFileI {
public:
    CVQFileOnBufImpl(const void* buffer, ULONGLONG size);

    using CVQFileI::Read;
    using CVQFileI::Write;
    // STRSAFE_E_END_OF_FILE at or past the end; read may be null.
    HRESULT Read(void* buffer, DWORD count, DWORD* read) override;
    HRESULT Write(const void* buffer, DWORD count, DWORD* written) override;
    // Origins FILE_BEGIN and FILE_CURRENT; FILE_END answers STRSAFE_E_END_OF_FILE. A
    // position past the end is accepted (the next read reports the end); a negative one is
    // refused with E_INVALIDARG and the position stays.
    HRESULT Seek(LONGLONG offset, DWORD origin) override;
    HRESULT GetPosition(LONGLONG& position) override;
    HRESULT GetSize(LONGLONG& size) override;
    HRESULT SetSize(LONGLONG) override { return E_NOTIMPL; }
    HRESULT LockRange(LONGLONG, LONGLONG) override { return E_NOTIMPL; }
    HRESULT UnlockRange(LONGLONG, LONGLONG) override { return E_NOTIMPL; }
    HRESULT Flush() override { return E_NOTIMPL; }
    HRESULT Close() override { return E_NOTIMPL; }
    bool IsOpen() override { return false; }

private:
    const BYTE* m_buffer;
    ULONGLONG m_size;
    ULONGLONG m_position = 0;
};
