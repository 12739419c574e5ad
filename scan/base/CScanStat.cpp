/*
 * Stores the new value first and raises the changed flag after it; only the text goes through the
 * mutex.
 */
#include "scan/base/CScanStat.h"

namespace VQScan {

void CScanStat::SetState(std::int32_t state)
{
    m_state.store(state, std::memory_order_relaxed);
    m_changed.store(true, std::memory_order_relaxed);
}

void CScanStat::SetText(const std::wstring& text)
{
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_text = text;
    }
    m_changed.store(true, std::memory_order_relaxed);
}

std::wstring CScanStat::CopyText() const
{
    // Held while the return value is copied, so the writer cannot replace the string midway.
    std::lock_guard<std::mutex> lock(m_textLock);
    return m_text;
}

} // namespace VQScan
