/*
 * Keeps named files as byte vectors in a map and hands out file objects that work on those vectors
 * directly. Opening a file shares its vector, so what one open file writes is seen at once by the
 * others, while each has a position of its own. Deleting, renaming or replacing a map entry leaves
 * open files with the vector they already hold. A null vector in the map marks a damaged file, and
 * opening it gives a file object whose reads fail.
 */
#include "testsupport/fulltext/CTestMemStorage.h"

#include <algorithm>
#include <cstring>

namespace fttest {

namespace {

class CMemFile : public CVQFileI {
public:
    explicit CMemFile(std::shared_ptr<std::vector<std::uint8_t>> bytes) : m_bytes(std::move(bytes)) {}
    using CVQFileI::Read;
    using CVQFileI::Write;
    HRESULT Read(void* buffer, DWORD count, DWORD* read) override
    {
        if (read)
            *read = 0;
        const auto size = static_cast<LONGLONG>(m_bytes->size());
        // With 10 bytes and position 8, a read of 5 gives 2 bytes and S_OK; the next read stops
        // here with the end-of-file code and a count of 0.
        if (m_pos >= size)
            return STRSAFE_E_END_OF_FILE;
        const auto n = static_cast<DWORD>(std::min<LONGLONG>(count, size - m_pos));
        std::memcpy(buffer, m_bytes->data() + m_pos, n);
        m_pos += n;
        if (read)
            *read = n;
        return S_OK;
    }
    HRESULT Write(const void* buffer, DWORD count, DWORD* written) override
    {
        const auto end = static_cast<std::size_t>(m_pos) + count;
        // Position 6 in a 3-byte file with 4 bytes to write gives end 10: the vector grows to 10
        // and the gap, bytes 3 to 5, is zero.
        if (m_bytes->size() < end)
            m_bytes->resize(end);
        std::memcpy(m_bytes->data() + m_pos, buffer, count);
        m_pos += count;
        if (written)
            *written = count;
        return S_OK;
    }
    HRESULT Seek(LONGLONG offset, DWORD origin) override
    {
        const LONGLONG base = origin == FILE_BEGIN ? 0 : origin == FILE_CURRENT ? m_pos
                                                                                  : static_cast<LONGLONG>(m_bytes->size());
        // A target before the start is refused and the position stays; one past the end is
        // accepted, and the next write fills the gap.
        if (base + offset < 0)
            return E_INVALIDARG;
        m_pos = base + offset;
        return S_OK;
    }
    HRESULT GetPosition(LONGLONG& position) override
    {
        position = m_pos;
        return S_OK;
    }
    HRESULT GetSize(LONGLONG& size) override
    {
        size = static_cast<LONGLONG>(m_bytes->size());
        return S_OK;
    }
    HRESULT SetSize(LONGLONG size) override
    {
        // The position does not move, so after a cut below it the next read reports the end.
        m_bytes->resize(static_cast<std::size_t>(size));
        return S_OK;
    }
    HRESULT LockRange(LONGLONG, LONGLONG) override { return E_NOTIMPL; }
    HRESULT UnlockRange(LONGLONG, LONGLONG) override { return E_NOTIMPL; }
    HRESULT Flush() override { return S_OK; }
    HRESULT Close() override { return S_OK; }
    bool IsOpen() override { return true; }

private:
    std::shared_ptr<std::vector<std::uint8_t>> m_bytes;
    LONGLONG m_pos = 0;
};

// Seeks and reports a size like an ordinary file, so the error shows only at the read.
class CFailingFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    using CVQFileI::Read;
    HRESULT Read(void*, DWORD, DWORD* read) override
    {
        if (read)
            *read = 0;
        return E_FAIL;
    }
};

} // namespace

bool CTestMemStorage::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    return iid == IID_CVQStorageI;
}

HRESULT CTestMemStorage::CreateFile(const std::wstring& name, DWORD, DWORD disposition,
                                    std::shared_ptr<CVQFileI>& file)
{
    file.reset();
    auto found = m_files.find(name);
    if (found == m_files.end()) {
        if (disposition == VQSTG_OPEN_EXISTING || disposition == VQSTG_TRUNCATE_EXISTING)
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        found = m_files.emplace(name, std::make_shared<std::vector<std::uint8_t>>()).first;
    } else if (disposition == VQSTG_CREATE_NEW) {
        return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    } else if (disposition == VQSTG_CREATE_ALWAYS || disposition == VQSTG_TRUNCATE_EXISTING) {
        // A new vector, not a cleared one: files opened earlier keep the old bytes. This also
        // makes a damaged file readable again.
        found->second = std::make_shared<std::vector<std::uint8_t>>();
    }
    if (!found->second)
        file = std::make_shared<CFailingFile>(std::make_shared<std::vector<std::uint8_t>>());
    else
        file = std::make_shared<CMemFile>(found->second);
    return S_OK;
}

void CTestMemStorage::GetElementsInfo(DWORD, SElementInfoExList& list)
{
    list.clear();
    for (const auto& [name, bytes] : m_files) {
        SElementInfoEx info;
        info.name = name;
        info.kind = VQSTG_ELEM_FILE;
        info.size = bytes ? static_cast<LONGLONG>(bytes->size()) : 0;
        list.push_back(info);
    }
}

bool CTestMemStorage::GetElementInfo(const std::wstring& name, DWORD, SElementInfoEx* info)
{
    if (!m_files.count(name))
        return false;
    if (info) {
        info->name = name;
        info->kind = VQSTG_ELEM_FILE;
    }
    return true;
}

HRESULT CTestMemStorage::DeleteElement(const std::wstring& name)
{
    return m_files.erase(name) ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}

HRESULT CTestMemStorage::RenameElement(const std::wstring& oldName, const std::wstring& newName)
{
    const auto found = m_files.find(oldName);
    if (found == m_files.end())
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // Taken before the erase, which invalidates the iterator. A file already under the new name is
    // replaced, and a damaged file stays damaged.
    auto bytes = found->second;
    m_files.erase(found);
    m_files[newName] = std::move(bytes);
    return S_OK;
}

std::vector<std::wstring> CTestMemStorage::Names() const
{
    std::vector<std::wstring> names;
    for (const auto& entry : m_files)
        names.push_back(entry.first);
    return names;
}

void CTestMemStorage::Corrupt(const std::wstring& name)
{
    const auto found = m_files.find(name);
    // Files opened earlier hold their own reference to the bytes and can still read them.
    if (found != m_files.end())
        found->second.reset();
}

} // namespace fttest
