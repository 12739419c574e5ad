/*
 * Works on any CVQStorageI through relative paths, cut at whichever separator characters that
 * storage reports. OpenStoragePath walks down one sub-storage at a time. The functions that look
 * up or delete a single element go through OpenParentOf, which opens the folder part first and
 * leaves the last name to be passed to that parent. Errors travel back as HRESULT values, and a
 * walk stops at its first failure.
 */
#include "core/storage/VQStorageHelpers.h"

#include "core/files/VQFSStat.h"
#include "core/files/VQPathHelpers.h"
#include "platform/win/StrConv.h"

#include <cwctype>
#include <sys/stat.h>
#include <vector>

namespace {

std::wstring Trimmed(const std::wstring& text)
{
    // Text made only of white space moves begin up to end, so the second loop does not run and the
    // result is empty.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::iswspace(text[begin]))
        ++begin;
    while (end > begin && std::iswspace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::vector<std::wstring> SplitComponents(const std::wstring& path, const std::wstring& separators)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = path.find_first_of(separators, start);
        // With the separator "/", "a/ b //c" gives "a", "b" and "c": the blank around b is trimmed
        // and the empty part between the two separators is dropped. At the last part npos is
        // passed on as the count, which takes the rest of the text.
        std::wstring part = Trimmed(path.substr(start, pos == std::wstring::npos ? pos : pos - start));
        if (!part.empty())
            parts.push_back(std::move(part));
        if (pos == std::wstring::npos)
            break;
        start = pos + 1;
    }
    return parts;
}

// Opens the parent part of relativePath (before its last separator) and names the
// element after it.
HRESULT OpenParentOf(const std::shared_ptr<CVQStorageI>& storage, const std::wstring& relativePath,
                     std::shared_ptr<CVQStorageI>& parent, std::wstring& name)
{
    if (!storage)
        return E_POINTER;
    if (relativePath.empty())
        return E_INVALIDARG;
    // "a/b/c" splits into the folder "a/b" and the name "c". The name is taken as written, whereas
    // OpenStoragePath trims the folder's components.
    const std::size_t pos = relativePath.find_last_of(storage->GetSeparator());
    parent = storage;
    if (pos == std::wstring::npos) {
        name = relativePath;
        return S_OK;
    }
    name = relativePath.substr(pos + 1);
    const std::wstring folder = relativePath.substr(0, pos);
    // For "/x" the folder part is empty, and OpenStoragePath would answer E_FAIL for it; the
    // storage itself is the parent.
    if (folder.empty())
        return S_OK;
    return OpenStoragePath(storage, folder, VQSTG_OPEN_EXISTING, parent);
}

} // namespace

bool IsValidStorageElementName(const std::wstring& name, const std::wstring& separators)
{
    if (name.empty() || name == L"." || name == L"..")
        return false;
    // A std::wstring can hold a NUL, but a call that takes a C string would see the name end
    // there.
    if (name.find(L'\0') != std::wstring::npos)
        return false;
    return separators.empty() || name.find_first_of(separators) == std::wstring::npos;
}

HRESULT OpenStoragePath(const std::shared_ptr<CVQStorageI>& storage, const std::wstring& relativePath,
                        DWORD disposition, std::shared_ptr<CVQStorageI>& result)
{
    // result must be a different shared_ptr object from storage, or this reset would empty both.
    // The callers in this file pass a separate copy.
    result.reset();
    if (!storage)
        return E_POINTER;
    const std::vector<std::wstring> parts = SplitComponents(relativePath, storage->GetSeparator());
    if (parts.empty())
        return E_FAIL;
    std::shared_ptr<CVQStorageI> current = storage;
    for (const std::wstring& part : parts) {
        std::shared_ptr<CVQStorageI> next;
        const HRESULT hr = current->CreateStorage(part, disposition, next);
        if (FAILED(hr))
            return hr;
        // Success without an object counts as failure, because the next round would call through
        // the null pointer.
        if (!next)
            return E_FAIL;
        current = std::move(next);
    }
    // Set only after the whole chain is open, so a failure halfway leaves result null.
    // Sub-storages created before that failure are not removed again.
    result = std::move(current);
    return S_OK;
}

HRESULT GetElementInfoByPath(const std::shared_ptr<CVQStorageI>& storage, const std::wstring& relativePath,
                             DWORD flags, SElementInfoEx* info)
{
    std::shared_ptr<CVQStorageI> parent;
    std::wstring name;
    const HRESULT hr = OpenParentOf(storage, relativePath, parent, name);
    if (FAILED(hr))
        return hr;
    return parent->GetElementInfo(name, flags, info) ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}

HRESULT DeleteStorageElementByPath(const std::shared_ptr<CVQStorageI>& storage, const std::wstring& relativePath)
{
    std::shared_ptr<CVQStorageI> parent;
    std::wstring name;
    const HRESULT hr = OpenParentOf(storage, relativePath, parent, name);
    if (FAILED(hr))
        return hr;
    return parent->DeleteElement(name);
}

HRESULT OpenFileByStoragePath(const std::shared_ptr<CVQStorageI>& storage, const std::wstring& folderPath,
                              const std::wstring& fileName, DWORD access, DWORD disposition,
                              std::shared_ptr<CVQFileI>& file)
{
    file.reset();
    if (!storage)
        return E_POINTER;
    std::shared_ptr<CVQStorageI> folder = storage;
    if (!folderPath.empty()) {
        // The folders are opened or created with OPEN_ALWAYS even when the file itself must be
        // new: CREATE_NEW passed on to the folders would clash with those already there.
        const bool mustExist = disposition == VQSTG_OPEN_EXISTING || disposition == VQSTG_TRUNCATE_EXISTING;
        const HRESULT hr =
            OpenStoragePath(storage, folderPath, mustExist ? VQSTG_OPEN_EXISTING : VQSTG_OPEN_ALWAYS, folder);
        if (FAILED(hr))
            return hr;
    }
    return folder->CreateFile(fileName, access, disposition, file);
}

HRESULT DeleteAllStorageElements(const std::shared_ptr<CVQStorageI>& storage)
{
    if (!storage)
        return E_POINTER;
    SElementInfoExList elements;
    // The list is complete before the first deletion, so the loop does not walk a storage that is
    // changing under it.
    storage->GetElementsInfo(0, elements);
    for (const SElementInfoEx& element : elements) {
        const HRESULT hr = storage->DeleteElement(element.name);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

bool SupportsInterface(CVQQIntI& object, const GUID& iid)
{
    std::shared_ptr<void> out;
    return object.QueryInterface(iid, out) && out;
}
