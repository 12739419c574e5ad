#pragma once
// Sets a state of the scan status for as long as it lives (a service indexing contents,
// retrieving previews, ...) and puts the previous state back when it goes.

#include "scan/base/CScanStat.h"

#include <cstdint>
#include <memory>

namespace VQScan {

class CScanStateScope {
public:
    // A null status record makes the scope do nothing.
    CScanStateScope(std::shared_ptr<CScanStat> status, std::int32_t state)
        : m_status(std::move(status))
    {
        if (m_status) {
            m_previous = m_status->GetState();
            m_status->SetState(state);
        }
    }
    ~CScanStateScope()
    {
        if (m_status)
            m_status->SetState(m_previous);
    }
    CScanStateScope(const CScanStateScope&) = delete;
    CScanStateScope& operator=(const CScanStateScope&) = delete;

private:
    std::shared_ptr<CScanStat> m_status;
    std::int32_t m_previous = CScanStat::kStateScanning;
};

} // namespace VQScan
