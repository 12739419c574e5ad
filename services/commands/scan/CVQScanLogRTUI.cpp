/*
 * Turns scan errors into finished text lines and guards the list with one mutex, so one thread can
 * add lines while another takes the count or a copy.
 */
#include "services/commands/scan/CVQScanLogRTUI.h"

void CVQScanLogRTUI::AddError(const VQScan::SScanErrorDisplay& error)
{
    std::wstring line = L"File: " + error.itemPath + L", scan service: " + error.origin + L", error: " + error.message;
    std::lock_guard lock(m_lock);
    m_lines.push_back(std::move(line));
}

std::size_t CVQScanLogRTUI::GetCount() const
{
    std::lock_guard lock(m_lock);
    return m_lines.size();
}

std::vector<std::wstring> CVQScanLogRTUI::GetLines() const
{
    std::lock_guard lock(m_lock);
    return m_lines;
}
