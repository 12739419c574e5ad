#pragma once
// The one byte-stream abstraction of the program. Disk files, memory blocks, caller
// buffers, database BLOBs, archive members and HTTP responses are all handed around as
// shared CVQFileI objects, so that their readers never care where the bytes live.
//
// Counts of bytes are unsigned 32-bit; offsets, positions and sizes are signed 64-bit.
// Reading at the end answers STRSAFE_E_END_OF_FILE (platform/win/WinTypes.h).
//
// Implementations that override the three-argument Read/Write should add
// `using CVQFileI::Read; using CVQFileI::Write;` so the two-argument forms stay visible.

#include "platform/win/WinTypes.h"

#include <memory>

// Seek origins (the Win32 move methods).
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;

class CVQFileI {
public:
    virtual ~CVQFileI() = default;

    // S_OK when at least one byte was read, STRSAFE_E_END_OF_FILE when none was.
    // read may be null for files that allow it (memory, buffer); the disk file needs it.
    virtual HRESULT Read(void* buffer, DWORD count, DWORD* read) = 0;
    // A short read still answers S_OK.
    virtual HRESULT Read(void* buffer, DWORD count)
    {
        DWORD read = 0;
        return Read(buffer, count, &read);
    }
    // written may be null.
    virtual HRESULT Write(const void* buffer, DWORD count, DWORD* written) = 0;
    virtual HRESULT Write(const void* buffer, DWORD count) { return Write(buffer, count, nullptr); }

    // origin: FILE_BEGIN, FILE_CURRENT or FILE_END.
    virtual HRESULT Seek(LONGLONG offset, DWORD origin) = 0;
    virtual HRESULT GetPosition(LONGLONG& position) = 0;
    virtual HRESULT GetSize(LONGLONG& size) = 0;
    virtual HRESULT SetSize(LONGLONG newSize) = 0;
    // Byte-range locking: no implementation supports it (E_FAIL or E_NOTIMPL).
    virtual HRESULT LockRange(LONGLONG offset, LONGLONG length) = 0;
    virtual HRESULT UnlockRange(LONGLONG offset, LONGLONG length) = 0;
    virtual HRESULT Flush() = 0;
    virtual HRESULT Close() = 0;
    virtual bool IsOpen() = 0;
};

using CVQFilePtr = std::shared_ptr<CVQFileI>;
