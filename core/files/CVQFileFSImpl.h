#pragma once
// A disk file over a POSIX file descriptor. The descriptor's own offset is the file
// position, so the object behaves like a Win32 file handle with its file pointer.

#include "core/files/CVQFileI.h"

class CVQFileFSImpl : public CVQFileI {
public:
    // Takes over fd (the caller's variable is set to -1); the destructor closes it.
    explicit CVQFileFSImpl(int& fd);
    ~CVQFileFSImpl() override;
    CVQFileFSImpl(const CVQFileFSImpl&) = delete;
    CVQFileFSImpl& operator=(const CVQFileFSImpl&) = delete;

    using CVQFileI::Read;
    using CVQFileI::Write;
    // read must not be null.
    HRESULT Read(void* buffer, DWORD count, DWORD* read) override;
    HRESULT Write(const void* buffer, DWORD count, DWORD* written) override;
    HRESULT Seek(LONGLONG offset, DWORD origin) override;
    HRESULT GetPosition(LONGLONG& position) override;
    HRESULT GetSize(LONGLONG& size) override;
    // Leaves the position at the new size; bytes added by growing read as zero.
    HRESULT SetSize(LONGLONG newSize) override;
    HRESULT LockRange(LONGLONG offset, LONGLONG length) override;
    HRESULT UnlockRange(LONGLONG offset, LONGLONG length) override;
    HRESULT Flush() override;
    // Only flushes: the descriptor stays open until the object is destroyed.
    HRESULT Close() override;
    bool IsOpen() override { return true; }

    int GetDescriptor() const { return m_fd; }

private:
    int m_fd = -1;
};
