#pragma once
// The folders a disc entry was scanned from (a scan of chosen folders of a drive) or last
// updated by: kept per entry in the catalogue's application storage "entryfolders", in a
// file named by the entry's id, as UTF-8 text with one folder per line, each the path below
// the medium's root ('/' between its components); an empty file stands for the whole
// medium. An entry without a file was made before the folders were kept. The update of
// the entry proposes them, so that it does not aim at the whole drive.

#include "catalog/catalog/CVQCatalog.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const wchar_t* kEntryFoldersStorage = L"entryfolders";
// At most this many folders, and bytes in a file.
inline constexpr std::size_t kMaxEntryFolders = 4096;
inline constexpr std::size_t kMaxEntryFoldersBytes = 1 << 20;

// The folders of a file's text: lines ending in "\n" (a "\r" before it is dropped), empty
// ones skipped. False, folders emptied, for a text over the caps or a folder with a
// component that is empty, "." or "..", or that holds NUL.
bool ParseEntryFolders(std::string_view text, std::vector<std::wstring>& folders);
std::string FormatEntryFolders(const std::vector<std::wstring>& folders);

// S_OK with the folders (none: the whole medium), S_FALSE when the entry has no file, or
// the failure (a file that does not parse is E_FAIL).
HRESULT ReadEntryFolders(const CVQCatalog& catalog, std::uint64_t entryId, std::vector<std::wstring>& folders);
// Keeps the folders for the entry, none for the whole medium. Unchanged folders write
// nothing (the catalogue stays as it is).
HRESULT WriteEntryFolders(const CVQCatalog& catalog, std::uint64_t entryId, const std::vector<std::wstring>& folders);
