#pragma once
// Path helpers. Paths on disk use '/' (the default separator of every helper that takes
// one); logical paths of catalogues, archives and storages keep '\' and pass it as the
// separator. With '\' the Windows roots are recognised ("E:\", "E:", "\\server\share\",
// a leading "\"); with '/' the root of an absolute path is "/". A name that contains the
// other separator is just a name.

#include "platform/win/TimeConv.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr wchar_t kNativeSeparator = L'/';

// Separator kinds: 0 "/", 1 "\", 2 "//", 3 "\\"; any other kind gives "".
std::wstring GetPathSeparator(int kind);

// Mode 0 adds the separator at the end (not when it is one character and already there),
// mode 1 removes a one-character separator from the end; other modes change nothing.
void EnsureTrailingSeparator(std::wstring& text, std::wstring_view separator, int mode);
void PathSetTrailingSeparator(std::wstring& text, int kind, int mode);
// The same at the start of the text.
void PathSetLeadingSeparator(std::wstring& text, std::wstring_view separator, int mode);
void PathPrependSeparator(std::wstring& text, int kind, int mode);

// Length of the root at the start of the path (0 for a relative path).
std::size_t PathRootLength(std::wstring_view path, wchar_t sep = kNativeSeparator);
bool PathIsRoot(std::wstring_view path, wchar_t sep = kNativeSeparator);

// Root (with its separator), folder below the root (no trailing separator), name without
// extension and extension with its dot; any output may be null. A relative path has an
// empty root.
void SplitPath(const std::wstring& path, std::wstring* root, std::wstring* folder, std::wstring* name,
               std::wstring* extension, wchar_t sep = kNativeSeparator);
// The reference path with the given parts replaced (null keeps the reference's part).
std::wstring MakePath(const std::wstring& reference, const std::wstring* root, const std::wstring* folder,
                      const std::wstring* name, const std::wstring* extension, wchar_t sep = kNativeSeparator);

std::wstring PathGetFileName(std::wstring_view path, wchar_t sep = kNativeSeparator);
std::wstring PathGetParent(std::wstring_view path, wchar_t sep = kNativeSeparator);
// Index of the extension's dot in the last component, -1 when there is none (an
// extension holding a blank is none).
std::ptrdiff_t PathGetExtensionPos(std::wstring_view path, wchar_t sep = kNativeSeparator);
// In place, as the shell's path operations: false when nothing changed.
bool PathRemoveExtensionStr(std::wstring& path, wchar_t sep = kNativeSeparator);
bool PathRemoveFileSpecStr(std::wstring& path, wchar_t sep = kNativeSeparator);
// Adds the extension (".txt" or "txt") only when the path has none.
bool PathAddExtensionStr(std::wstring& path, std::wstring_view extension, wchar_t sep = kNativeSeparator);
// Appends more after exactly one separator.
bool PathAppendStr(std::wstring& path, std::wstring_view more, wchar_t sep = kNativeSeparator);

// True when the last component without extension is, ignoring case, CON, AUX, PRN, NUL,
// COM1..COM9 or LPT1..LPT9 (names that catalogues made on Windows cannot hold).
bool IsReservedDeviceName(std::wstring_view path);

// True when the path exists; isFile (optional) false for a folder.
bool PathExistsEx(const std::wstring& path, bool* isFile = nullptr);

// Creates the folder and its missing parents. S_OK when made; 0x800700B7 when the folder
// (or an existing root) was already there; 0x80070050 when something that is not a
// folder stands at the path; the mapped errno otherwise.
HRESULT CreateFolderTree(const std::wstring& path);

// Opens the desktop's file manager on a folder, or on the folder of a file, through
// xdg-open with the path as one argument (never a command line). False when the folder
// does not exist or the opener cannot be started.
bool ExploreFolder(const std::wstring& path);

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
