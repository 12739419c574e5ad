#pragma once
// The scan-log sink: the error list of a running scan, one line per scan error, written by
// the scan's worker and read by the progress display (the window binds its list to it).

#include "scan/errors/ScanErrors.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CVQScanLogRTUI {
public:
    // Adds "File: <path>, scan service: <origin>, error: <message>".
    void AddError(const VQScan::SScanErrorDisplay& error);
    std::size_t GetCount() const;
    // A copy of the lines as they are now.
    std::vector<std::wstring> GetLines() const;

private:
    mutable std::mutex m_lock;
    std::vector<std::wstring> m_lines;
};

using CVQScanLogRTUIPtr = std::shared_ptr<CVQScanLogRTUI>;
