#pragma once
// A growable file in one heap block. Positions and sizes are 32-bit: a memory file holds
// less than 4 GB and reports the high half of every position and size as 0.
// Bytes between the old end and a later write or a larger size always read as zero.

#include "core/files/CVQFileI.h"

#include <cstdint>

class CVQFileMemImpl : public CVQFileI {
public:
    // growStep: the unit of growth; the block grows by whole steps, and by at least a
    // quarter of its capacity once it is large. 0 is taken as 1.
    explicit CVQFileMemImpl(DWORD growStep = 1024);
    ~CVQFileMemImpl() override;
    CVQFileMemImpl(const CVQFileMemImpl&) = delete;
    CVQFileMemImpl& operator=(const CVQFileMemImpl&) = delete;

    using CVQFileI::Read;
    using CVQFileI::Write;
    HRESULT Read(void* buffer, DWORD count, DWORD* read) override;
    HRESULT Write(const void* buffer, DWORD count, DWORD* written) override;
    HRESULT Seek(LONGLONG offset, DWORD origin) override;
    HRESULT GetPosition(LONGLONG& position) override;
    HRESULT GetSize(LONGLONG& size) override;
    HRESULT SetSize(LONGLONG newSize) override;
    HRESULT LockRange(LONGLONG offset, LONGLONG length) override;
    HRESULT UnlockRange(LONGLONG offset, LONGLONG length) override;
    HRESULT Flush() override;
    // Frees the block and empties the file.
    HRESULT Close() override;
    bool IsOpen() override { return false; }

    // Hands the block (null when nothing was written) to the caller, who frees it with
    // free(), and empties the file.
    void* Detach();
    // The content, valid until the next write, size change or Close.
    const BYTE* GetData() const { return m_block; }
    DWORD GetCapacity() const { return m_capacity; }

private:
    // Makes the block hold at least needed bytes; false when that cannot be done.
    bool Grow(std::uint64_t needed);
    // Zeroes the bytes from the current size up to end (end <= capacity).
    void ZeroGap(DWORD end);

    DWORD m_growStep;
    DWORD m_position = 0;
    DWORD m_capacity = 0;
    DWORD m_size = 0;
    BYTE* m_block = nullptr;
    bool m_ownsBlock = true;
};
