#include "core/files/VQFileHelpers.h"

#include "core/files/CVQFileFSImpl.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/files/VQPathHelpers.h"
#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

HRESULT FailWin32(DWORD code)
{
    qbwin::SetLastError(code);
    return HRESULT_FROM_WIN32(code);
}

// Copy chunk: large enough for few calls, small enough not to hold a whole big file.
constexpr DWORD kCopyChunk = 1u << 20;
constexpr DWORD kCrcBlock = 256u * 1024u;

} // namespace

HRESULT OpenFSFile(const std::wstring& path, DWORD desiredAccess, DWORD /*shareMode*/,
                   DWORD creationDisposition, std::shared_ptr<CVQFileI>& file)
{
    file.reset();
    const bool wantRead = (desiredAccess & GENERIC_READ) != 0;
    const bool wantWrite = (desiredAccess & GENERIC_WRITE) != 0;
    int flags = O_CLOEXEC;
    flags |= wantWrite ? (wantRead ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (creationDisposition) {
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        // Truncating needs write access; O_TRUNC on a read-only descriptor would still
        // empty the file on Linux.
        if (!wantWrite)
            return FailWin32(ERROR_ACCESS_DENIED);
        flags |= O_TRUNC;
        break;
    default:
        return FailWin32(ERROR_INVALID_PARAMETER);
    }
    if (path.empty())
        return FailWin32(ERROR_PATH_NOT_FOUND);
    std::string native;
    if (!ToNativePath(path, native))
        return FailWin32(ERROR_INVALID_NAME);

    // O_NONBLOCK only so that opening a FIFO cannot hang; it is cleared again below.
    int fd = -1;
    do {
        fd = ::open(native.c_str(), flags | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == EEXIST)
            return FailWin32(ERROR_FILE_EXISTS);
        const int err = errno;
        qbwin::SetLastErrorFromErrno(err);
        return qbwin::HResultFromErrno(err);
    }
    // Only regular files are files here: a folder, FIFO, socket or device (which could
    // block a reader or never end) is refused as the system refused opening a folder.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FailWin32(ERROR_ACCESS_DENIED);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file = std::make_shared<CVQFileFSImpl>(fd);
    return S_OK;
}

HRESULT OpenFileForWrite(const std::wstring& path, std::shared_ptr<CVQFileI>& file)
{
    return OpenFSFile(path, GENERIC_WRITE, 0, CREATE_ALWAYS, file);
}

HRESULT OpenFSFileForRead(const std::wstring& path, std::shared_ptr<CVQFileI>& file)
{
    return OpenFSFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, file);
}

HRESULT CopyFileContent(CVQFileI& destination, CVQFileI& source)
{
    LONGLONG size = 0;
    HRESULT hr = source.GetSize(size);
    if (FAILED(hr))
        return hr;
    if (size == 0)
        return S_OK;
    if (FAILED(hr = source.Seek(0, FILE_BEGIN)))
        return hr;

    // Copy in chunks until the source reports its end: only bytes really read are written,
    // whatever the size promised.
    std::vector<BYTE> buffer(static_cast<std::size_t>(std::min<LONGLONG>(size, kCopyChunk)));
    for (;;) {
        DWORD read = 0;
        hr = source.Read(buffer.data(), static_cast<DWORD>(buffer.size()), &read);
        if (hr == STRSAFE_E_END_OF_FILE)
            break;
        if (FAILED(hr))
            return hr;
        if (read == 0)
            break;
        if (FAILED(hr = destination.Write(buffer.data(), read)))
            return hr;
    }
    if (FAILED(hr = destination.Seek(0, FILE_BEGIN)))
        return hr;
    return source.Seek(0, FILE_BEGIN);
}

HRESULT ReadWholeFile(CVQFileI& source, CVQMallocPtr& block, DWORD& length)
{
    block.reset();
    length = 0;
    LONGLONG size = 0;
    HRESULT hr = source.GetSize(size);
    if (FAILED(hr))
        return hr;
    if (size >= LONGLONG(0xFFFFFFFFu))
        return E_OUTOFMEMORY;
    // One growth step of the whole size: the block is allocated once.
    CVQFileMemImpl memory(size > 1024 ? static_cast<DWORD>(size) : 1024u);
    if (FAILED(hr = CopyFileContent(memory, source)))
        return hr;
    LONGLONG copied = 0;
    memory.GetSize(copied);
    length = static_cast<DWORD>(copied);
    block.reset(static_cast<BYTE*>(memory.Detach()));
    return S_OK;
}

namespace {

// Slicing-by-8 tables of the reflected CRC-32.
struct Crc32Tables {
    std::array<std::array<DWORD, 256>, 8> t{};
    constexpr Crc32Tables()
    {
        for (DWORD i = 0; i < 256; ++i) {
            DWORD c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (DWORD i = 0; i < 256; ++i)
            for (std::size_t s = 1; s < 8; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};
constexpr Crc32Tables kCrc;

} // namespace

DWORD Crc32Update(DWORD reg, const void* data, std::size_t count)
{
    const auto* p = static_cast<const BYTE*>(data);
    const auto& t = kCrc.t;
    while (count >= 8) {
        const DWORD lo = reg ^ (DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24);
        reg = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
        p += 8;
        count -= 8;
    }
    while (count--)
        reg = t[0][(reg ^ *p++) & 0xFF] ^ (reg >> 8);
    return reg;
}

DWORD Crc32(const void* data, std::size_t count)
{
    return Crc32Update(0xFFFFFFFFu, data, count) ^ 0xFFFFFFFFu;
}

HRESULT ComputeFileCRC32(const std::wstring& path, const VQCancelCallback& cancel, DWORD& checksum)
{
    try {
        std::shared_ptr<CVQFileI> file;
        ThrowIfFailed(OpenFSFileForRead(path, file));
        LONGLONG size = 0;
        ThrowIfFailed(file->GetSize(size));
        if (auto* disk = dynamic_cast<CVQFileFSImpl*>(file.get()))
            ::posix_fadvise(disk->GetDescriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);

        std::vector<BYTE> buffer(kCrcBlock);
        DWORD reg = 0xFFFFFFFFu;
        // Read to the end rather than to the size taken above: a file that changes
        // meanwhile still ends the loop, and only bytes really read are counted.
        // The callback is asked before each block; an empty file has none to ask about.
        for (bool first = true;; first = false) {
            if ((size > 0 || !first) && cancel && cancel())
                return S_FALSE;
            DWORD read = 0;
            const HRESULT hr = file->Read(buffer.data(), kCrcBlock, &read);
            if (hr == STRSAFE_E_END_OF_FILE)
                break;
            ThrowIfFailed(hr);
            reg = Crc32Update(reg, buffer.data(), read);
            if (read < kCrcBlock)
                break; // a short read of a disk file means its end
        }
        checksum = reg ^ 0xFFFFFFFFu;
        return S_OK;
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

std::wstring VersionWordToString(WORD word)
{
    return std::to_wstring(word >> 8) + L"." + std::to_wstring(word & 0xFF);
}

namespace {

bool WriteAllBytes(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

HRESULT ReplaceFileContent(const std::wstring& path, std::string_view content)
{
    std::string native;
    const std::wstring name = PathGetFileName(path);
    if (!ToNativePath(path, native) || name.empty())
        return FailWin32(ERROR_INVALID_NAME);
    const std::string folder = qbwin::WideToUtf8(PathGetParent(path));
    std::string temp = (folder.empty() ? std::string() : folder + "/") + "." + qbwin::WideToUtf8(name) + ".XXXXXX";

    mode_t mode = 0644;
    struct stat st {};
    if (::stat(native.c_str(), &st) == 0)
        mode = st.st_mode & 07777;

    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return FailWin32(qbwin::Win32FromErrno(errno));
    bool ok = WriteAllBytes(fd, content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), native.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return FailWin32(qbwin::Win32FromErrno(err));
    }
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return S_OK;
}
