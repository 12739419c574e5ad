#include "database/archives/internal/CVQFileSpillImpl.h"

#include "core/files/CVQFileFSImpl.h"
#include "core/files/CVQFileMemImpl.h"
#include "platform/win/Win32Error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A file with no name: it disappears when its descriptor is closed.
int OpenUnnamedTempFile()
{
    std::error_code ec;
    const std::string dir = std::filesystem::temp_directory_path(ec).string();
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    std::string pattern = dir + "/qbspillXXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(pattern.c_str());
    return fd;
}

} // namespace

CVQFileSpillImpl::CVQFileSpillImpl(std::size_t memoryCap)
    : m_cap(memoryCap), m_file(std::make_shared<CVQFileMemImpl>(64 * 1024))
{
}

HRESULT CVQFileSpillImpl::Write(const void* buffer, DWORD count, DWORD* written)
{
    if (!m_spilled) {
        LONGLONG size = 0;
        m_file->GetSize(size);
        if (static_cast<std::uint64_t>(size) + count > m_cap) {
            int fd = OpenUnnamedTempFile();
            if (fd < 0)
                return qbwin::HResultFromErrno(errno);
            auto disk = std::make_shared<CVQFileFSImpl>(fd);
            auto* mem = static_cast<CVQFileMemImpl*>(m_file.get());
            if (size > 0) {
                DWORD done = 0;
                const HRESULT hr = disk->Write(mem->GetData(), static_cast<DWORD>(size), &done);
                if (FAILED(hr))
                    return hr;
            }
            m_file = std::move(disk); // the memory block goes with the memory file
            m_spilled = true;
        }
    }
    return m_file->Write(buffer, count, written);
}
