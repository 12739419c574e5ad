/*
 * Runs the copy of one file as a chain of steps: Execute sets up the progress range and a private
 * UI context, MakeTargetFolder and PrepareTarget clear the way, and CopyWithRetries repeats
 * CopyOnce until it is done, cancelled or given up. CopyOnce reads from the source path, or passes
 * the work to CopyFromOpener when an opener is set. Each step that fails goes through Raise, and
 * the owner's answer decides whether it is tried again. OnProgress is the link between the
 * breakers and the copy loops: it turns a broken breaker into m_cancel, which the loops test
 * before each chunk.
 */
#include "services/commands/copy/CCmdCopyFileImpl.h"

#include "services/commands/copy/CopyFileCodes.h"
#include "services/commands/copy/CopyHelpers.h"

#include "core/files/VQPathHelpers.h"
#include "core/log/CRKLog.h"
#include "core/uicontext/CVQUICntxExI.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace VQCopy;

namespace {

// Bytes between two calls of the progress routine.
constexpr std::size_t kChunk = 1 << 20;

// Closes a descriptor when the scope ends; the temporary file is removed unless kept.
class CTempTarget {
public:
    CTempTarget() = default;
    CTempTarget(const CTempTarget&) = delete;
    CTempTarget& operator=(const CTempTarget&) = delete;
    ~CTempTarget()
    {
        if (fd >= 0)
            ::close(fd);
        if (!path.empty())
            ::unlink(path.c_str());
    }
    // Creates a new file of an unused name in the folder; errno on failure.
    int Create(const std::string& folder, mode_t mode)
    {
        // One generator per thread, seeded once, so concurrent copies need no lock here.
        static thread_local std::mt19937_64 random{std::random_device{}()};
        for (int attempt = 0; attempt < 100; ++attempt) {
            char name[32];
            // The name takes 8 + 16 + 4 = 28 characters and the closing zero, which fits the 32
            // bytes.
            std::snprintf(name, sizeof name, ".qbcopy-%016llx.tmp", static_cast<unsigned long long>(random()));
            std::string candidate = folder + name;
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0) {
                path = std::move(candidate);
                return 0;
            }
            // A name already in use is worth another random try; other errors, such as a missing
            // folder or no permission, would come back each time.
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }
    // Closes the file; errno of a failed close (a late write error).
    int Close()
    {
        const int rc = ::close(fd);
        // Cleared even when close failed, so that the destructor doesn't close the same number
        // again. The path stays set, and the file is still removed unless Keep follows.
        fd = -1;
        return rc == 0 ? 0 : errno;
    }
    // Call this once the file has been moved to the target; until then the destructor removes
    // whatever stands at path.
    void Keep() { path.clear(); }

    int fd = -1;
    std::string path;
};

class CFd {
public:
    explicit CFd(int fd) : m_fd(fd) {}
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    ~CFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Puts the finished temporary at the target: over it when replace, else only when the
// target is still free. errno on failure.
int MoveIntoPlace(const std::string& temp, const std::string& target, bool replace)
{
    // rename replaces an existing name in one step, so a reader of the target sees either the old
    // file or the new one.
    if (replace)
        return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL and ENOSYS mean that the flag or the call isn't supported here. Any other error,
    // EEXIST above all, is the real answer and must not reach the fallbacks.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace rename: a hard link fails on an existing name.
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return errno;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

} // namespace

CCmdCopyFileImpl::CCmdCopyFileImpl(std::wstring source, std::wstring target, CVQBreakerPtr wholeBreaker,
                                   std::shared_ptr<CVQCmdCallbackI> owner, CVQProgressIndPtr progress)
    : m_source(std::move(source)), m_target(std::move(target)), m_owner(std::move(owner)),
      m_progress(std::move(progress)), m_wholeBreaker(std::move(wholeBreaker))
{
    VQVerifyNotNull(m_owner);
    VQVerifyNotNull(m_progress);
}

bool CCmdCopyFileImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    return VQCopy::QueryCommandOnly(*this, iid, out);
}

bool CCmdCopyFileImpl::Execute(const CVQUICntxPtr& uiContext)
{
    // Stays 0 when the path can't be read, as with a member of an archive; CopyFromOpener then
    // sets the range again from the opened file.
    std::uint64_t size = 0;
    std::string source;
    struct stat st {};
    if (ToNativePath(m_source, source) && ::stat(source.c_str(), &st) == 0)
        size = static_cast<std::uint64_t>(st.st_size);
    // The range and all later positions must be scaled with the same shift, so it is kept in
    // m_shift for OnProgress.
    m_shift = ProgressShift(size);
    m_progress->SetText(m_source); // before Start, so that the bar's caption shows it at once
    m_progress->Start(0, ToProgress(size, m_shift));

    try {
        // The progress indicator is set on a clone, so the caller's context keeps its own.
        // OnProgress later takes the file's breaker from this clone.
        CVQUICntxPtr clone;
        VQVerify(CloneUICntx(uiContext, clone));
        const auto settable = std::dynamic_pointer_cast<CVQUICntxExI>(clone);
        VQVerifyNotNull(settable);
        settable->SetProgressInd(m_progress);
        m_uiContext = clone;

        if (m_targetRefused || FAILED(m_sourceRefused)) {
            const HRESULT why = m_targetRefused ? HRESULT_FROM_WIN32(ERROR_INVALID_NAME) : m_sourceRefused;
            // Nothing can change between two attempts, so Retry merely asks again, and any other
            // answer ends the file.
            while (Raise(kKindFailure, why) == kAnswerRetry) {
            }
        } else if (MakeTargetFolder()) {
            bool replace = false;
            if (PrepareTarget(replace))
                CopyWithRetries(replace);
        }
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"CCmdCopyFileImpl::Execute", e);
    }
    // Stands outside the try block, so the bar also fills up for a file that was skipped, failed
    // or threw a CVQError.
    MoveProgressToEnd();
    return true;
}

LONG CCmdCopyFileImpl::Raise(LONG kind, HRESULT hr)
{
    // shared_from_this needs the command to be held by a shared_ptr already, so it can't be run as
    // a local object.
    SCmdCallbackInfo info(kind, std::static_pointer_cast<CVQCommandI>(shared_from_this()));
    info.hr = kind == kKindFailure ? hr : E_FAIL;
    // Set before Notify, so that the thread's last error matches hr while the owner handles the
    // failure.
    if (kind == kKindFailure)
        qbwin::SetLastError(Win32CodeOf(hr));
    return m_owner->Notify(info);
}

bool CCmdCopyFileImpl::MakeTargetFolder()
{
    for (;;) {
        // 0x80070050 (a file stands where a folder must be) is a failure: the copy cannot
        // go there, and Retry gives the user the chance to move the file away.
        const HRESULT hr = CreateFolderTree(PathGetParent(m_target));
        if (hr == S_OK || hr == HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS))
            return true;
        if (Raise(kKindFailure, hr) != kAnswerRetry)
            return false;
    }
}

bool CCmdCopyFileImpl::PrepareTarget(bool& replace)
{
    replace = false;
    std::string target;
    if (!ToNativePath(m_target, target)) {
        // A name that can't be converted stays so; the loop runs until the answer is something
        // other than Retry.
        while (Raise(kKindFailure, HRESULT_FROM_WIN32(ERROR_INVALID_NAME)) == kAnswerRetry) {
        }
        return false;
    }
    for (;;) {
        struct stat st {};
        // lstat looks at a link itself, so a link whose destination is gone still counts as an
        // existing target.
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return true; // free
            if (Raise(kKindFailure, qbwin::HResultFromErrno(errno)) == kAnswerRetry)
                continue;
            return false;
        }
        if (Raise(kKindExists) != kAnswerOverwrite)
            return false;
        // The mode of a link says nothing about write protection, and the rename replaces the
        // link, not the file it leads to. For a plain file of mode 0444, 0444 & 0200 is 0, so a
        // second question follows the first.
        if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0 && Raise(kKindReadOnly) != kAnswerOverwrite)
            return false;
        // The old file stays until the new one is complete and renamed over it.
        replace = true;
        return true;
    }
}

void CCmdCopyFileImpl::CopyWithRetries(bool replace)
{
    for (;;) {
        int err = 0;
        // Reset for each attempt, because an old value would hide the errno of the next failure:
        // below, m_failure wins over err.
        m_failure = S_OK;
        const ECopy result = CopyOnce(replace, err);
        if (result != ECopy::Failed)
            return;
        if (Raise(kKindFailure, FAILED(m_failure) ? m_failure : qbwin::HResultFromErrno(err)) != kAnswerRetry)
            return;
    }
}

CCmdCopyFileImpl::ECopy CCmdCopyFileImpl::CopyFromOpener(bool replace, int& err)
{
    std::string target;
    if (!ToNativePath(m_target, target)) {
        err = EINVAL;
        return ECopy::Failed;
    }
    std::shared_ptr<CVQFileI> in;
    // Opened anew on every attempt, so Retry reads from the first byte again into a fresh
    // temporary.
    const HRESULT opened = m_opener(in);
    if (FAILED(opened) || !in) {
        m_failure = FAILED(opened) ? opened : HRESULT_FROM_WIN32(ERROR_READ_FAULT);
        return ECopy::Failed;
    }
    LONGLONG size = 0;
    if (SUCCEEDED(in->GetSize(size)) && size > 0) {
        m_shift = ProgressShift(static_cast<std::uint64_t>(size));
        m_progress->Start(0, ToProgress(static_cast<std::uint64_t>(size), m_shift));
    }
    const std::size_t slash = target.rfind('/');
    // The temporary goes into the target's own folder, since rename can't cross file systems: for
    // "/a/b.txt" the folder passed is "/a/". Mode 0666 leaves the final permissions to the
    // process's umask.
    CTempTarget temp;
    if ((err = temp.Create(slash == std::string::npos ? std::string() : target.substr(0, slash + 1), 0666)) != 0)
        return ECopy::Failed;
    std::vector<char> buffer(kChunk);
    std::uint64_t done = 0;
    OnProgress(0);
    for (;;) {
        if (m_cancel.load() != 0)
            return ECopy::Cancelled;
        DWORD read = 0;
        const HRESULT hr = in->Read(buffer.data(), static_cast<DWORD>(buffer.size()), &read);
        // This must be tested before FAILED, because the end of the file is itself reported as a
        // failure code.
        if (hr == STRSAFE_E_END_OF_FILE)
            break;
        if (FAILED(hr)) {
            // A damaged member or archive: a read fault for the user.
            m_failure = HRESULT_FROM_WIN32(ERROR_READ_FAULT);
            return ECopy::Failed;
        }
        if (read == 0)
            break;
        // write may take less than it was given: if it takes 600000 of 1048576 bytes, the next
        // call starts at 600000 with 448576 left.
        for (DWORD written = 0; written < read;) {
            const ssize_t w = ::write(temp.fd, buffer.data() + written, read - written);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                err = errno;
                return ECopy::Failed;
            }
            written += static_cast<DWORD>(w);
        }
        done += read;
        OnProgress(done);
    }
    if (m_cancel.load() != 0)
        return ECopy::Cancelled;
    // The file is closed before the move, so that a late write error is found while the old target
    // is still in place.
    if ((err = temp.Close()) != 0 || (err = MoveIntoPlace(temp.path, target, replace)) != 0)
        return ECopy::Failed;
    temp.Keep();
    return ECopy::Done;
}

CCmdCopyFileImpl::ECopy CCmdCopyFileImpl::CopyOnce(bool replace, int& err)
{
    if (m_opener)
        return CopyFromOpener(replace, err);
    std::string source;
    std::string target;
    if (!ToNativePath(m_source, source) || !ToNativePath(m_target, target)) {
        err = EINVAL;
        return ECopy::Failed;
    }
    // Not blocking: a named pipe standing at the source path must not hang the copy.
    CFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    // When open fails, fstat isn't called, so errno is still the one from open.
    if (in.Get() < 0 || ::fstat(in.Get(), &st) != 0) {
        err = errno;
        return ECopy::Failed;
    }
    // Folders, pipes and devices all end here and are reported alike as EISDIR.
    if (!S_ISREG(st.st_mode)) {
        err = EISDIR;
        return ECopy::Failed;
    }
    const std::size_t slash = target.rfind('/');
    CTempTarget temp;
    if ((err = temp.Create(slash == std::string::npos ? std::string() : target.substr(0, slash + 1),
                           st.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID))) != 0)
        return ECopy::Failed;

    // Mode 04755 of the source becomes 0755 for the temporary, less the umask. A read-only source
    // is no obstacle: the mode of a newly created file doesn't limit the descriptor that created
    // it.
    const ECopy copied = CopyBytes(in.Get(), temp.fd, err);
    if (copied != ECopy::Done)
        return copied;
    // The last-write time travels with the file, as the system's copy keeps it.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(temp.fd, times);
    if ((err = temp.Close()) != 0 || (err = MoveIntoPlace(temp.path, target, replace)) != 0)
        return ECopy::Failed;
    temp.Keep();
    return ECopy::Done;
}

CCmdCopyFileImpl::ECopy CCmdCopyFileImpl::CopyBytes(int from, int to, int& err)
{
    std::uint64_t done = 0;
    bool inKernel = true;
    std::vector<char> buffer;
    OnProgress(0);
    for (;;) {
        if (m_cancel.load() != 0)
            return ECopy::Cancelled;
        ssize_t n = -1;
        if (inKernel) {
            // With null offsets the call moves the file positions of both descriptors, so each
            // round continues where the last one ended.
            n = ::copy_file_range(from, nullptr, to, nullptr, kChunk, 0);
            // Falling back is limited to the very start, when both files still stand at byte 0; an
            // error after that is a failure of the copy.
            if (n < 0 && done == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                inKernel = false; // file systems or kernels that cannot: plain reads and writes
                continue;
            }
        } else {
            buffer.resize(kChunk);
            n = ::read(from, buffer.data(), buffer.size());
            for (ssize_t written = 0; n > 0 && written < n;) {
                const ssize_t w = ::write(to, buffer.data() + written, static_cast<std::size_t>(n - written));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    // A failed write is passed on as n = -1 with its errno to the shared test
                    // below. EINTR never gets there from a write, so the retry below can't lose
                    // bytes already read.
                    n = -1;
                    break;
                }
                written += w;
            }
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return ECopy::Failed;
        }
        if (n == 0)
            break;
        done += static_cast<std::uint64_t>(n);
        OnProgress(done);
    }
    return m_cancel.load() != 0 ? ECopy::Cancelled : ECopy::Done;
}

void CCmdCopyFileImpl::OnProgress(std::uint64_t transferred)
{
    // The order matters: OnBreak may break the file's own context on this thread, and the check
    // that follows then sees it in the same call.
    if (m_wholeBreaker && m_wholeBreaker->IsBroken())
        m_owner->OnBreak();
    const CVQBreakerPtr fileBreaker = m_uiContext ? m_uiContext->GetBreaker() : nullptr;
    if (fileBreaker && fileBreaker->IsBroken())
        m_cancel.store(1);
    m_progress->SetPos(ToProgress(transferred, m_shift));
}

void CCmdCopyFileImpl::MoveProgressToEnd()
{
    LONG lower = 0;
    LONG upper = 0;
    // The upper end is read back from the indicator, because the range may have been started a
    // second time with the opened file's size.
    m_progress->GetRange(lower, upper);
    m_progress->SetPos(upper);
}
