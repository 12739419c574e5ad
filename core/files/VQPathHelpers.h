#pragma once
// Paths on disk: existence, folder trees, the program's own folders, temporary paths and
// file information. The path text itself (splitting, joining) is in VQPathText.h.

#include "core/text/VQPathText.h"
#include "platform/win/TimeConv.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>

// The path as the system takes it (UTF-8); false when it holds a NUL character: the
// system would end the path there, and it would name another file.
bool ToNativePath(std::wstring_view path, std::string& native);

// True when the path exists; isFile (optional) false for a folder. A path holding a NUL
// exists nowhere.
bool PathExistsEx(const std::wstring& path, bool* isFile = nullptr);

// PathStripToRootStr over this process's mount table.
bool PathStripToRootStr(std::wstring& path);

// Creates the folder and its missing parents. S_OK when made; 0x800700B7 when the folder
// (or an existing root) was already there; 0x80070050 when something that is not a
// folder stands at the path; 0x8007007B for an empty path or one holding a NUL; the
// mapped errno otherwise.
HRESULT CreateFolderTree(const std::wstring& path);

// Folder of a module loaded by dlopen (the executable for null), no trailing separator,
// with relative appended after a separator when given. Empty when it cannot be found.
std::wstring GetModuleFolder(void* module = nullptr, std::wstring_view relative = {});
// The running program's own file (from /proc/self/exe); empty when it cannot be read.
std::wstring GetExecutablePath();

// The user's temporary folder ($TMPDIR, else /tmp), no trailing separator.
std::wstring GetTempFolder();

enum class ETempPathKind { File, Folder };
// Makes a unique path folder/<nameTemplate><random>[extension] in the folder (the temporary
// folder when empty) and creates it at once, empty file or folder, so that no other
// process can take the name. A template or extension holding a separator is refused
// (E_INVALIDARG); a folder gets no extension.
HRESULT MakeTempPath(const std::wstring& folder, const std::wstring& nameTemplate, const std::wstring& extension,
                     std::wstring& path, ETempPathKind kind = ETempPathKind::File);

struct SFileInfoEx {
    bool archive = false;
    bool compressed = false;
    bool directory = false;
    bool encrypted = false;
    bool hidden = false; // the name starts with '.'
    bool readOnly = false; // the owner may not write it
    bool system = false;
    bool temporary = false;
    std::uint64_t size = 0;
    DATE creationTime = 0; // local-time OLE dates; creation is the birth time when known
    DATE lastAccessTime = 0;
    DATE lastWriteTime = 0;
};
// S_OK, or the HRESULT of the failing call's error (also set as the last error).
HRESULT GetFileInfoEx(const std::wstring& path, SFileInfoEx& info);

// Duplicate of a file descriptor with the same access (close-on-exec); failure is an
// internal error.
int DuplicateHandleSameAccess(int fd);
