/*
 * Implements the byte-stream interface on a POSIX descriptor that the object owns. No data or
 * position is buffered here: reads, writes, seeks and SetSize all work on the descriptor's one
 * offset. A failed system call goes through LastErrnoResult, which records the thread's last error
 * and returns the matching HRESULT. Close leaves the descriptor usable; only the destructor
 * releases it.
 */
#include "core/files/CVQFileFSImpl.h"

#include "platform/win/Win32Error.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

HRESULT LastErrnoResult()
{
    // Copied at once, because a later call may overwrite errno and both conversions must see the
    // same value.
    const int err = errno;
    qbwin::SetLastErrorFromErrno(err);
    return qbwin::HResultFromErrno(err);
}

} // namespace

CVQFileFSImpl::CVQFileFSImpl(int& fd) : m_fd(fd)
{
    // m_fd already holds the descriptor, so this clears only the caller's copy and leaves a single
    // owner to close it.
    fd = -1;
}

CVQFileFSImpl::~CVQFileFSImpl()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

HRESULT CVQFileFSImpl::Read(void* buffer, DWORD count, DWORD* read)
{
    if (!read || (!buffer && count))
        return E_POINTER;
    *read = 0;
    // read() may deliver less than asked before the end (pipes, signals): keep reading so
    // that a short answer really means the end of the file.
    auto* out = static_cast<char*>(buffer);
    DWORD done = 0;
    // Example: for count 100, a pipe that delivers 60 and then 40 bytes takes two rounds and gives
    // S_OK with 100. If it ends after 60, the answer is S_OK with 60, and the next call reports
    // the end.
    while (done < count) {
        const ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (done)
                break; // report what arrived; the next read meets the error again
            return LastErrnoResult();
        }
        if (n == 0)
            break;
        done += static_cast<DWORD>(n);
    }
    *read = done;
    // A request for zero bytes skips the loop and also answers STRSAFE_E_END_OF_FILE.
    return done ? S_OK : STRSAFE_E_END_OF_FILE;
}

HRESULT CVQFileFSImpl::Write(const void* buffer, DWORD count, DWORD* written)
{
    if (written)
        *written = 0;
    if (!buffer && count)
        return E_POINTER;
    const auto* in = static_cast<const char*>(buffer);
    DWORD done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Unlike Read, a failure after some bytes is reported at once; written tells how many
            // went out before it.
            if (written)
                *written = done;
            return LastErrnoResult();
        }
        done += static_cast<DWORD>(n);
    }
    if (written)
        *written = done;
    return S_OK;
}

HRESULT CVQFileFSImpl::Seek(LONGLONG offset, DWORD origin)
{
    int whence = 0;
    switch (origin) {
    case FILE_BEGIN:
        whence = SEEK_SET;
        break;
    case FILE_CURRENT:
        whence = SEEK_CUR;
        break;
    case FILE_END:
        whence = SEEK_END;
        break;
    default:
        return E_INVALIDARG;
    }
    // lseek itself refuses a negative result, leaving the position unchanged.
    if (::lseek(m_fd, static_cast<off_t>(offset), whence) < 0)
        return LastErrnoResult();
    return S_OK;
}

HRESULT CVQFileFSImpl::GetPosition(LONGLONG& position)
{
    // Moving by zero from the current position returns the offset without changing it.
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        return LastErrnoResult();
    position = pos;
    return S_OK;
}

HRESULT CVQFileFSImpl::GetSize(LONGLONG& size)
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return LastErrnoResult();
    size = st.st_size;
    return S_OK;
}

HRESULT CVQFileFSImpl::SetSize(LONGLONG newSize)
{
    if (newSize < 0)
        return E_INVALIDARG;
    // ftruncate does not move the offset, so the position is set separately. Seeking past the end
    // is allowed and does not by itself grow the file.
    if (::lseek(m_fd, static_cast<off_t>(newSize), SEEK_SET) < 0)
        return LastErrnoResult();
    // ftruncate fills a grown range with zeros.
    while (::ftruncate(m_fd, static_cast<off_t>(newSize)) != 0) {
        if (errno != EINTR)
            return LastErrnoResult();
    }
    return S_OK;
}

HRESULT CVQFileFSImpl::LockRange(LONGLONG, LONGLONG)
{
    return E_FAIL;
}

HRESULT CVQFileFSImpl::UnlockRange(LONGLONG, LONGLONG)
{
    return E_FAIL;
}

HRESULT CVQFileFSImpl::Flush()
{
    if (::fsync(m_fd) != 0) {
        // Pipes and character devices cannot be synchronised; there is nothing to flush.
        if (errno == EINVAL || errno == EROFS)
            return S_OK;
        return LastErrnoResult();
    }
    return S_OK;
}

HRESULT CVQFileFSImpl::Close()
{
    return Flush();
}
