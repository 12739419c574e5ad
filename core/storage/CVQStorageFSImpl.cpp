/*
 * Presents a disk folder as a storage: each operation checks the element name, joins it to the
 * folder path and works on the disk directly, so nothing about the elements is cached.
 * OpenStorageFS is the usual way in, and CreateStorage goes back through it for a subfolder.
 * Listing runs on CVQFindFileFSImpl, while single elements are looked up by stat. Deleting and
 * renaming build on GetElementInfo for their existence checks.
 */
#include "core/storage/CVQStorageFSImpl.h"

#include "core/storage/CVQFindFileFSImpl.h"
#include "core/files/VQFSStat.h"
#include "core/files/VQFileHelpers.h"
#include "core/files/VQPathHelpers.h"
#include "core/storage/VQFolderHelpers.h"
#include "core/storage/VQStorageHelpers.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr wchar_t kSeparators[] = L"/";

// Storage dispositions to the creation dispositions of disk files, ended by a pair of -1.
constexpr long kDispositionMap[][2] = {
    {VQSTG_CREATE_ALWAYS, CREATE_ALWAYS}, {VQSTG_CREATE_NEW, CREATE_NEW},
    {VQSTG_OPEN_ALWAYS, OPEN_ALWAYS},     {VQSTG_OPEN_EXISTING, OPEN_EXISTING},
    {VQSTG_TRUNCATE_EXISTING, TRUNCATE_EXISTING}, {-1, -1}};

DWORD FileDisposition(DWORD disposition)
{
    // The -1 pair must be tested before the comparison: cast to DWORD it would equal a disposition
    // of 0xFFFFFFFF.
    for (const auto& pair : kDispositionMap) {
        if (pair[0] == -1)
            break;
        if (static_cast<DWORD>(pair[0]) == disposition)
            return static_cast<DWORD>(pair[1]);
    }
    return 0; // refused by OpenFSFile as an invalid parameter
}

bool IsValidName(const std::wstring& name)
{
    return IsValidStorageElementName(name, kSeparators);
}

// Describes what the path leads to; a dangling link is described as itself.
bool StatElement(const std::string& native, SVQFSStat& st)
{
    // The second stat does not follow links, so a dangling link still counts as an existing
    // element and can be listed, deleted or renamed.
    return VQStat(native, true, st) || VQStat(native, false, st);
}

} // namespace

CVQStorageFSImpl::CVQStorageFSImpl(std::wstring folderPath) : m_path(std::move(folderPath))
{
    SVQFSStat st;
    if (!VQStat(qbwin::WideToUtf8(m_path), true, st)) {
        // The exception is built from the last error, so errno has to be transferred there first.
        qbwin::SetLastErrorFromErrno(errno);
        CVQError err;
        throw CVQError::FromLastError(err);
    }
    VQVerify(S_ISDIR(st.mode));
}

CVQStorageFSImpl::CVQStorageFSImpl(std::wstring folderPath, SSeenFolder) : m_path(std::move(folderPath))
{
}

bool CVQStorageFSImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    // The lock is empty when no shared_ptr owns the object, and the query then answers false.
    const std::shared_ptr<CVQStorageFSImpl> self = weak_from_this().lock();
    if (!self)
        return false;
    // The cast to the exact interface must come before the type is erased to void: the two bases
    // lie at different addresses, so the receiver may cast the pointer back only to the interface
    // it asked for.
    if (iid == IID_CVQStorageI)
        out = std::static_pointer_cast<CVQStorageI>(self);
    else if (iid == IID_CVQFSBindableStorageI)
        out = std::static_pointer_cast<CVQFSBindableStorageI>(self);
    return out != nullptr;
}

// Joins without checking the name. Callers that take a name from outside run IsValidName first;
// GetElementsInfo passes a wildcard here on purpose.
std::wstring CVQStorageFSImpl::ElementPath(const std::wstring& name) const
{
    std::wstring path = m_path;
    if (path.empty() || path.back() != L'/')
        path += L'/';
    return path + name;
}

HRESULT CVQStorageFSImpl::CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                                     std::shared_ptr<CVQFileI>& file)
{
    file.reset();
    if (!IsValidName(name))
        return E_INVALIDARG;
    DWORD desired = 0;
    if (access & VQSTG_ACCESS_READ)
        desired |= GENERIC_READ;
    if (access & VQSTG_ACCESS_WRITE)
        desired |= GENERIC_WRITE;
    // Access bits other than read and write are dropped, and an unknown disposition arrives as 0.
    return OpenFSFile(ElementPath(name), desired, FILE_SHARE_READ, FileDisposition(disposition), file);
}

HRESULT CVQStorageFSImpl::CreateStorage(const std::wstring& name, DWORD disposition,
                                        std::shared_ptr<CVQStorageI>& storage)
{
    storage.reset();
    if (!IsValidName(name))
        return E_INVALIDARG;
    return OpenStorageFS(ElementPath(name), disposition, storage);
}

void CVQStorageFSImpl::GetElementsInfo(DWORD flags, SElementInfoExList& list)
{
    list.clear();
    list.reserve(20);
    constexpr DWORD kDescribed =
        VQSTG_INFO_SIZE | VQSTG_INFO_CREATION_TIME | VQSTG_INFO_LAST_ACCESS_TIME | VQSTG_INFO_LAST_WRITE_TIME;
    // Without a size or time flag the search may rely on the kind given by the listing, which
    // saves a stat for most entries. Wildcard characters in the folder's own path do no harm,
    // since the search treats only the part after the last slash as a pattern. A folder that
    // cannot be opened yields an empty list.
    CVQFindFileFSImpl find(ElementPath(L"*.*"), VQFF_SKIP_DOTS | ((flags & kDescribed) ? 0 : VQFF_NAMES_AND_KINDS));
    while (find.FindNextFile()) {
        SElementInfoEx info;
        info.name = find.GetFileName();
        info.kind = find.IsDirectory() ? VQSTG_ELEM_STORAGE : VQSTG_ELEM_FILE;
        // The enumeration has described each entry already, so what is asked costs nothing.
        if (flags & VQSTG_INFO_SIZE)
            info.size = find.GetLength();
        LONGLONG t = 0;
        if ((flags & VQSTG_INFO_CREATION_TIME) && find.GetCreationTime(t))
            info.creationTime = t;
        // The interface's GetLastAccessTime always answers false in this search, hence the getter
        // of the concrete class.
        if (flags & VQSTG_INFO_LAST_ACCESS_TIME)
            info.lastAccessTime = find.GetLastAccessTimeValue();
        if ((flags & VQSTG_INFO_LAST_WRITE_TIME) && find.GetLastWriteTime(t))
            info.lastWriteTime = t;
        list.push_back(std::move(info));
    }
}

// Name and kind are filled whatever the flags are; the flags govern only size and times. Links are
// followed, so a link to a folder counts as a storage.
bool CVQStorageFSImpl::GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info)
{
    if (!IsValidName(name))
        return false;
    SVQFSStat st;
    if (!StatElement(qbwin::WideToUtf8(ElementPath(name)), st))
        return false;
    if (info) {
        info->name = name;
        info->kind = S_ISDIR(st.mode) ? VQSTG_ELEM_STORAGE : VQSTG_ELEM_FILE;
        if (flags & VQSTG_INFO_SIZE)
            info->size = S_ISDIR(st.mode) ? 0 : st.size;
        if (flags & VQSTG_INFO_CREATION_TIME)
            info->creationTime = st.creationTime;
        if (flags & VQSTG_INFO_LAST_ACCESS_TIME)
            info->lastAccessTime = st.lastAccessTime;
        if (flags & VQSTG_INFO_LAST_WRITE_TIME)
            info->lastWriteTime = st.lastWriteTime;
    }
    return true;
}

HRESULT CVQStorageFSImpl::DeleteElement(const std::wstring& name)
{
    if (!IsValidName(name))
        return E_INVALIDARG;
    if (!GetElementInfo(name, 0, nullptr))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    const std::wstring path = ElementPath(name);
    // GetElementInfo follows links, so the element itself is examined again here without
    // following, to choose between removing a tree and unlinking a single entry.
    SVQFSStat own;
    if (!VQStat(qbwin::WideToUtf8(path), false, own))
        return E_FAIL;
    // A link to a folder is removed as a link: its target stays untouched.
    if (S_ISDIR(own.mode))
        return DeleteFolderTree(path) ? S_OK : E_FAIL;
    return ::unlink(qbwin::WideToUtf8(path).c_str()) == 0 ? S_OK : E_FAIL;
}

HRESULT CVQStorageFSImpl::RenameElement(const std::wstring& oldName, const std::wstring& newName)
{
    if (!IsValidName(oldName) || !IsValidName(newName))
        return E_INVALIDARG;
    if (!GetElementInfo(oldName, 0, nullptr))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // Renaming onto itself must not delete the element as the "existing target".
    if (oldName == newName)
        return S_OK;
    // rename() cannot replace a folder that still has contents, nor a file by a folder, so an
    // existing target is deleted first whatever its kind.
    if (GetElementInfo(newName, 0, nullptr)) {
        const HRESULT hr = DeleteElement(newName);
        if (FAILED(hr))
            return hr;
    }
    const std::string from = qbwin::WideToUtf8(ElementPath(oldName));
    const std::string to = qbwin::WideToUtf8(ElementPath(newName));
    if (::rename(from.c_str(), to.c_str()) != 0) {
        // Kept in a local because the next call may change errno; the last error and the result
        // then come from the same value.
        const int err = errno;
        qbwin::SetLastErrorFromErrno(err);
        return qbwin::HResultFromErrno(err);
    }
    return S_OK;
}

bool CVQStorageFSImpl::ConvertSeparators(const std::wstring& path, const std::wstring& foreignSeparator,
                                         std::wstring& out)
{
    out = path;
    const std::wstring own = GetSeparator();
    // An empty foreign separator would match at every position without advancing i, so the loop
    // below would never end.
    if (foreignSeparator.empty() || foreignSeparator == own)
        return true;
    std::wstring converted;
    converted.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        // Matches are taken from left to right without overlap: with "::" as the foreign
        // separator, "a::b" becomes "a/b". Near the end compare() looks only at the characters
        // that are left, so it cannot run past the path.
        if (path.compare(i, foreignSeparator.size(), foreignSeparator) == 0) {
            converted += own;
            i += foreignSeparator.size();
        } else {
            converted += path[i++];
        }
    }
    out = std::move(converted);
    return true;
}

HRESULT CVQStorageFSImpl::GetFSPath(std::wstring& path)
{
    SVQFSStat st;
    // Looked up again on each call, because the folder may have been removed or replaced since the
    // storage was made. On failure path is left as it was.
    if (!VQStat(qbwin::WideToUtf8(m_path), true, st) || !S_ISDIR(st.mode))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    path = m_path;
    return S_OK;
}

HRESULT CVQStorageFSImpl::BindToFS(const std::wstring& name, std::wstring& path)
{
    if (!IsValidName(name))
        return E_INVALIDARG;
    const std::wstring element = ElementPath(name);
    SVQFSStat st;
    // Follows links only, so a dangling link is refused here although GetElementInfo reports it as
    // existing.
    if (!VQStat(qbwin::WideToUtf8(element), true, st))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    path = element;
    return S_OK;
}

HRESULT OpenStorageFS(const std::wstring& path, DWORD disposition, std::shared_ptr<CVQStorageI>& storage)
{
    storage.reset();
    if (disposition < VQSTG_CREATE_ALWAYS || disposition > VQSTG_TRUNCATE_EXISTING)
        return E_INVALIDARG;
    try {
        const std::string native = qbwin::WideToUtf8(path);
        // An embedded NUL would cut the path short in the system calls, which would then act on a
        // different folder.
        if (native.empty() || native.find('\0') != std::string::npos)
            return E_INVALIDARG;
        SVQFSStat st;
        const bool exists = VQStat(native, true, st);
        if (disposition == VQSTG_CREATE_NEW && exists)
            return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
        // An existing folder is opened as it is under dispositions 1, 3, 4 and 5; even "create
        // always" and "truncate" leave its contents alone.
        if (exists) {
            if (!S_ISDIR(st.mode))
                return E_FAIL;
            // Seen to be a folder just now: the storage need not look again.
            storage = std::make_shared<CVQStorageFSImpl>(path, CVQStorageFSImpl::SSeenFolder{});
            return S_OK;
        }
        if (disposition == VQSTG_OPEN_EXISTING)
            return VQ_E_STG_ELEMENT_NOT_FOUND;
        const HRESULT hr = CreateFolderTree(path);
        // "Already exists" is accepted because another process may have made the folder after the
        // stat above.
        if (FAILED(hr) && hr != HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS))
            return hr;
        // This constructor looks at the path once more and throws if it is not there; the handler
        // below turns that into a result code.
        storage = std::make_shared<CVQStorageFSImpl>(path);
        return S_OK;
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}
