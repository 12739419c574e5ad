/*
 * Walks one disk folder with readdir and turns entries into Win32-style attributes, sizes and
 * times. The first FindNextFile runs Start, which splits the pattern into folder and name pattern
 * and opens the folder; ReadEntry then stores the next accepted entry in the members that the
 * getters read. Those getters describe an entry only after FindNextFile has returned true. Stop
 * closes the folder at the end or on destruction, and a finished search does not start again.
 */
#include "core/storage/CVQFindFileFSImpl.h"

#include "core/files/VQFSStat.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::wstring AbsolutePath(const std::wstring& path)
{
    if (!path.empty() && path[0] == L'/')
        return path;
    std::string cwd(4096, '\0');
    if (!::getcwd(cwd.data(), cwd.size()))
        return {};
    cwd.resize(cwd.find('\0'));
    std::wstring result = qbwin::Utf8ToWide(cwd);
    if (result.empty() || result.back() != L'/')
        result += L'/';
    return result + path;
}

} // namespace

CVQFindFileFSImpl::CVQFindFileFSImpl(std::wstring pattern, DWORD options)
    : m_pattern(std::move(pattern)), m_options(options)
{
}

CVQFindFileFSImpl::~CVQFindFileFSImpl()
{
    Stop();
}

void CVQFindFileFSImpl::Stop()
{
    if (m_dir) {
        ::closedir(m_dir);
        m_dir = nullptr;
    }
}

std::wstring CVQFindFileFSImpl::GetFilePath()
{
    std::wstring path = m_root;
    // A search of the disk root has m_root "/", so "etc" gives "/etc" and not "//etc".
    if (path.empty() || path.back() != L'/')
        path += L'/';
    return path + m_name;
}

bool CVQFindFileFSImpl::GetLastWriteTime(LONGLONG& time)
{
    time = m_writeTime;
    return true;
}

bool CVQFindFileFSImpl::GetCreationTime(LONGLONG& time)
{
    time = m_creationTime;
    return true;
}

bool CVQFindFileFSImpl::IsDots()
{
    return m_name == L"." || m_name == L"..";
}

bool CVQFindFileFSImpl::Start()
{
    const std::wstring full = AbsolutePath(m_pattern);
    if (full.empty())
        return false;
    const std::size_t slash = full.rfind(L'/');
    m_root = slash == 0 ? std::wstring(L"/") : full.substr(0, slash);
    const std::wstring namePattern = full.substr(slash + 1);
    // fnmatch would demand a dot for "*.*" and drop a name such as "Makefile", so both catch-all
    // patterns leave m_namePattern empty, which skips the match.
    if (namePattern != L"*.*" && namePattern != L"*")
        m_namePattern = qbwin::WideToUtf8(namePattern);
    m_dir = ::opendir(qbwin::WideToUtf8(m_root).c_str());
    if (!m_dir) {
        qbwin::SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool CVQFindFileFSImpl::ReadEntry()
{
    for (;;) {
        // readdir returns null both at the end and on an error; only an errno cleared beforehand
        // tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(m_dir);
        if (!entry) {
            qbwin::SetLastError(errno ? qbwin::Win32FromErrno(errno) : ERROR_NO_MORE_FILES);
            return false;
        }
        if (!m_namePattern.empty() && ::fnmatch(m_namePattern.c_str(), entry->d_name, 0) != 0)
            continue;

        SVQFSStat st;
        const bool kindListed = entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK;
        if ((m_options & VQFF_NAMES_AND_KINDS) && kindListed) {
            // The write bit keeps an entry that was not examined from being reported as read-only.
            st.mode = entry->d_type == DT_DIR ? (S_IFDIR | S_IWUSR) : (S_IFREG | S_IWUSR);
        } else if (!VQStatAt(::dirfd(m_dir), entry->d_name, false, st)) {
            continue; // removed meanwhile
        }
        DWORD attributes = 0;
        if (S_ISLNK(st.mode)) {
            attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
            SVQFSStat target;
            // From here on st describes the target, so a link to a folder carries both the link
            // and the directory bit.
            if (VQStatAt(::dirfd(m_dir), entry->d_name, true, target))
                st = target; // a dangling link stays a file
        }
        if (S_ISDIR(st.mode))
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if (!(st.mode & S_IWUSR))
            attributes |= FILE_ATTRIBUTE_READONLY;
        if (entry->d_name[0] == '.')
            attributes |= FILE_ATTRIBUTE_HIDDEN;
        if (!attributes)
            attributes = FILE_ATTRIBUTE_NORMAL;

        // Stored before the filters below, because IsDots and IsDirectory read these members.
        m_name = qbwin::Utf8ToWide(entry->d_name);
        m_attributes = attributes;
        m_size = S_ISDIR(st.mode) ? 0 : st.size;
        m_writeTime = st.lastWriteTime;
        m_accessTime = st.lastAccessTime;
        m_creationTime = st.creationTime;

        const bool skipDots = (m_options & VQFF_SKIP_DOTS) && IsDots();
        const bool skipFile = (m_options & VQFF_DIRECTORIES_ONLY) && !IsDirectory();
        if (!skipDots && !skipFile)
            return true;
    }
}

bool CVQFindFileFSImpl::FindNextFile()
{
    if (!m_started) {
        m_started = true;
        if (!Start())
            return false;
    }
    if (!m_dir)
        return false;
    if (!ReadEntry()) {
        Stop();
        return false;
    }
    return true;
}
