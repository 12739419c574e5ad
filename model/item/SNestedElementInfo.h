#pragma once
// One nested element that a container's driver reports during a scan; each becomes a
// child task of the container's item.

#include <memory>
#include <string>
#include <vector>

class CVQInfOriginI;

namespace VQScan {

class CScanCntxI;

struct SNestedElementInfo {
    // The element's relative part (the child's "SDARPart"); empty for an element that
    // starts a new scan root.
    std::wstring name;
    // The child's accessor code; empty: the parent's.
    std::wstring accessorCode;
    // The child's information origin; empty: inherited.
    std::shared_ptr<CVQInfOriginI> origin;
    // A context for the child's task (normally the open container), may be empty.
    std::shared_ptr<CScanCntxI> context;
};

using NestedElementArray = std::vector<SNestedElementInfo>;

} // namespace VQScan
