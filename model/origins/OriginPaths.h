#pragma once
// Root paths of origins. A root path made here is a mount point (with '/') followed by the
// folder the scan started from; a root path made on Windows is a drive or share root with
// '\' ("E:\", "E:\Data", "\\server\share\"), matched to a mount point through the volume's
// serial and label.

#include "platform/win/WinTypes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// "X:" at the start, or "\\" (a root path made on Windows).
bool IsWindowsRootPath(std::wstring_view path);

// The drive part of a root path: the drive or share root of a Windows root path; for a
// root path of this machine the mount point that holds it now (with '/'), or the root
// path itself when the drives cannot be asked.
std::wstring GetOriginDriveRoot(const std::wstring& rootPath);

// Appends '/' unless the root path already ends with its separator.
void EnsureRootPathSeparator(std::wstring& rootPath);

// The drive roots a root path may have been scanned from, most likely first. A mount
// point does not show where it ends in a stored root path: a root path of this machine
// gives itself (the scanner passes drive roots), then each ancestor, "/" last. A
// Windows root path gives its drive or share root.
std::vector<std::wstring> GetOriginDriveRootCandidates(const std::wstring& rootPath);

// The path with the drive root it begins with (storedRoot, ending in its separator)
// replaced by driveRoot; the rest of a path that began with a Windows root has its ''
// turned to '/'. False, out untouched, when the path does not begin with storedRoot
// (Windows roots compare ignoring case).
bool ReplaceOriginDriveRoot(const std::wstring& path, const std::wstring& storedRoot, const std::wstring& driveRoot,
                            std::wstring& out);

// What the volume service tells of the volume that holds path, and the root path of an
// origin made for it: the mount point followed by the folder that holds the named
// element ("/mnt/d/" stays "/mnt/d/", "/mnt/d/Data/Photos" gives "/mnt/d/Data").
struct SOriginSource {
    std::wstring root;     // mount point with '/'
    std::wstring rootPath; // root path of the origin
    std::wstring label;
    DWORD serial = 0;
};
// Throws CVQError when no mount point holds the path or its volume cannot be read.
SOriginSource ReadOriginSource(const std::wstring& path);
