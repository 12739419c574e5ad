#include "database/archives/internal/CArchiveReader7zImpl.h"

#include "database/archives/C7ZStorageImpl.h"

#include "database/archives/internal/VQ7zzTool.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"
#include "platform/win/ThreadLocale.h"
#include "platform/win/Win32Error.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMax7zEntries = 5000000;
constexpr UINT kIdsNotAnArchive = 46701;
constexpr UINT kIdsDamagedArchive = 46702;
constexpr DWORD kFileAttributeReadOnly = 0x01;
constexpr DWORD kFileAttributeDirectory = 0x10;
constexpr DWORD kFileAttributeArchive = 0x20;

archive* NewReader()
{
    archive* a = archive_read_new();
    // Every format and compression libarchive reads (7z, zip, tar and its compressed
    // forms, cpio, ISO 9660, cab, lha, rar, ...), and a single compressed stream that holds
    // no archive (a ".gz", ".bz2", ".xz", ...) as an archive of one member. The raw reader
    // bids lowest, so a compressed tar is still read as a tar.
    if (a) {
        archive_read_support_filter_all(a);
        archive_read_support_format_all(a);
        archive_read_support_format_raw(a);
    }
    return a;
}

// Whether the header just read is the one member of a single compressed stream. The raw
// reader takes any bytes: without a compression filter they are no archive at all.
bool IsCompressedStream(archive* a)
{
    return archive_format(a) == ARCHIVE_FORMAT_RAW;
}

HRESULT NotAnArchive()
{
    std::wstring text;
    if (!LoadResString(kIdsNotAnArchive, text))
        text = L"The file is not an archive or a compressed file of a type the program reads.";
    return CVQErrorGlobal::Store(CVQError(E_FAIL, text));
}

HRESULT DamagedArchive()
{
    std::wstring text;
    if (!LoadResString(kIdsDamagedArchive, text))
        text = L"The archive or compressed file is damaged or incomplete.";
    return CVQErrorGlobal::Store(CVQError(VQ_E_ARC_DATA_ERROR, text));
}

FILETIME EntryTime(time_t sec, long nsec)
{
    const std::int64_t ticks = qbwin::kFileTimeUnixEpoch + static_cast<std::int64_t>(sec) * qbwin::kTicksPerSecond +
                               nsec / 100;
    return qbwin::Int64ToFileTime(ticks);
}

std::wstring EntryPath(archive_entry* e)
{
    std::wstring p;
    if (const wchar_t* w = archive_entry_pathname_w(e))
        p = w;
    else if (const char* u = archive_entry_pathname_utf8(e))
        p = qbwin::Utf8ToWide(u);
    else if (const char* n = archive_entry_pathname(e))
        p = qbwin::Utf8ToWide(n);
    for (auto& c : p)
        if (c == L'/')
            c = L'\\';
    return p;
}

std::string StoredPath(const std::wstring& path)
{
    std::wstring p = path;
    for (auto& c : p)
        if (c == L'\\')
            c = L'/';
    return qbwin::WideToUtf8(p);
}

// Reads the current member to its end: its size, or the damage found on the way.
HRESULT CountData(archive* a, ULONGLONG& size)
{
    char buffer[65536];
    size = 0;
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
        if (n == 0)
            return S_OK;
        if (n < 0)
            return DamagedArchive();
        size += static_cast<ULONGLONG>(n);
    }
}

} // namespace

HRESULT ExtractCompressedStream(int in, int out, std::uint64_t maxBytes, const std::function<bool()>& stopped,
                                std::uint64_t& written)
{
    written = 0;
    const std::unique_ptr<archive, int (*)(archive*)> reader(NewReader(), archive_read_free);
    archive* a = reader.get();
    if (!a)
        return E_OUTOFMEMORY;
    archive_entry* e = nullptr;
    if (archive_read_open_fd(a, in, 65536) != ARCHIVE_OK)
        return E_FAIL;
    const int rc = archive_read_next_header(a, &e);
    if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN)
        return E_FAIL;
    // The raw reader takes any bytes: only what a filter unpacked is a compressed stream.
    if (!IsCompressedStream(a) || archive_filter_code(a, 0) == ARCHIVE_FILTER_NONE)
        return E_FAIL;
    char buffer[65536];
    for (;;) {
        if (stopped && stopped())
            return E_ABORT;
        const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
        if (n == 0)
            return S_OK;
        if (n < 0)
            return VQ_E_ARC_DATA_ERROR;
        if (static_cast<std::uint64_t>(n) > maxBytes - written)
            return E_FAIL;
        for (la_ssize_t done = 0; done < n;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return STG_E_WRITEFAULT;
            done += put;
        }
        written += static_cast<std::uint64_t>(n);
    }
}

HRESULT CArchiveReader7zImpl::Open(const std::wstring& path, C7ZOpenCallbackGUI& openCallback,
                                   std::shared_ptr<CArchiveReaderI>& reader)
{
    // libarchive gives zip and 7z member names in the thread's locale.
    const qbwin::CScopedUtf8ThreadLocale utf8;
    std::shared_ptr<CArchiveReader7zImpl> r(new CArchiveReader7zImpl());
    r->m_path = qbwin::WideToUtf8(path);
    r->m_propFlags = VQ_ARC_PROP_PATH | VQ_ARC_PROP_SIZE | VQ_ARC_PROP_ISDIR | VQ_ARC_PROP_CTIME |
                     VQ_ARC_PROP_MTIME | VQ_ARC_PROP_ATTRIB | VQ_ARC_PROP_ATIME;

    archive* a = NewReader();
    if (!a)
        return E_OUTOFMEMORY;
    struct Free {
        archive* a;
        ~Free() { archive_read_free(a); }
    } holder{a};
    if (archive_read_open_filename(a, r->m_path.c_str(), 65536) != ARCHIVE_OK) {
        // Not a 7z archive, or one whose listing is encrypted.
        const char* msg = archive_error_string(a);
        const bool encryptedHeader = msg && std::string(msg).find("ncrypt") != std::string::npos;
        if (!encryptedHeader) {
            // The open recognises the compression only: a failure now is a file that cannot
            // be read, or a compressed stream cut off or damaged.
            const int err = archive_errno(a);
            if (err > 0)
                return CVQErrorGlobal::Store(CVQError(qbwin::HResultFromErrno(err), qbwin::Utf8ToWide(msg ? msg : "")));
            return DamagedArchive();
        }
    } else {
        archive_entry* e = nullptr;
        int rc = ARCHIVE_OK;
        while ((rc = archive_read_next_header(a, &e)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
            if (r->m_entries.size() >= kMax7zEntries)
                return E_FAIL;
            if (IsCompressedStream(a)) {
                // A file of bytes that no filter unpacked is no archive at all.
                if (archive_filter_code(a, 0) == ARCHIVE_FILTER_NONE)
                    return NotAnArchive();
                // Its one member is named after the file without the compression's suffix
                // (an empty path), and its size is known once the stream was read to its
                // end, which also finds a damaged or cut-off stream now.
                SArchiveEntry entry;
                entry.attributes = kFileAttributeArchive;
                ULONGLONG size = 0;
                const HRESULT counted = CountData(a, size);
                if (FAILED(counted))
                    return counted;
                entry.size = size;
                r->m_storedPaths.emplace_back();
                r->m_entries.push_back(std::move(entry));
                r->m_propFlags &= ~(VQ_ARC_PROP_CTIME | VQ_ARC_PROP_MTIME | VQ_ARC_PROP_ATIME);
                continue;
            }
            SArchiveEntry entry;
            entry.path = EntryPath(e);
            const mode_t type = archive_entry_filetype(e);
            entry.isDir = type == AE_IFDIR;
            entry.isLink = type == AE_IFLNK || archive_entry_hardlink(e) != nullptr;
            entry.encrypted = archive_entry_is_encrypted(e) != 0;
            if (archive_entry_size_is_set(e) && !entry.isDir)
                entry.size = static_cast<ULONGLONG>(archive_entry_size(e));
            if (archive_entry_mtime_is_set(e))
                entry.mTime = EntryTime(archive_entry_mtime(e), archive_entry_mtime_nsec(e));
            if (archive_entry_ctime_is_set(e))
                entry.cTime = EntryTime(archive_entry_ctime(e), archive_entry_ctime_nsec(e));
            if (archive_entry_atime_is_set(e))
                entry.aTime = EntryTime(archive_entry_atime(e), archive_entry_atime_nsec(e));
            DWORD attrib = entry.isDir ? kFileAttributeDirectory : kFileAttributeArchive;
            if (!(archive_entry_perm(e) & S_IWUSR))
                attrib |= kFileAttributeReadOnly;
            entry.attributes = attrib;
            r->m_storedPaths.push_back(StoredPath(entry.path));
            r->m_entries.push_back(std::move(entry));
        }
        if (rc == ARCHIVE_EOF) {
            reader = r;
            return S_OK;
        }
        const char* msg = archive_error_string(a);
        if (!(msg && std::string(msg).find("ncrypt") != std::string::npos))
            return r->m_entries.empty() ? NotAnArchive() : DamagedArchive(); // a damaged listing
        r->m_entries.clear();
        r->m_storedPaths.clear();
    }

    // The listing itself is encrypted: the 7-Zip program lists it with the password.
    std::wstring password;
    const HRESULT asked = openCallback.CryptoGetTextPassword(password);
    if (FAILED(asked))
        return asked;
    std::vector<SArchiveEntry> entries;
    const HRESULT listed = VQ7zz::List(r->m_path, password, entries);
    if (FAILED(listed))
        return listed;
    for (auto& e : entries) {
        e.encrypted = true;
        r->m_storedPaths.push_back(StoredPath(e.path));
    }
    r->m_entries = std::move(entries);
    r->m_listedBy7zz = true;
    r->m_propFlags |= VQ_ARC_PROP_PACKSIZE;
    reader = r;
    return S_OK;
}

CArchiveReader7zImpl::~CArchiveReader7zImpl()
{
    CloseCursor();
}

void CArchiveReader7zImpl::CloseCursor()
{
    if (m_cursor)
        archive_read_free(m_cursor);
    m_cursor = nullptr;
    m_cursorNext = 0;
}

HRESULT CArchiveReader7zImpl::Reopen()
{
    CloseCursor();
    m_cursor = NewReader();
    if (!m_cursor)
        return E_OUTOFMEMORY;
    if (archive_read_open_filename(m_cursor, m_path.c_str(), 65536) != ARCHIVE_OK) {
        CloseCursor();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CArchiveReader7zImpl::Extract(std::size_t index, CVQFileI& out, const std::wstring* password)
{
    if (index >= m_entries.size())
        return E_INVALIDARG;
    const SArchiveEntry& entry = m_entries[index];
    if (entry.isDir)
        return E_FAIL;
    if (entry.encrypted || m_listedBy7zz)
        return VQ7zz::ExtractMember(m_path, m_storedPaths[index], password ? *password : std::wstring(),
                                    entry.encrypted, out);

    std::lock_guard<std::mutex> lock(m_mutex);
    const qbwin::CScopedUtf8ThreadLocale utf8;
    if (!m_cursor || index < m_cursorNext) {
        const HRESULT hr = Reopen();
        if (FAILED(hr))
            return hr;
    }
    archive_entry* e = nullptr;
    while (m_cursorNext <= index) {
        const int rc = archive_read_next_header(m_cursor, &e);
        if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN) {
            CloseCursor();
            return VQ_E_ARC_DATA_ERROR; // the archive changed or is damaged
        }
        ++m_cursorNext;
    }
    char buffer[65536];
    for (;;) {
        const la_ssize_t n = archive_read_data(m_cursor, buffer, sizeof(buffer));
        if (n == 0)
            return S_OK;
        if (n < 0) {
            // A data or CRC error: a failure, whatever was written so far.
            CloseCursor();
            return VQ_E_ARC_DATA_ERROR;
        }
        DWORD written = 0;
        const HRESULT hr = out.Write(buffer, static_cast<DWORD>(n), &written);
        if (FAILED(hr) || written != static_cast<DWORD>(n)) {
            CloseCursor();
            return FAILED(hr) ? hr : STG_E_WRITEFAULT;
        }
    }
}
