#pragma once
// Path text: splitting, joining and testing paths as strings, with no disk access. Paths
// on disk use '/' (the default separator of every helper that takes one); logical paths
// of catalogues, archives and storages keep '\' and pass it as the separator. With '\'
// the Windows roots are recognised ("E:\", "E:", "\\server\share\", a leading "\");
// with '/' the root of an absolute path is "/". A name that contains the other separator
// is just a name.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qbdrv {
struct SMountEntry;
}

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
// The path without one trailing separator (a root keeps its own).
std::wstring_view WithoutTrailingSeparator(std::wstring_view path, wchar_t sep = kNativeSeparator);

// Cuts the path down to its root, in place: a disk path to the mount point of the table that
// holds it (the longest; "/" when none does), with a trailing "/"; a network path
// "//host/share/..." to "//host/share". Only the text before a NUL counts, and "." and ".."
// are resolved as text first. True with the root; false, with the string emptied, for an
// empty or relative path or a network path without a host.
bool PathStripToRootStr(std::wstring& path, const std::vector<qbdrv::SMountEntry>& mountTable);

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
// A name the user gives an object (virtual folder, category, scan profile): not empty,
// none of \ / : ? * " < > |, not a reserved device name, not made of spaces only.
bool IsValidObjectName(std::wstring_view name);
// A title made fit to propose as a file name: path separators (/ and \) and control
// characters dropped; empty when only dots and blanks would remain ("." and ".." name folders).
std::wstring FileNameFromTitle(std::wstring_view title);
