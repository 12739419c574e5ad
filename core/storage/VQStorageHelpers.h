#pragma once
// Opening storages and files along relative paths, and other helpers over any storage.
// Relative paths are split at the storage's own separator characters (GetSeparator).

#include "core/storage/CVQStorageI.h"

#include <memory>
#include <string>

// True when name can stand for one element of a storage whose separators are the
// characters of separators: not empty, not "." or "..", no separator, no NUL. Names from
// archives, imports and description files reach storages, so every storage checks this.
bool IsValidStorageElementName(const std::wstring& name, const std::wstring& separators);

// Opens the chain of sub-storages named by relativePath (empty components skipped, each
// trimmed of white space) with CreateStorage(component, disposition). E_FAIL for a path
// without components; the first failure otherwise.
HRESULT OpenStoragePath(const std::shared_ptr<CVQStorageI>& storage, const std::wstring& relativePath,
                        DWORD disposition, std::shared_ptr<CVQStorageI>& result);

// The element named by relativePath: S_OK when found, 0x80070002 when not, E_INVALIDARG
// for an empty path; info may be null.
HRESULT GetElementInfoByPath(const std::shared_ptr<CVQStorageI>& storage, const std::wstring& relativePath,
                             DWORD flags, SElementInfoEx* info);
HRESULT DeleteStorageElementByPath(const std::shared_ptr<CVQStorageI>& storage, const std::wstring& relativePath);

// Opens fileName below folderPath (may be empty) of the storage. Dispositions 4 and 5 need
// the folders to exist; the others create missing ones.
HRESULT OpenFileByStoragePath(const std::shared_ptr<CVQStorageI>& storage, const std::wstring& folderPath,
                              const std::wstring& fileName, DWORD access, DWORD disposition,
                              std::shared_ptr<CVQFileI>& file);

// Deletes every element of the storage; the first failure stops and is returned.
HRESULT DeleteAllStorageElements(const std::shared_ptr<CVQStorageI>& storage);

// Whether the object answers the interface id.
bool SupportsInterface(CVQQIntI& object, const GUID& iid);
