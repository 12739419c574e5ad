#pragma once
// What ResolveScanRoot tells of the root of a scan or update.

#include "model/origins/CVQInfOriginI.h"

#include <string>

namespace VQScan {

struct SScanRootInfo {
    // The root's last path component; empty for a drive root or an audio CD.
    std::wstring relativePart;
    // "AccFS" or "AccCDA".
    std::wstring accessorCode;
    CVQInfOriginPtr origin;
};

} // namespace VQScan
