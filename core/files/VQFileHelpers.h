#pragma once
// Opening disk files, whole-file copies, the CRC-32 checksum and version words.

#include "core/files/CVQFileI.h"

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Access, share and creation-disposition values of disk-file opening (the Win32 values).
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 1;
constexpr DWORD FILE_SHARE_WRITE = 2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

// Opens or creates a disk file. creationDisposition is one of the values above; any
// other gives HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER), CREATE_NEW on an existing file
// HRESULT_FROM_WIN32(ERROR_FILE_EXISTS), anything but a regular file (folder, FIFO,
// socket, device) HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED).
// The share mode is accepted for the callers' sake; POSIX has no mandatory sharing.
HRESULT OpenFSFile(const std::wstring& path, DWORD desiredAccess, DWORD shareMode,
                   DWORD creationDisposition, std::shared_ptr<CVQFileI>& file);
// Write access, an existing file is truncated.
HRESULT OpenFileForWrite(const std::wstring& path, std::shared_ptr<CVQFileI>& file);
// Read access to an existing file.
HRESULT OpenFSFileForRead(const std::wstring& path, std::shared_ptr<CVQFileI>& file);

// Replaces the file's content as one step: the content goes into a new hidden file in the
// same folder, reaches the disk, and is renamed over the path, so that a reader (or the next
// start after a crash) sees the old file or the new one, never a part of either. A file that
// stood there keeps its permissions; a new one is readable by all and writable by its owner.
// On failure the temporary file is removed and the old file is untouched. S_OK, or the mapped
// errno (0x8007007B for a path holding a NUL or naming no file).
HRESULT ReplaceFileContent(const std::wstring& path, std::string_view content);

// Copies the whole source to the destination's current position, then leaves both files
// at their start. An empty source touches nothing.
HRESULT CopyFileContent(CVQFileI& destination, CVQFileI& source);

struct VQFreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};
using CVQMallocPtr = std::unique_ptr<BYTE, VQFreeDeleter>;

// The whole source in one malloc'ed block (null for an empty source); the source is left
// at its start. A source of 4 GB or more gives E_OUTOFMEMORY.
HRESULT ReadWholeFile(CVQFileI& source, CVQMallocPtr& block, DWORD& length);

// The common CRC-32 (reflected polynomial 0xEDB88320). Start with register 0xFFFFFFFF,
// feed the bytes through Crc32Update, and invert the register at the end.
DWORD Crc32Update(DWORD reg, const void* data, std::size_t count);
DWORD Crc32(const void* data, std::size_t count);

// Answers true when the work is to stop.
using VQCancelCallback = std::function<bool()>;

// CRC-32 of a whole disk file: S_OK with the checksum, S_FALSE when cancel asked to stop
// (checksum untouched), or the failure's code.
HRESULT ComputeFileCRC32(const std::wstring& path, const VQCancelCallback& cancel, DWORD& checksum);

// Major in the high byte, minor in the low byte.
constexpr WORD MakeVersionWord(unsigned major, unsigned minor)
{
    return static_cast<WORD>(((major & 0xFFu) << 8) | (minor & 0xFFu));
}
// "2.5" for 0x0205.
std::wstring VersionWordToString(WORD word);
