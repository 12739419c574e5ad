#pragma once
// The accessors of the scanning library, entered in the accessor factory at start-up, and
// the drive-root test they share.

#include "model/access/CVQStrProcI.h"
#include "model/item/CVQISI.h"

#include <string>

namespace VQAcc {

// Enters "AccFS", "AccVirt", "AccCDA", "AccWNet", "Acc7Z" and "AccCHM"; each code must be
// free (an internal error otherwise).
void RegisterScanAccessors();

// Whether the disk path is the root of a drive: "/" or a mount point (with or without its
// trailing '/'), as the installed volume service tells.
bool IsDriveRootPath(const std::wstring& path);

// The item's physical path, which must be on a medium reached directly, rewritten by the
// processor (may be null) into the present one.
HRESULT GetProcessedPhysicalPath(const CVQISPtr& item, const CVQStrProcPtr& processor, std::wstring& path);

} // namespace VQAcc
