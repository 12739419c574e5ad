/*
 * Appends formatted entries to a file and keeps the newest ones in a deque as well, so that an
 * overlong file can be rewritten from memory. Write formats, appends and counts; when the count
 * passes one and a half times the limit, TrimFileLocked replaces the file with the deque's
 * content. One mutex guards the descriptor, settings, counter and deque; FormatLine and
 * TrimFileLocked take no lock and need the caller to hold it.
 */
#include "platform/win/CLogWriter.h"

#include "platform/win/StrConv.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace qbwin {

namespace {

// write may take only part of the data or be interrupted by a signal, so the loop goes on from
// where it stopped; an error other than EINTR ends it.
bool WriteAll(int fd, const std::string& data)
{
    const char* p = data.data();
    std::size_t left = data.size();
    while (left) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

const char* LevelName(DWORD level)
{
    switch (level) {
    case LOG_LEVEL_ERROR: return "ERROR  ";
    case LOG_LEVEL_WARNING: return "WARNING";
    case LOG_LEVEL_INFO: return "INFO   ";
    default: return nullptr;
    }
}

} // namespace

CLogWriter::CLogWriter(std::string path) : m_path(std::move(path))
{
    LoadExisting();
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

CLogWriter::~CLogWriter()
{
    Close();
}

bool CLogWriter::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_fd >= 0;
}

void CLogWriter::LoadExisting()
{
    std::ifstream in(m_path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // getline strips the line break. Entries in the deque must carry it, because
        // TrimFileLocked joins them as they are.
        m_lines.push_back(std::move(line) + "\n");
        if (m_lines.size() > m_maxEntries)
            m_lines.pop_front();
        // Counts the lines dropped from the deque too: the counter stands for the file, and its
        // excess over the limit is what triggers a trim.
        ++m_linesInFile;
    }
}

void CLogWriter::SetLevel(DWORD level)
{
    std::lock_guard lock(m_mutex);
    m_level = level;
}

DWORD CLogWriter::GetLevel() const
{
    std::lock_guard lock(m_mutex);
    return m_level;
}

void CLogWriter::SetMaxEntries(std::size_t count)
{
    std::lock_guard lock(m_mutex);
    m_maxEntries = count ? count : 1;
    while (m_lines.size() > m_maxEntries)
        m_lines.pop_front();
    // Trims as soon as the file exceeds the new limit, without the slack that Write allows.
    if (m_linesInFile > m_maxEntries)
        TrimFileLocked();
}

void CLogWriter::SetFlags(DWORD flags)
{
    std::lock_guard lock(m_mutex);
    m_flags = flags;
}

std::string CLogWriter::FormatLine(DWORD level, std::wstring_view text) const
{
    std::string line;
    if (m_flags & LOG_FLAG_SHOW_TIMESTAMP) {
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        std::tm tm{};
        ::localtime_r(&t, &tm);
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d ", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
        line += stamp;
    }
    if (m_flags & LOG_FLAG_SHOW_LEVEL) {
        if (const char* name = LevelName(level)) {
            line += name;
        } else {
            // A level without a name is shown by number: 3 gives "LEVEL3".
            line += "LEVEL" + std::to_string(level);
        }
        line += ' ';
    }
    // One entry, one line: trailing breaks go, inner ones become blanks.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
        text.remove_suffix(1);
    std::string body = WideToUtf8(text);
    for (char& c : body)
        if (c == '\n' || c == '\r')
            c = ' ';
    line += body;
    line += '\n';
    return line;
}

void CLogWriter::Write(DWORD level, std::wstring_view text)
{
    std::lock_guard lock(m_mutex);
    // Levels compare as numbers: at level 2, errors (1) and warnings (2) pass and information (4)
    // is dropped.
    if (m_fd < 0 || level > m_level)
        return;
    std::string line = FormatLine(level, text);
    if (!WriteAll(m_fd, line))
        return; // a log never reports its own failures
    ++m_linesInFile;
    m_lines.push_back(std::move(line));
    if (m_lines.size() > m_maxEntries)
        m_lines.pop_front();
    // The slack spares a rewrite per entry: with a limit of 100 the file is trimmed on reaching
    // 151 lines, so one rewrite serves 51 writes.
    if (m_linesInFile > m_maxEntries + m_maxEntries / 2)
        TrimFileLocked();
}

void CLogWriter::TrimFileLocked()
{
    // Rewrite the kept entries beside the log and move them over it, so that a crash
    // during the trim leaves one whole file or the other.
    const std::string temp = m_path + ".trim";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::string all;
    for (const std::string& line : m_lines)
        all += line;
    const bool ok = WriteAll(fd, all);
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), m_path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return;
    }
    m_linesInFile = m_lines.size();
    // The descriptor still refers to the file that rename replaced. Without reopening by path,
    // later entries would go to a file that no longer has a name. If the reopen fails, m_fd is
    // negative and Write drops what follows.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
}

void CLogWriter::Close()
{
    std::lock_guard lock(m_mutex);
    if (m_fd < 0)
        return;
    if (m_linesInFile > m_lines.size())
        TrimFileLocked();
    ::close(m_fd);
    m_fd = -1;
}

} // namespace qbwin
