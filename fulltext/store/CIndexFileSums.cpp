#include "fulltext/store/CIndexFileSums.h"

#include "core/errors/VQError.h"
#include "core/files/VQFileHelpers.h"
#include "core/log/CRKLog.h"
#include "core/process/VQChildProcess.h"
#include "fulltext/errors/IdxCodes.h"
#include "fulltext/errors/internal/CLuceneCalls.h"
#include <CLucene/store/RAMDirectory.h>
#include "fulltext/store/internal/IndexReadThrough.h"
#include "platform/win/StrConv.h"

#include <cstring>
#include <vector>

namespace RKIdx {

namespace {

// The record: "QBIS", version 1, the count of files, per file its UTF-8 name (16-bit
// length first) and its CRC-32, then the CRC-32 of everything before; numbers little-endian.
constexpr BYTE kMagic[4] = {'Q', 'B', 'I', 'S'};
constexpr DWORD kRecordVersion = 1;
constexpr std::size_t kMaxNameBytes = 255;

void PutU32(std::vector<BYTE>& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

DWORD GetU32(const BYTE* at)
{
    return static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 | static_cast<DWORD>(at[2]) << 16 |
           static_cast<DWORD>(at[3]) << 24;
}

HRESULT ReadFileBytes(CVQFileI& file, CVQMallocPtr& block, DWORD& length)
{
    if (FAILED(file.Seek(0, FILE_BEGIN)))
        return E_FAIL;
    return ReadWholeFile(file, block, length);
}

} // namespace

CIndexFileSums::CIndexFileSums(std::shared_ptr<CVQStorageI> index, std::shared_ptr<CVQStorageI> recordStorage,
                               std::wstring recordName)
    : m_index(std::move(index)), m_recordStorage(std::move(recordStorage)), m_recordName(std::move(recordName))
{
}

HRESULT CIndexFileSums::MarkDamaged(const std::wstring& what)
{
    m_state = EState::Damaged;
    CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, L"The search index is damaged: " + what);
    return CVQErrorGlobal::Store(CVQError(IDX_E_DAMAGED, L"The search index is damaged (" + what + L")."));
}

HRESULT CIndexFileSums::ParseRecord(const BYTE* data, std::size_t size)
{
    if (size < 16 || std::memcmp(data, kMagic, 4) != 0 || GetU32(data + 4) != kRecordVersion ||
        Crc32(data, size - 4) != GetU32(data + size - 4))
        return MarkDamaged(L"its checksum record does not read");
    const std::size_t end = size - 4;
    std::size_t at = 12;
    const DWORD count = GetU32(data + 8);
    std::map<std::wstring, DWORD> sums;
    for (DWORD i = 0; i < count; ++i) {
        if (end - at < 2)
            return MarkDamaged(L"its checksum record is short");
        const std::size_t length = static_cast<std::size_t>(data[at]) | static_cast<std::size_t>(data[at + 1]) << 8;
        at += 2;
        if (length > kMaxNameBytes || end - at < length + 4)
            return MarkDamaged(L"its checksum record is short");
        std::string name(reinterpret_cast<const char*>(data + at), length);
        at += length;
        sums[qbwin::Utf8ToWide(name)] = GetU32(data + at);
        at += 4;
    }
    if (at != end)
        return MarkDamaged(L"its checksum record is too long");
    m_sums = std::move(sums);
    m_verified.clear();
    m_state = EState::Trusted;
    return S_OK;
}

HRESULT CIndexFileSums::Load()
{
    const std::lock_guard guard(m_lock);
    m_sums.clear();
    m_verified.clear();
    m_dirty = false;
    m_state = EState::Trusted;
    if (!m_recordStorage)
        return S_OK;
    std::shared_ptr<CVQFileI> record;
    if (FAILED(m_recordStorage->CreateFile(m_recordName, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, record)) || !record) {
        // Nothing to vouch for the files: an index that exists is unknown.
        SElementInfoExList elements;
        m_index->GetElementsInfo(0, elements);
        m_state = elements.empty() ? EState::Trusted : EState::Unknown;
        return S_FALSE;
    }
    CVQMallocPtr block;
    DWORD length = 0;
    if (FAILED(ReadFileBytes(*record, block, length)))
        return MarkDamaged(L"its checksum record cannot be read");
    return ParseRecord(block.get(), length);
}

HRESULT CIndexFileSums::VerifyFile(const std::wstring& name, CVQFileI& file)
{
    const std::lock_guard guard(m_lock);
    if (!m_recordStorage)
        return S_OK;
    if (m_state == EState::Damaged)
        return IDX_E_DAMAGED;
    const auto sum = m_sums.find(name);
    if (sum == m_sums.end())
        return m_state == EState::Unknown ? S_OK : MarkDamaged(L"the file " + name + L" has no checksum");
    if (m_verified.count(name))
        return S_OK;
    CVQMallocPtr block;
    DWORD length = 0;
    if (FAILED(ReadFileBytes(file, block, length)))
        return MarkDamaged(L"the file " + name + L" cannot be read");
    if (FAILED(file.Seek(0, FILE_BEGIN)))
        return MarkDamaged(L"the file " + name + L" cannot be read");
    if (Crc32(block.get(), length) != sum->second)
        return MarkDamaged(L"the file " + name + L" does not match its checksum");
    m_verified.insert(name);
    return S_OK;
}

HRESULT CIndexFileSums::ReadThroughInChild()
{
    // The child reads a copy in memory: it must not reach the catalogue's database, which
    // the program holds inside its transaction.
    std::unique_ptr<lucene::store::RAMDirectory, void (*)(lucene::store::RAMDirectory*)> copy(
        nullptr, [](lucene::store::RAMDirectory* directory) { _CLDECDELETE(directory); });
    std::map<std::wstring, DWORD> sums;
    const HRESULT copied = CallCLucene(L"RKIdx::CIndexFileSums::ReadThroughInChild", [&]() -> HRESULT {
        copy.reset(_CLNEW lucene::store::RAMDirectory());
        SElementInfoExList elements;
        m_index->GetElementsInfo(0, elements);
        for (const SElementInfoEx& element : elements) {
            if (element.kind != VQSTG_ELEM_FILE)
                continue;
            std::shared_ptr<CVQFileI> file;
            CVQMallocPtr block;
            DWORD length = 0;
            if (FAILED(m_index->CreateFile(element.name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file)) || !file ||
                FAILED(ReadFileBytes(*file, block, length)))
                return MarkDamaged(L"the file " + element.name + L" cannot be read");
            std::unique_ptr<lucene::store::IndexOutput> output(copy->createOutput(qbwin::WideToUtf8(element.name).c_str()));
            if (length > 0)
                output->writeBytes(block.get(), static_cast<int32_t>(length));
            output->close();
            sums[element.name] = Crc32(block.get(), length);
        }
        return S_OK;
    });
    if (FAILED(copied))
        return copied;
    lucene::store::Directory* directory = copy.get();
    const SChildResult result = RunInChildProcess(
        [directory]() -> int {
            try {
                ReadIndexThrough(directory);
                return 0;
            } catch (CLuceneError&) {
                return 1;
            } catch (...) {
                return 2;
            }
        },
        SChildLimits{m_timeout, m_extraAddressSpace});
    switch (result.end) {
    case EChildEnd::Exited:
        if (result.status != 0)
            return MarkDamaged(L"it does not read through (" + std::to_wstring(result.status) + L")");
        break;
    case EChildEnd::Signalled:
        return MarkDamaged(L"reading it through ended by signal " + std::to_wstring(result.status));
    case EChildEnd::TimedOut:
        return MarkDamaged(L"reading it through took too long");
    case EChildEnd::NotStarted:
        return CVQErrorGlobal::Store(
            CVQError(E_FAIL, L"The search index could not be checked: no process could be started."));
    }
    m_sums = std::move(sums);
    m_verified.clear();
    for (const auto& [name, sum] : m_sums)
        m_verified.insert(name);
    m_state = EState::Trusted;
    m_dirty = true;
    return S_OK;
}

HRESULT CIndexFileSums::EnsureTrusted()
{
    const std::lock_guard guard(m_lock);
    switch (m_state) {
    case EState::Trusted:
        return S_OK;
    case EState::Damaged:
        return IDX_E_DAMAGED;
    case EState::Unknown:
        break;
    }
    return ReadThroughInChild();
}

HRESULT CIndexFileSums::VerifyAll()
{
    if (const HRESULT hr = EnsureTrusted(); FAILED(hr))
        return hr;
    if (!m_recordStorage)
        return S_OK;
    std::vector<std::wstring> names;
    {
        const std::lock_guard guard(m_lock);
        for (const auto& [name, sum] : m_sums)
            names.push_back(name);
    }
    for (const std::wstring& name : names) {
        std::shared_ptr<CVQFileI> file;
        if (FAILED(m_index->CreateFile(name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file)) || !file) {
            const std::lock_guard guard(m_lock);
            return MarkDamaged(L"the file " + name + L" is missing");
        }
        if (const HRESULT hr = VerifyFile(name, *file); FAILED(hr))
            return hr;
    }
    return S_OK;
}

void CIndexFileSums::NoteWritten(const std::wstring& name, const BYTE* data, std::size_t size)
{
    const std::lock_guard guard(m_lock);
    if (!m_recordStorage)
        return;
    m_sums[name] = Crc32(data, size);
    m_verified.insert(name);
    m_dirty = true;
}

void CIndexFileSums::NoteDeleted(const std::wstring& name)
{
    const std::lock_guard guard(m_lock);
    if (!m_recordStorage)
        return;
    if (m_sums.erase(name))
        m_dirty = true;
    m_verified.erase(name);
}

void CIndexFileSums::NoteRenamed(const std::wstring& from, const std::wstring& to)
{
    const std::lock_guard guard(m_lock);
    if (!m_recordStorage)
        return;
    const auto found = m_sums.find(from);
    m_verified.erase(to);
    if (found == m_sums.end()) {
        m_sums.erase(to);
    } else {
        m_sums[to] = found->second;
        m_sums.erase(from);
        if (m_verified.erase(from))
            m_verified.insert(to);
    }
    m_dirty = true;
}

void CIndexFileSums::Reset()
{
    const std::lock_guard guard(m_lock);
    m_sums.clear();
    m_verified.clear();
    m_state = EState::Trusted;
    m_dirty = m_recordStorage != nullptr;
}

HRESULT CIndexFileSums::Store()
{
    const std::lock_guard guard(m_lock);
    // A damaged or unknown index keeps its record as it was: sums are only ever vouched for.
    if (!m_recordStorage || !m_dirty || m_state != EState::Trusted)
        return S_OK;
    std::vector<BYTE> record(std::begin(kMagic), std::end(kMagic));
    PutU32(record, kRecordVersion);
    PutU32(record, static_cast<DWORD>(m_sums.size()));
    for (const auto& [name, sum] : m_sums) {
        const std::string bytes = qbwin::WideToUtf8(name);
        if (bytes.size() > kMaxNameBytes)
            return CVQErrorGlobal::Store(CVQError(E_INVALIDARG, L"An index file name is too long: " + name));
        record.push_back(static_cast<BYTE>(bytes.size()));
        record.push_back(static_cast<BYTE>(bytes.size() >> 8));
        record.insert(record.end(), bytes.begin(), bytes.end());
        PutU32(record, sum);
    }
    PutU32(record, Crc32(record.data(), record.size()));
    std::shared_ptr<CVQFileI> file;
    HRESULT hr = m_recordStorage->CreateFile(m_recordName, VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, file);
    if (FAILED(hr) || !file)
        return FAILED(hr) ? hr : E_FAIL;
    DWORD written = 0;
    hr = file->Write(record.data(), static_cast<DWORD>(record.size()), &written);
    if (SUCCEEDED(hr) && written != record.size())
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = file->Close();
    if (SUCCEEDED(hr))
        m_dirty = false;
    return hr;
}

bool CIndexFileSums::IsDamaged() const
{
    const std::lock_guard guard(m_lock);
    return m_state == EState::Damaged;
}

bool CIndexFileSums::IsTrusted() const
{
    const std::lock_guard guard(m_lock);
    return m_state == EState::Trusted;
}

void CIndexFileSums::SetReadThroughLimits(std::chrono::milliseconds timeout, std::size_t extraAddressSpace)
{
    const std::lock_guard guard(m_lock);
    m_timeout = timeout;
    m_extraAddressSpace = extraAddressSpace;
}

} // namespace RKIdx
