#pragma once
// A log file of whole-line entries, each with its level and time stamp, that keeps only
// the newest entries up to a limit. Any number of threads may write through one writer;
// every entry reaches the file as one line.
//
// Line form: "2026-12-14 05:03:14.123 ERROR   text" (time stamp and level as the flags
// ask). Line breaks inside a text become blanks, so an entry is always one line.
// The file may hold up to half the limit more entries between trims; Close trims it to
// the limit.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

namespace qbwin {

enum : DWORD {
    LOG_LEVEL_ERROR = 1,
    LOG_LEVEL_WARNING = 2,
    LOG_LEVEL_INFO = 4,
};
enum : DWORD {
    LOG_FLAG_SHOW_LEVEL = 1,
    LOG_FLAG_SHOW_TIMESTAMP = 2,
};

class CLogWriter {
public:
    // Opens (creating or appending to) the file; the entries already in it count
    // towards the limit. IsOpen tells whether it worked.
    explicit CLogWriter(std::string path);
    ~CLogWriter();
    CLogWriter(const CLogWriter&) = delete;
    CLogWriter& operator=(const CLogWriter&) = delete;

    bool IsOpen() const;
    const std::string& GetPath() const { return m_path; }

    // An entry is kept when its level is not above this level (default 4: all).
    void SetLevel(DWORD level);
    DWORD GetLevel() const;
    // Number of newest entries kept (default 100000; 0 counts as 1).
    void SetMaxEntries(std::size_t count);
    void SetFlags(DWORD flags);

    void Write(DWORD level, std::wstring_view text);
    // Trims the file to the limit and closes it; later writes are dropped.
    void Close();

private:
    std::string FormatLine(DWORD level, std::wstring_view text) const;
    void LoadExisting();
    void TrimFileLocked();

    const std::string m_path;
    mutable std::mutex m_mutex;
    int m_fd = -1;
    DWORD m_level = LOG_LEVEL_INFO;
    DWORD m_flags = 0;
    std::size_t m_maxEntries = 100000;
    std::size_t m_linesInFile = 0;
    std::deque<std::string> m_lines; // the newest entries, at most m_maxEntries
};

} // namespace qbwin
