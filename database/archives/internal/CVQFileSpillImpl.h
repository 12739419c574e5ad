#pragma once
// The output of one extraction: a memory file that moves to an unnamed temporary file
// (gone when closed) once it would grow beyond the cap.

#include "core/files/CVQFileI.h"

#include <memory>

class CVQFileSpillImpl : public CVQFileI {
public:
    explicit CVQFileSpillImpl(std::size_t memoryCap);

    using CVQFileI::Read;
    using CVQFileI::Write;
    HRESULT Read(void* buffer, DWORD count, DWORD* read) override { return m_file->Read(buffer, count, read); }
    HRESULT Write(const void* buffer, DWORD count, DWORD* written) override;
    HRESULT Seek(LONGLONG offset, DWORD origin) override { return m_file->Seek(offset, origin); }
    HRESULT GetPosition(LONGLONG& position) override { return m_file->GetPosition(position); }
    HRESULT GetSize(LONGLONG& size) override { return m_file->GetSize(size); }
    HRESULT SetSize(LONGLONG) override { return E_FAIL; }
    HRESULT LockRange(LONGLONG, LONGLONG) override { return E_FAIL; }
    HRESULT UnlockRange(LONGLONG, LONGLONG) override { return E_FAIL; }
    HRESULT Flush() override { return m_file->Flush(); }
    HRESULT Close() override { return m_file->Close(); }
    bool IsOpen() override { return m_file->IsOpen(); }

    // The file that holds what was written (memory or disk).
    std::shared_ptr<CVQFileI> Result() const { return m_file; }
    bool Spilled() const { return m_spilled; }

private:
    std::size_t m_cap;
    std::shared_ptr<CVQFileI> m_file;
    bool m_spilled = false;
};
