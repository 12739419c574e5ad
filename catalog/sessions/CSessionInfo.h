#pragma once
// One media-reading session: a scan (type 0) or a verification (type 1) of a medium. Every
// field but the id is optional; a getter answers false for a field never set.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace VQReadISMedia {

inline constexpr std::int32_t kSessionScan = 0;
inline constexpr std::int32_t kSessionVerify = 1;

class CSessionInfo {
public:
    explicit CSessionInfo(std::uint64_t id) : m_id(id) {}

    std::uint64_t GetID() const { return m_id; }
    // Seconds since 1970-01-01 UTC.
    bool GetStart(std::int64_t& start) const { return Get(m_start, start); }
    void SetStart(std::int64_t start) { m_start = start; }
    bool GetType(std::int32_t& type) const { return Get(m_type, type); }
    void SetType(std::int32_t type) { m_type = type; }
    bool GetScanPath(std::wstring& path) const { return Get(m_scanPath, path); }
    void SetScanPath(const std::wstring& path) { m_scanPath = path; }
    bool GetFilesScanned(std::uint32_t& count) const { return Get(m_filesScanned, count); }
    void SetFilesScanned(std::uint32_t count) { m_filesScanned = count; }
    bool GetRootIS(std::uint64_t& id) const { return Get(m_rootIS, id); }
    void SetRootIS(std::uint64_t id) { m_rootIS = id; }

private:
    template <typename T>
    static bool Get(const std::optional<T>& field, T& out)
    {
        if (field)
            out = *field;
        return field.has_value();
    }

    std::uint64_t m_id;
    std::optional<std::int64_t> m_start;
    std::optional<std::int32_t> m_type;
    std::optional<std::wstring> m_scanPath;
    std::optional<std::uint32_t> m_filesScanned;
    std::optional<std::uint64_t> m_rootIS;
};

using CSessionInfoPtr = std::shared_ptr<CSessionInfo>;

} // namespace VQReadISMedia
