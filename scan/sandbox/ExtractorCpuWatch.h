#pragma once
// The CPU limit of one request in an extractor, without a system call per request: the
// process's soft CPU limit brings a check every kCpuCheckSeconds of its CPU time, and each
// check is told which request is running (0: none). A request seen at every check for
// kRequestCpuSeconds / kCpuCheckSeconds checks after the one it was first seen at has run for
// at least kRequestCpuSeconds (it began after the check before its first one) and is over.
//
// Only the check (a signal handler) calls it: nothing allocated, nothing locked.

#include "scan/sandbox/ExtractorLimits.h"

#include <cstdint>

namespace VQScan::Extractor {

class CExtractorCpuWatch {
public:
    // True when the request running at this check is over its CPU time.
    bool IsOverAtCheck(std::uint32_t request)
    {
        if (request != 0 && request == m_request) {
            ++m_checks;
        } else {
            m_request = request;
            m_checks = 0;
        }
        return m_request != 0 && m_checks >= kRequestCpuSeconds / kCpuCheckSeconds;
    }

private:
    std::uint32_t m_request = 0;
    unsigned m_checks = 0; // the checks since the one it was first seen at
};

} // namespace VQScan::Extractor
