#pragma once
// One entry of a scan profile's service list: which core object (driver or scan service),
// whether it takes part in scans, and the options it is handed.

#include "core/archive/CVQPropSetI.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

namespace VQScan {

struct SServiceEntry {
    std::wstring name; // the core object's name, such as "SS_CRC"
    WORD version = 0;  // the core object's version (major in the high byte)
    bool enabled = true;
    // A profile keeps its own option sets: storing an entry copies the set, so an edit
    // reaches only the profile it was made through.
    CVQPropSetPtr options;
};

// A space's list (name empty for the default list), sorted by name in UTF-16 code-unit
// order, at most one entry per name.
struct SSpaceBlock {
    std::wstring name;
    std::vector<SServiceEntry> entries;
};

} // namespace VQScan
