#pragma once
// The roots of the paths a scan is given. A drive is a mount point, so the root of a path
// is the mount point that holds it (with its trailing '/', as the volume service tells),
// and a path is a drive root when it is a mount point itself; a path that no mount point
// holds has the root "/". A volume service must be installed (CVQError otherwise).

#include <string>
#include <vector>

namespace VQScan {

// The mount point holding the path, ending with '/'.
std::wstring GetScanPathRoot(const std::wstring& path);
// The path is a mount point (a trailing '/' does not count).
bool IsScanPathRoot(const std::wstring& path);
// The path's components below its root, each trimmed of blanks; empty ones left out.
std::vector<std::wstring> SplitPathBelowRoot(const std::wstring& path, const std::wstring& root);
// The name the scan dialogs propose for a new entry: the path's last component; for a
// drive root, the volume's label, else the mount point's last component, else "Disc".
// False (name unchanged) when it cannot be had.
bool GetDefaultEntryName(const std::wstring& path, std::wstring& name);

} // namespace VQScan
