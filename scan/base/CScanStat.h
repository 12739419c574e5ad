#pragma once
// The status of one scan or update, shared by the scan's worker (the writer) and the
// progress display (the reader): two counters, a state, a status text and two flags. The
// counters, the state and the flags are read without a lock (a stale read is harmless);
// the text only under the record's lock.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace VQScan {

class CScanStat {
public:
    // States.
    static constexpr std::int32_t kStateScanning = 0;
    static constexpr std::int32_t kStateFullText = 1;
    static constexpr std::int32_t kStateAudioCD = 2;
    static constexpr std::int32_t kStatePreviews = 3;
    static constexpr std::int32_t kStateAborting = 4;

    CScanStat() = default;
    CScanStat(const CScanStat&) = delete;
    CScanStat& operator=(const CScanStat&) = delete;

    std::int32_t GetFilesScanned() const { return m_filesScanned.load(std::memory_order_relaxed); }
    std::int32_t GetNestedFound() const { return m_nestedFound.load(std::memory_order_relaxed); }
    std::int32_t GetState() const { return m_state.load(std::memory_order_relaxed); }

    void AddFilesScanned(std::int32_t count) { m_filesScanned.fetch_add(count, std::memory_order_relaxed); }
    void AddNestedFound(std::int32_t count) { m_nestedFound.fetch_add(count, std::memory_order_relaxed); }
    // Each sets the changed flag.
    void SetState(std::int32_t state);
    void SetText(const std::wstring& text);
    // The text as it is now (a copy taken under the lock).
    std::wstring CopyText() const;

    // The display asks for the current path when it found nothing changed; while the flag
    // is set, every task writes its item's path into the text. Nothing clears it.
    void RequestText() { m_textWanted.store(true, std::memory_order_relaxed); }
    bool IsTextWanted() const { return m_textWanted.load(std::memory_order_relaxed); }
    bool IsChanged() const { return m_changed.load(std::memory_order_relaxed); }
    void ClearChanged() { m_changed.store(false, std::memory_order_relaxed); }

private:
    std::atomic<std::int32_t> m_filesScanned{0};
    std::atomic<std::int32_t> m_nestedFound{0};
    std::atomic<std::int32_t> m_state{kStateScanning};
    mutable std::mutex m_textLock;
    std::wstring m_text;
    std::atomic<bool> m_textWanted{false};
    std::atomic<bool> m_changed{false};
};

} // namespace VQScan
