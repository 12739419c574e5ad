#pragma once
// A file of a storage table (CStorageImpl): a memory copy of its row's BIN_Content, read
// whole when the file is opened and written back whole when it is flushed, closed or
// destroyed, and only when it was changed. A file whose row was deleted is detached: it
// stays usable in memory but never writes back.

#include "core/files/CVQFileI.h"
#include "core/files/CVQFileMemImpl.h"

#include <atomic>
#include <memory>

namespace RKDB {

struct SStorageTable;

class CFileImpl : public CVQFileI {
public:
    // Reads the row's content; a row that cannot be found is an internal error (CVQError).
    CFileImpl(std::shared_ptr<SStorageTable> table, LONGLONG row);
    ~CFileImpl() override;
    CFileImpl(const CFileImpl&) = delete;
    CFileImpl& operator=(const CFileImpl&) = delete;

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
    // Writes the content back when it was changed (NULL for an empty file).
    HRESULT Flush() override;
    HRESULT Close() override;
    bool IsOpen() override { return m_open; }

    LONGLONG GetRowID() const { return m_row; }
    bool IsDetached() const { return m_detached.load(); }
    // The row is gone: never write back.
    void Detach();

private:
    LONGLONG m_row;
    std::shared_ptr<SStorageTable> m_table;
    CVQFileMemImpl m_mem{1024};
    bool m_open = true;
    std::atomic<bool> m_detached{false};
    std::atomic<bool> m_modified{false};
};

} // namespace RKDB
