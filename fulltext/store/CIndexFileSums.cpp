/*
 * Decides whether the files of a search index can be believed, by comparing them with the sums in
 * a sealed record. Load reads the record and sets the state; EnsureTrusted sends an unknown index
 * through a helper process, and VerifyAll then checks the files not checked yet. While the index
 * is written, the Note methods keep m_sums and m_verified current, and Store writes the record
 * when something changed. The public methods take m_lock; the private steps such as ParseRecord,
 * MarkDamaged and ReadThroughInHelper expect it held. Without a record storage nothing is checked
 * or noted.
 */
#include "fulltext/store/CIndexFileSums.h"

#include "core/errors/VQError.h"
#include "core/files/VQFileHelpers.h"
#include "core/log/CRKLog.h"
#include "core/process/VQChildProcess.h"
#include "fulltext/errors/IdxCodes.h"
#include "fulltext/store/internal/IndexReadThrough.h"
#include "platform/win/StrConv.h"

#include <cerrno>
#include <cstring>
#include <span>
#include <vector>

#include <unistd.h>

namespace RKIdx {

namespace {

// The record: "QBIS", the version, the count of files, per file its UTF-8 name (16-bit
// length first), its CRC-32 and (version 2) its keyed digest; then (version 2) the keyed
// digest of everything before; last the CRC-32 of everything before. Numbers little-endian.
// Version 1 held the CRC-32s alone: such a record vouches for nothing but accidents.
constexpr BYTE kMagic[4] = {'Q', 'B', 'I', 'S'};
// Still read but no longer written: Store writes kRecordVersion.
constexpr DWORD kRecordVersionCrcOnly = 1;
constexpr DWORD kRecordVersion = 2;
// Applied both when reading and when writing, so a record with a longer name counts as damaged
// although the 16-bit length could express it.
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kDigestBytes = CKeyedHash::kDigestBytes;

// Low byte first: 0x01020304 is appended as 04 03 02 01.
void PutU32(std::vector<BYTE>& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

DWORD GetU32(const BYTE* at)
{
    // Each byte is widened before the shift; as a plain int, a high byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 | static_cast<DWORD>(at[2]) << 16 |
           static_cast<DWORD>(at[3]) << 24;
}

HRESULT ReadFileBytes(CVQFileI& file, CVQMallocPtr& block, DWORD& length)
{
    // The file may have been read before, so it is rewound to get all of it.
    if (FAILED(file.Seek(0, FILE_BEGIN)))
        return E_FAIL;
    return ReadWholeFile(file, block, length);
}

// The whole of one file of the index storage.
HRESULT ReadStoredFile(CVQStorageI& storage, const std::wstring& name, CVQMallocPtr& block, DWORD& length)
{
    std::shared_ptr<CVQFileI> file;
    HRESULT hr = storage.CreateFile(name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file);
    if (SUCCEEDED(hr) && !file)
        hr = E_FAIL;
    return FAILED(hr) ? hr : ReadFileBytes(*file, block, length);
}

// One write may take only part of the data or be interrupted by a signal, so it goes on until
// everything is out. A write of 0 bytes counts as a failure, or the loop might never end.
bool WriteAllTo(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The last line the helper wrote (its verdict follows whatever a sanitizer said before).
std::wstring LastLine(const std::string& output)
{
    // For "warn\nbad term\r\n" end is 12, the last letter, and begin is 4, the line break before;
    // the result is the 8 characters from 5 on, "bad term".
    std::size_t end = output.find_last_not_of("\r\n ");
    if (end == std::string::npos)
        return {};
    const std::size_t begin = output.find_last_of('\n', end);
    return qbwin::Utf8ToWide(output.substr(begin == std::string::npos ? 0 : begin + 1,
                                           end - (begin == std::string::npos ? 0 : begin + 1) + 1));
}

} // namespace

CIndexFileSums::CIndexFileSums(std::shared_ptr<CVQStorageI> index, std::shared_ptr<CVQStorageI> recordStorage,
                               std::wstring recordName, const InstallationKey& key)
    : m_index(std::move(index)), m_recordStorage(std::move(recordStorage)), m_recordName(std::move(recordName)),
      m_key(key)
{
}

// Called with m_lock held. The state lasts: VerifyFile and EnsureTrusted refuse the index from
// then on, until Load, Reset or VouchForFiles sets it anew.
HRESULT CIndexFileSums::MarkDamaged(const std::wstring& what)
{
    m_state = EState::Damaged;
    CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, L"The search index is damaged: " + what);
    return CVQErrorGlobal::Store(CVQError(IDX_E_DAMAGED, L"The search index is damaged (" + what + L")."));
}

CIndexFileSums::SFileSum CIndexFileSums::SumOf(const BYTE* data, std::size_t size) const
{
    SFileSum sum;
    sum.crc = Crc32(data, size);
    sum.digest = KeyedDigest(m_key, data, size);
    sum.keyed = true;
    return sum;
}

// The CRC-32 is compared first, so the keyed digest is computed only for data that passes it. A
// sum that is not keyed is decided by the CRC-32 alone.
bool CIndexFileSums::Matches(const SFileSum& sum, const BYTE* data, std::size_t size) const
{
    if (Crc32(data, size) != sum.crc)
        return false;
    return !sum.keyed || DigestsEqual(KeyedDigest(m_key, data, size), sum.digest);
}

// Fills m_sums from the record and sets the state: S_OK when the seal is from this key, S_FALSE
// when the record does not vouch for the files, or the damage. Called with m_lock held.
HRESULT CIndexFileSums::ParseRecord(const BYTE* data, std::size_t size)
{
    // The least size is 16: magic, version, count and closing CRC-32 of 4 bytes each. It is tested
    // first, so that size - 4 cannot wrap.
    if (size < 16 || std::memcmp(data, kMagic, 4) != 0 || Crc32(data, size - 4) != GetU32(data + size - 4))
        return MarkDamaged(L"its checksum record does not read");
    const DWORD version = GetU32(data + 4);
    if (version != kRecordVersionCrcOnly && version != kRecordVersion) {
        // A record of a kind this program does not know vouches for nothing it can tell.
        m_sums.clear();
        m_verified.clear();
        m_state = EState::Unknown;
        return S_FALSE;
    }
    const bool keyed = version == kRecordVersion;
    const std::size_t sealBytes = keyed ? kDigestBytes : 0;
    // Tested before end is computed, since the subtraction would wrap for a shorter record.
    if (size < 16 + sealBytes)
        return MarkDamaged(L"its checksum record is short");
    // The entries lie between 12 and end. A version 1 record with the one name "_1.cfs" takes 12 +
    // 2 + 6 + 4 = 24 bytes, then the CRC-32: size is 28, end is 24, and the loop must stop exactly
    // there.
    const std::size_t end = size - 4 - sealBytes;
    const std::size_t entryBytes = 4 + (keyed ? kDigestBytes : 0);
    std::size_t at = 12;
    const DWORD count = GetU32(data + 8);
    // Collected aside and moved to m_sums only when the whole record has been read, so a broken
    // record leaves no half-filled table.
    std::map<std::wstring, SFileSum> sums;
    for (DWORD i = 0; i < count; ++i) {
        if (end - at < 2)
            return MarkDamaged(L"its checksum record is short");
        const std::size_t length = static_cast<std::size_t>(data[at]) | static_cast<std::size_t>(data[at + 1]) << 8;
        at += 2;
        // Both tests compare with what is left, and at never passes end, so end - at cannot wrap
        // whatever length or count the record claims.
        if (length > kMaxNameBytes || end - at < length + entryBytes)
            return MarkDamaged(L"its checksum record is short");
        std::string name(reinterpret_cast<const char*>(data + at), length);
        at += length;
        SFileSum sum;
        sum.crc = GetU32(data + at);
        at += 4;
        if (keyed) {
            std::memcpy(sum.digest.data(), data + at, kDigestBytes);
            at += kDigestBytes;
        }
        sums[qbwin::Utf8ToWide(name)] = sum;
    }
    if (at != end)
        return MarkDamaged(L"its checksum record is too long");
    // Sealed with this installation's key, the record vouches for the files' digests; any
    // other record only for their CRC-32s, against accidents.
    const bool vouched =
        keyed && DigestsEqual(KeyedDigest(m_key, data, end), std::span<const BYTE>(data + end, kDigestBytes));
    // Without a valid seal the digests are ignored: keyed is false, and Matches then looks at the
    // CRC-32 only.
    for (auto& [name, sum] : sums)
        sum.keyed = vouched;
    m_sums = std::move(sums);
    m_verified.clear();
    m_state = vouched ? EState::Trusted : EState::Unknown;
    return vouched ? S_OK : S_FALSE;
}

// Starts from an empty, trusted table and lets the record change that. S_FALSE means that no
// record vouched for the files, which is not an error; the state, not the result, tells whether
// the index is trusted, as an empty index is trusted even then.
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
        // An empty storage holds nothing to doubt, so a new index starts trusted and its files get
        // their sums as they are written.
        m_state = elements.empty() ? EState::Trusted : EState::Unknown;
        return S_FALSE;
    }
    CVQMallocPtr block;
    DWORD length = 0;
    if (FAILED(ReadFileBytes(*record, block, length)))
        return MarkDamaged(L"its checksum record cannot be read");
    const HRESULT parsed = ParseRecord(block.get(), length);
    if (parsed == S_FALSE) {
        // Vouched for by no key of this installation: unknown, unless there is nothing (then
        // the record is sealed here at the next flush).
        SElementInfoExList elements;
        m_index->GetElementsInfo(0, elements);
        // Not written for that alone: an open that changes nothing leaves the catalogue
        // unmodified, and the record is sealed with the index's first change.
        if (elements.empty()) {
            m_sums.clear();
            m_state = EState::Trusted;
        }
    }
    return parsed;
}

// Checks one open file against its sum before it is used. A mismatch or a failed read marks the
// whole index as damaged, not just this file.
HRESULT CIndexFileSums::VerifyFile(const std::wstring& name, CVQFileI& file)
{
    const std::lock_guard guard(m_lock);
    if (!m_recordStorage)
        return S_OK;
    if (m_state == EState::Damaged)
        return IDX_E_DAMAGED;
    const auto sum = m_sums.find(name);
    // In a trusted index each file must have a sum, so one without counts as damage. An unknown
    // index has no complete table yet and lets it pass.
    if (sum == m_sums.end())
        return m_state == EState::Unknown ? S_OK : MarkDamaged(L"the file " + name + L" has no checksum");
    // Checked before, unless its size tells it changed since.
    if (const auto checked = m_verified.find(name); checked != m_verified.end()) {
        LONGLONG size = 0;
        if (SUCCEEDED(file.GetSize(size)) && size == checked->second)
            return S_OK;
        m_verified.erase(checked);
    }
    CVQMallocPtr block;
    DWORD length = 0;
    if (FAILED(ReadFileBytes(file, block, length)))
        return MarkDamaged(L"the file " + name + L" cannot be read");
    // The check has read the file to its end; the caller gets it back at the start.
    if (FAILED(file.Seek(0, FILE_BEGIN)))
        return MarkDamaged(L"the file " + name + L" cannot be read");
    if (!Matches(sum->second, block.get(), length))
        return MarkDamaged(L"the file " + name + L" does not match its checksum");
    // The size is what later calls compare: a file checked at 4096 bytes is not read again while
    // it still has 4096.
    m_verified[name] = length;
    return S_OK;
}

// Copies the index into a memory file and lets a separate process read it through. Called with
// m_lock held. If the check itself cannot be run, the state stays Unknown and a later call can try
// again; if the index fails the check, it becomes Damaged.
HRESULT CIndexFileSums::ReadThroughInHelper()
{
    const std::string program = FindHelperProgram(kCheckProgramName);
    if (program.empty())
        return CVQErrorGlobal::Store(CVQError(
            E_FAIL, L"The search index could not be checked: the program that checks it (" +
                        qbwin::Utf8ToWide(kCheckProgramName) + L") is missing."));
    // The helper reads a copy in memory: it must not reach the catalogue's database, which
    // the program holds inside its transaction.
    const int bundle = MakeMemoryFile("quillbrook-index");
    if (bundle < 0)
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The search index could not be checked: no memory file."));
    // Closes the memory file on every return below.
    struct SCloser {
        int fd;
        ~SCloser() { ::close(fd); }
    } closer{bundle};
    SElementInfoExList elements;
    m_index->GetElementsInfo(0, elements);
    // The files are counted beforehand because the head of the bundle states their number; the
    // copying loop uses the same list and the same test of the kind, so the two agree.
    std::size_t files = 0;
    for (const SElementInfoEx& element : elements)
        files += element.kind == VQSTG_ELEM_FILE ? 1 : 0;
    const std::string head = IndexBundleHead(files);
    if (!WriteAllTo(bundle, head.data(), head.size()))
        return CVQErrorGlobal::Store(CVQError(E_OUTOFMEMORY, L"The search index could not be checked: no memory."));
    std::map<std::wstring, SFileSum> sums;
    std::map<std::wstring, LONGLONG> sizes;
    for (const SElementInfoEx& element : elements) {
        if (element.kind != VQSTG_ELEM_FILE)
            continue;
        CVQMallocPtr block;
        DWORD length = 0;
        if (FAILED(ReadStoredFile(*m_index, element.name, block, length)))
            return MarkDamaged(L"the file " + element.name + L" cannot be read");
        // A sum of the unknown record still tells an accident before the helper is asked.
        if (const auto known = m_sums.find(element.name);
            known != m_sums.end() && Crc32(block.get(), length) != known->second.crc)
            return MarkDamaged(L"the file " + element.name + L" does not match its checksum");
        const std::string name = qbwin::WideToUtf8(element.name);
        if (name.empty() || name.size() > kMaxIndexBundleName)
            return MarkDamaged(L"the index holds a file named " + element.name);
        const std::string fileHead = IndexBundleFileHead(name, length);
        if (!WriteAllTo(bundle, fileHead.data(), fileHead.size()) || !WriteAllTo(bundle, block.get(), length))
            return CVQErrorGlobal::Store(CVQError(E_OUTOFMEMORY, L"The search index could not be checked: no memory."));
        sums[element.name] = SumOf(block.get(), length);
        sizes[element.name] = length;
    }
    // The helper reads from the offset of this descriptor, which the writes left at the end.
    if (::lseek(bundle, 0, SEEK_SET) != 0)
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The search index could not be checked."));
    SHelperRun run;
    run.program = program;
    // The cast cuts off fractions, so one second is added: a timeout of 2500 ms gives 3 CPU
    // seconds, never less than the timeout itself.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_timeout).count() + 1;
    run.arguments = {"--cpu-seconds", std::to_string(seconds), "--extra-address-space",
                     std::to_string(m_extraAddressSpace)};
    run.input = bundle;
    run.timeout = m_timeout;
    std::string output;
    const SChildResult result = RunHelperProgram(run, &output);
    const std::wstring said = LastLine(output);
    // Only exit status 0 counts as read through. Status 3 is reported as lack of memory, and any
    // other with the helper's last line where there is one.
    switch (result.end) {
    case EChildEnd::Exited:
        if (result.status == 3)
            return MarkDamaged(L"reading it through ran out of memory");
        if (result.status != 0)
            return MarkDamaged(said.empty() ? L"it does not read through (" + std::to_wstring(result.status) + L")"
                                            : L"it does not read through: " + said);
        break;
    case EChildEnd::Signalled:
        return MarkDamaged(L"reading it through ended by signal " + std::to_wstring(result.status));
    case EChildEnd::TimedOut:
        return MarkDamaged(L"reading it through took too long");
    case EChildEnd::NotStarted:
        // Here status is an errno value, not an exit status. Nothing is known about the index, so
        // it is not marked as damaged.
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The search index could not be checked: its checking "
                                                      L"program could not be started (" +
                                                          qbwin::Utf8ToWide(std::strerror(result.status)) + L")."));
    }
    // Only what was read through is vouched for, exactly as it was handed over.
    m_sums = std::move(sums);
    m_verified = std::move(sizes);
    m_state = EState::Trusted;
    // The earned sums are not written for that alone (an open that changes nothing leaves the
    // catalogue unmodified): they go into the record with the index's next change, and until
    // then each open reads the index through again.
    return S_OK;
}

// The lock is held while the helper runs, so other calls on this object wait until it ends or
// times out.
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
    return ReadThroughInHelper();
}

// Brings the index to Trusted first, then checks the files that have a sum but no valid check. A
// stored file without a sum is not looked for here; VerifyFile refuses it when it is opened.
HRESULT CIndexFileSums::VerifyAll()
{
    if (const HRESULT hr = EnsureTrusted(); FAILED(hr))
        return hr;
    if (!m_recordStorage)
        return S_OK;
    // A file checked (or written) since its sum was set is not opened again while the
    // storage lists it at the size it was checked at: the storage reads a file whole when
    // it is opened. One of another size is checked anew here, before the index library
    // opens it (the library does not survive a file refused half-way).
    SElementInfoExList elements;
    m_index->GetElementsInfo(0, elements);
    std::map<std::wstring, LONGLONG> stored;
    for (const SElementInfoEx& element : elements) {
        if (element.kind == VQSTG_ELEM_FILE)
            stored.emplace(element.name, element.size);
    }
    // The names are gathered under the lock and checked after it is released, because VerifyFile
    // takes the lock itself.
    std::vector<std::wstring> names;
    {
        const std::lock_guard guard(m_lock);
        for (const auto& [name, sum] : m_sums) {
            const auto checked = m_verified.find(name);
            if (checked == m_verified.end())
                names.push_back(name);
            else if (const auto listed = stored.find(name); listed == stored.end() || listed->second != checked->second) {
                m_verified.erase(checked);
                names.push_back(name);
            }
        }
    }
    for (const std::wstring& name : names) {
        std::shared_ptr<CVQFileI> file;
        // A file with a sum that cannot be opened means the index has lost a part, which is damage
        // as much as wrong content.
        if (FAILED(m_index->CreateFile(name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file)) || !file) {
            const std::lock_guard guard(m_lock);
            return MarkDamaged(L"the file " + name + L" is missing");
        }
        if (const HRESULT hr = VerifyFile(name, *file); FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The caller has just stored these bytes, so they count as checked at this size and the next open
// does not read them again.
void CIndexFileSums::NoteWritten(const std::wstring& name, const BYTE* data, std::size_t size)
{
    const std::lock_guard guard(m_lock);
    if (!m_recordStorage)
        return;
    m_sums[name] = SumOf(data, size);
    m_verified[name] = static_cast<LONGLONG>(size);
    m_dirty = true;
}

void CIndexFileSums::NoteDeleted(const std::wstring& name)
{
    const std::lock_guard guard(m_lock);
    if (!m_recordStorage)
        return;
    // Deleting a file that had no sum leaves the record as it was, so it does not cause a write.
    if (m_sums.erase(name))
        m_dirty = true;
    m_verified.erase(name);
}

// Moves the sum and the check along with the file, whose content a rename does not change.
void CIndexFileSums::NoteRenamed(const std::wstring& from, const std::wstring& to)
{
    const std::lock_guard guard(m_lock);
    if (!m_recordStorage)
        return;
    const auto found = m_sums.find(from);
    // The file that had the new name is replaced, so its check goes in any case; its sum is
    // overwritten, or erased when the renamed file has none to bring.
    m_verified.erase(to);
    if (found == m_sums.end()) {
        m_sums.erase(to);
    } else {
        m_sums[to] = found->second;
        m_sums.erase(from);
        if (auto checked = m_verified.extract(from)) {
            checked.key() = to;
            m_verified.insert(std::move(checked));
        }
    }
    m_dirty = true;
}

// Returns to an empty, trusted table whatever the state was. It is marked as changed if there is a
// record storage, so that the next Store writes a record without files over the old one.
void CIndexFileSums::Reset()
{
    const std::lock_guard guard(m_lock);
    m_sums.clear();
    m_verified.clear();
    m_state = EState::Trusted;
    m_dirty = m_recordStorage != nullptr;
}

// Writes the layout that ParseRecord reads; a change to one needs the same change in the other. A
// record that does not need writing answers S_OK.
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
        // A trusted index has keyed sums only: every one came from this key.
        VQVerify(sum.keyed);
        record.push_back(static_cast<BYTE>(bytes.size()));
        record.push_back(static_cast<BYTE>(bytes.size() >> 8));
        record.insert(record.end(), bytes.begin(), bytes.end());
        PutU32(record, sum.crc);
        record.insert(record.end(), sum.digest.begin(), sum.digest.end());
    }
    // The seal covers everything so far and the CRC-32 covers the seal too, so this order is
    // fixed.
    const CKeyedHash::Digest seal = KeyedDigest(m_key, record.data(), record.size());
    record.insert(record.end(), seal.begin(), seal.end());
    PutU32(record, Crc32(record.data(), record.size()));
    std::shared_ptr<CVQFileI> file;
    HRESULT hr = m_recordStorage->CreateFile(m_recordName, VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, file);
    if (FAILED(hr) || !file)
        return FAILED(hr) ? hr : E_FAIL;
    DWORD written = 0;
    hr = file->Write(record.data(), static_cast<DWORD>(record.size()), &written);
    // A short write is a failure even when the call reports success.
    if (SUCCEEDED(hr) && written != record.size())
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = file->Close();
    // Cleared only once the file has closed without error, so a failed Store is tried again by the
    // next call.
    if (SUCCEEDED(hr))
        m_dirty = false;
    return hr;
}

// An unknown index answers false here and in IsTrusted too; the two are not opposites.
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

// Takes the files as they are stored for good and computes new sums without comparing them with
// the old ones, even for a damaged index. Only a caller that knows the content to be right may use
// it.
HRESULT CIndexFileSums::VouchForFiles()
{
    const std::lock_guard guard(m_lock);
    if (!m_recordStorage)
        return S_OK;
    SElementInfoExList elements;
    m_index->GetElementsInfo(0, elements);
    std::map<std::wstring, SFileSum> sums;
    for (const SElementInfoEx& element : elements) {
        if (element.kind != VQSTG_ELEM_FILE)
            continue;
        CVQMallocPtr block;
        DWORD length = 0;
        if (const HRESULT hr = ReadStoredFile(*m_index, element.name, block, length); FAILED(hr))
            return hr;
        sums[element.name] = SumOf(block.get(), length);
    }
    // Replaced only after every file was read; a failed read returns earlier and leaves the table
    // and the state as they were.
    m_sums = std::move(sums);
    // The files are checked once more when next used, against the sums just made.
    m_verified.clear();
    m_state = EState::Trusted;
    m_dirty = true;
    return S_OK;
}

// Gives what AdoptCheckedFiles can take over in a later object for the same index. The list is
// empty unless the index is trusted, and holds only files with a keyed sum.
CIndexFileSums::CheckedFiles CIndexFileSums::GetCheckedFiles() const
{
    const std::lock_guard guard(m_lock);
    CheckedFiles checked;
    if (m_state != EState::Trusted)
        return checked;
    for (const auto& [name, size] : m_verified) {
        const auto sum = m_sums.find(name);
        if (sum != m_sums.end() && sum->second.keyed)
            checked.push_back({name, size, sum->second.crc, sum->second.digest});
    }
    return checked;
}

// Takes over earlier checks so that unchanged files are not read again. False means that the
// record gives one of these files another sum, and then nothing is adopted.
bool CIndexFileSums::AdoptCheckedFiles(const CheckedFiles& checked)
{
    const std::lock_guard guard(m_lock);
    if (!m_recordStorage)
        return true;
    const auto same = [](const SFileSum& sum, const SCheckedFile& file) {
        // The digest counts only where this record's own sum is keyed; otherwise the CRC-32 must
        // do.
        return sum.crc == file.crc && (!sum.keyed || DigestsEqual(sum.digest, file.digest));
    };
    // All files are compared before the first is adopted, so a conflict in the last one leaves
    // m_verified untouched. A file the record does not name is no conflict.
    for (const SCheckedFile& file : checked) {
        if (const auto sum = m_sums.find(file.name); sum != m_sums.end() && !same(sum->second, file))
            return false;
    }
    // No conflict, but the checks are not used: an untrusted index has to earn its trust first.
    if (m_state != EState::Trusted)
        return true;
    for (const SCheckedFile& file : checked) {
        const auto sum = m_sums.find(file.name);
        if (sum != m_sums.end() && sum->second.keyed)
            m_verified[file.name] = file.size;
    }
    return true;
}

// True only for a file checked at exactly this size in a trusted index; without a record storage
// nothing is checked, so the answer is false.
bool CIndexFileSums::IsChecked(const std::wstring& name, LONGLONG size) const
{
    const std::lock_guard guard(m_lock);
    if (!m_recordStorage || m_state != EState::Trusted)
        return false;
    const auto checked = m_verified.find(name);
    return checked != m_verified.end() && checked->second == size;
}

// Applies from the next helper run on; a call made during a run waits for the lock until that run
// is over.
void CIndexFileSums::SetReadThroughLimits(std::chrono::milliseconds timeout, std::size_t extraAddressSpace)
{
    const std::lock_guard guard(m_lock);
    m_timeout = timeout;
    m_extraAddressSpace = extraAddressSpace;
}

} // namespace RKIdx
