/*
 * Reads a folder in one pass and keeps its names and statuses in memory for the children to
 * collect. Read sets the path and entries and rewinds the search position; Find moves that
 * position, and TakeStatus uses both to match a full path to an entry. Nothing is locked and even
 * a plain lookup moves the position, so threads must not share a listing without their own
 * locking.
 */
#include "scan/base/CFSFolderListing.h"

#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Closes the descriptor when the listing ends.
struct SFolderHandle {
    int fd;
    ~SFolderHandle() { ::close(fd); }
};

// The entries are read in blocks into one buffer per thread (opendir would take a block
// from the heap, and look at the folder twice more, for every folder).
constexpr std::size_t kEntryBlockSize = 32768;

} // namespace

HRESULT CFSFolderListing::Read(const std::wstring& path, CFSFolderListing& listing)
{
    listing.m_path = path;
    // "/data/" is kept as "/data" but "/" stays whole, the form TakeStatus compares against.
    while (listing.m_path.size() > 1 && listing.m_path.back() == L'/')
        listing.m_path.pop_back();
    listing.m_entries.clear();
    listing.m_next = 0;
    const std::string native = qbwin::WideToUtf8(path);
    // A NUL inside would open the shorter path before it.
    if (native.empty() || native.find('\0') != std::string::npos)
        return E_INVALIDARG;
    const SFolderHandle folder{::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0)
        return qbwin::HResultFromErrno(errno);
    alignas(dirent64) static thread_local char block[kEntryBlockSize];
    for (;;) {
        const ssize_t got = ::getdents64(folder.fd, block, sizeof block);
        // A failure partway leaves the entries read so far in the listing, so the result must be
        // checked before using them.
        if (got < 0)
            return qbwin::HResultFromErrno(errno);
        if (got == 0)
            return S_OK;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(block + at);
            // Records vary in length; stepping on before the skip below keeps "." and ".." from
            // looping forever.
            at += entry->d_reclen;
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            SEntry& listed = listing.m_entries.emplace_back();
            listed.name = qbwin::Utf8ToWide(entry->d_name);
            SFSItemStatus status;
            // The name goes to the system in the folder's own bytes, so the lookup does not depend
            // on the wide conversion; the wide name only decides the hidden flag.
            if (SUCCEEDED(ReadFSItemStatusAt(folder.fd, entry->d_name, listed.name, status)))
                listed.status = std::move(status);
        }
    }
}

std::wstring CFSFolderListing::GetEntryPath(const std::wstring& name) const
{
    std::wstring path;
    path.reserve(m_path.size() + 1 + name.size());
    path = m_path;
    if (path.empty() || path.back() != L'/')
        path += L'/';
    path += name;
    return path;
}

CFSFolderListing::SEntry* CFSFolderListing::Find(const std::wstring& name)
{
    const std::size_t count = m_entries.size();
    // The entry found last is asked again (its path, then its status).
    if (m_next > 0 && m_next <= count && m_entries[m_next - 1].name == name)
        return &m_entries[m_next - 1];
    for (std::size_t i = 0; i < count; ++i) {
        // Wraps round the end: with 5 entries and m_next 3 the order is 3, 4, 0, 1, 2. An empty
        // listing never gets here, so there is no division by zero.
        const std::size_t at = (m_next + i) % count;
        if (m_entries[at].name == name) {
            m_next = at + 1;
            return &m_entries[at];
        }
    }
    return nullptr;
}

bool CFSFolderListing::TakeStatus(const std::wstring& path, SFSItemStatus& status)
{
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return false;
    // For "/etc" the slash is at 0 and the folder is "/", length 1; for "/data/a" it is at 5,
    // giving "/data".
    const std::size_t folderLength = slash == 0 ? 1 : slash;
    if (path.compare(0, folderLength, m_path) != 0 || folderLength != m_path.size())
        return false;
    SEntry* entry = Find(path.substr(slash + 1));
    if (!entry || !entry->status)
        return false;
    status = std::move(*entry->status);
    // Moving out leaves the optional engaged, so without the reset a second call would hand out a
    // hollow status.
    entry->status.reset();
    return true;
}
