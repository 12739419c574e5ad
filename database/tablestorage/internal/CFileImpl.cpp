/*
 * Keeps a file's content in memory between one read of its table row and the write-backs. The
 * constructor fills the memory file and registers the object with the table, which can then detach
 * it when the row is deleted. Reads and writes touch memory only, and changes raise m_modified.
 * Flush is the one place that writes to the row; Close and the destructor go through it.
 */
#include "database/tablestorage/internal/CFileImpl.h"

#include "core/errors/VQError.h"
#include "database/interfaces/BlobColumns.h"
#include "database/interfaces/CMemBLOBPtr.h"
#include "database/tablestorage/internal/SStorageTable.h"

#include <vector>

namespace RKDB {

CFileImpl::CFileImpl(std::shared_ptr<SStorageTable> table, LONGLONG row) : m_row(row), m_table(std::move(table))
{
    VQVerifyNotNull(m_table);
    std::shared_ptr<CRecordI> record;
    VQVerify(m_table->finder->FindRecord(qbwin::MakeVariantUI8(static_cast<ULONGLONG>(row)), record));
    VARIANT value;
    ThrowIfFailed(record->GetValue(L"BIN_Content", value));
    // The row's bytes go into the file in one copy (a file of an index can be large).
    const BYTE* data = nullptr;
    ULONGLONG size = 0;
    std::vector<BYTE> bytes;
    std::shared_ptr<IMemBlob> blob = value.vt == VT_UNKNOWN ? GetMemBlob(value) : nullptr;
    if (blob) {
        ThrowIfFailed(blob->GetData(&data, &size));
    } else {
        ReadBlobColumn(*record, L"BIN_Content", bytes, size);
        VQVerify(size <= bytes.size());
        data = bytes.data();
    }
    // Write takes its count as a DWORD, so the size must fit one; 0xFFFFFFFF itself is refused
    // too.
    VQVerify(size < 0xFFFFFFFFull);
    if (size > 0) {
        // Written to m_mem directly, not through this class's Write, so that a freshly opened file
        // does not count as modified.
        ThrowIfFailed(m_mem.Write(data, static_cast<DWORD>(size), nullptr));
        ThrowIfFailed(m_mem.Seek(0, FILE_BEGIN));
    }
    // The finder's cached row would keep a second copy of the content alive.
    blob.reset();
    VariantClear(&value);
    record.reset();
    m_table->finder->Forget(qbwin::MakeVariantUI8(static_cast<ULONGLONG>(row)));
    // Comes last: if an earlier step throws, no destructor runs, and the table would be left with
    // a pointer to a dead object.
    m_table->RegisterFile(m_row, this);
}

CFileImpl::~CFileImpl()
{
    // After Close there is nothing left to write, so only the unregistering remains.
    if (m_open) {
        try {
            if (SUCCEEDED(Flush()))
                m_mem.Close();
        } catch (...) {
            // A destructor reports nothing; Flush already turns failures into codes.
        }
    }
    m_table->UnregisterFile(m_row, this);
}

void CFileImpl::Detach()
{
    // CutOff calls this with the table's lock held, so it sets flags and does not call back into
    // the table.
    m_detached = true;
    m_modified = false;
}

HRESULT CFileImpl::Read(void* buffer, DWORD count, DWORD* read) { return m_mem.Read(buffer, count, read); }

HRESULT CFileImpl::Write(const void* buffer, DWORD count, DWORD* written)
{
    const HRESULT hr = m_mem.Write(buffer, count, written);
    if (SUCCEEDED(hr))
        m_modified = true;
    return hr;
}

HRESULT CFileImpl::Seek(LONGLONG offset, DWORD origin)
{
    LONGLONG size = 0;
    LONGLONG position = 0;
    HRESULT hr = m_mem.GetSize(size);
    if (FAILED(hr))
        return hr;
    hr = m_mem.GetPosition(position);
    if (FAILED(hr))
        return hr;
    // The target is worked out only to learn whether the seek passes the end, which counts as a
    // change. With size 100 and position 90, moving on by 10 changes nothing, while moving on by
    // 20 gives 110 and marks the file modified.
    LONGLONG target = 0;
    switch (origin) {
    case FILE_BEGIN:
        target = offset;
        break;
    case FILE_CURRENT:
        // A position near the type's limit plus the offset would overflow: refused as the
        // memory file refuses it.
        if (__builtin_add_overflow(position, offset, &target))
            return E_INVALIDARG;
        break;
    case FILE_END:
        if (offset > 0)
            return E_FAIL;
        target = size + offset;
        break;
    default:
        return E_FAIL;
    }
    hr = m_mem.Seek(offset, origin);
    if (SUCCEEDED(hr) && target >= 0 && target > size)
        m_modified = true;
    return hr;
}

HRESULT CFileImpl::GetPosition(LONGLONG& position) { return m_mem.GetPosition(position); }
HRESULT CFileImpl::GetSize(LONGLONG& size) { return m_mem.GetSize(size); }

HRESULT CFileImpl::SetSize(LONGLONG newSize)
{
    const HRESULT hr = m_mem.SetSize(newSize);
    if (SUCCEEDED(hr))
        m_modified = true;
    return hr;
}

HRESULT CFileImpl::LockRange(LONGLONG offset, LONGLONG length) { return m_mem.LockRange(offset, length); }
HRESULT CFileImpl::UnlockRange(LONGLONG offset, LONGLONG length) { return m_mem.UnlockRange(offset, length); }

HRESULT CFileImpl::Flush()
{
    // m_detached is tested as well because a Write after Detach raises m_modified again, and the
    // row id may by then belong to a new element.
    if (m_detached || !m_modified) {
        m_modified = false;
        return S_OK;
    }
    try {
        HRESULT hr = m_mem.Flush();
        if (FAILED(hr))
            return hr;
        LONGLONG size = 0;
        hr = m_mem.GetSize(size);
        if (FAILED(hr))
            return hr;
        m_table->WriteContent(m_row, m_mem.GetData(), static_cast<DWORD>(size));
        // Cleared only once the row is written, so after a failure the next Flush tries again.
        m_modified = false;
        return S_OK;
    } catch (const CVQError& e) {
        return e.GetCode();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CFileImpl::Close()
{
    HRESULT hr = Flush();
    if (SUCCEEDED(hr))
        hr = m_mem.Close();
    // The file counts as closed even when the write-back failed, and the destructor will then not
    // repeat it, so the caller must look at the returned code. The change is still marked, and
    // another Close would retry it.
    m_open = false;
    return FAILED(hr) ? hr : S_OK;
}

} // namespace RKDB
