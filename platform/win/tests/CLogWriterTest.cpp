/*
 * Exercises the log writer and the BT_ logging calls by writing real files in a temporary folder
 * and reading them back line by line. The writer cases cover level filtering, line layout,
 * trimming to a maximum and writes from several threads. Each of them destroys the writer in an
 * inner block before the final read. The crash log cases cover handle use and Windows-style format
 * strings.
 */
#include "platform/win/CLogWriter.h"
#include "platform/win/CrashLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "qblogXXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempDir()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    fs::path operator/(const char* name) const { return m_path / name; }

private:
    fs::path m_path;
};

// getline drops the line feed but would keep a carriage return. A file that cannot be opened gives
// an empty list.
std::vector<std::string> Lines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(CLogWriter, LevelFilterAndLineForm)
{
    TempDir dir;
    {
        qbwin::CLogWriter log((dir / "a.log").string());
        ASSERT_TRUE(log.IsOpen());
        log.SetFlags(qbwin::LOG_FLAG_SHOW_LEVEL | qbwin::LOG_FLAG_SHOW_TIMESTAMP);
        log.SetLevel(qbwin::LOG_LEVEL_WARNING);
        log.Write(qbwin::LOG_LEVEL_INFO, L"dropped");
        log.Write(qbwin::LOG_LEVEL_WARNING, L"kept warning");
        // The inner CR and LF each turn into a space and the trailing pair vanishes, so one call
        // stays one line.
        log.Write(qbwin::LOG_LEVEL_ERROR, L"two\r\nlines\r\n");
        log.Write(qbwin::LOG_LEVEL_ERROR, L"\u00e9t\u00e9");
    }
    const auto lines = Lines(dir / "a.log");
    ASSERT_EQ(lines.size(), 3u);
    // The level name is padded to seven characters and a space follows, hence three spaces after
    // ERROR.
    const std::regex form(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (ERROR  |WARNING) .*)");
    for (const auto& line : lines)
        EXPECT_TRUE(std::regex_match(line, form)) << line;
    EXPECT_NE(lines[0].find("WARNING kept warning"), std::string::npos);
    EXPECT_NE(lines[1].find("ERROR   two  lines"), std::string::npos);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 5), "lines");
    EXPECT_NE(lines[2].find("\xC3\xA9t\xC3\xA9"), std::string::npos);
}

TEST(CLogWriter, KeepsOnlyTheNewestEntries)
{
    TempDir dir;
    const auto file = dir / "limit.log";
    {
        qbwin::CLogWriter log(file.string());
        log.SetMaxEntries(10);
        for (int i = 0; i < 37; ++i) {
            log.Write(qbwin::LOG_LEVEL_ERROR, L"entry " + std::to_wstring(i));
            EXPECT_LE(Lines(file).size(), 15u); // trimmed as it goes, not only at the end
        }
    }
    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 10u);
    // Of entries 0 to 36, the last ten begin at 37 - 10 = 27.
    EXPECT_EQ(lines.front(), "entry 27");
    EXPECT_EQ(lines.back(), "entry 36");

    // Reopening appends after what is there, and the old entries still count.
    {
        qbwin::CLogWriter log(file.string());
        log.SetMaxEntries(12);
        log.Write(qbwin::LOG_LEVEL_ERROR, L"again");
    }
    lines = Lines(file);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines.front(), "entry 27");
    EXPECT_EQ(lines.back(), "again");
}

TEST(CLogWriter, ConcurrentWritersGiveWholeLines)
{
    TempDir dir;
    const auto file = dir / "threads.log";
    constexpr int kThreads = 8, kEntries = 400;
    {
        qbwin::CLogWriter log(file.string());
        log.SetFlags(qbwin::LOG_FLAG_SHOW_LEVEL);
        // Leaves room for all 3200 entries, so a missing line means a lost write and not trimming.
        log.SetMaxEntries(kThreads * kEntries);
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&log, t] {
                // Every thread has its own letter and length, from 200 to 459 characters, so a
                // torn or merged line shows up in the length check.
                const std::wstring pad(200 + t * 37, static_cast<wchar_t>(L'a' + t));
                for (int i = 0; i < kEntries; ++i)
                    log.Write(qbwin::LOG_LEVEL_ERROR,
                              L"T" + std::to_wstring(t) + L" #" + std::to_wstring(i) + L" " + pad + L" end");
            });
        }
        for (auto& th : threads)
            th.join();
    }
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEntries));
    const std::regex form(R"(ERROR   T(\d) #(\d+) ([a-h])+ end)");
    std::set<std::string> seen;
    for (const auto& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, form)) << line.substr(0, 80);
        const int t = std::stoi(m[1]);
        // For T0 #7 this is 12 + 1 + 1 + 200 + 0 + 4 = 218.
        EXPECT_EQ(line.size(), std::string("ERROR   T0 #").size() + m[2].length() + 1 + 200 + t * 37 + 4);
        seen.insert(m[1].str() + "/" + m[2].str());
    }
    EXPECT_EQ(seen.size(), lines.size());
}

TEST(CrashLog, HandlesFormatsAndAttachedFiles)
{
    TempDir dir;
    const std::wstring path = (dir / "bt.log").wstring();
    const BT_LOGHANDLE handle = BT_OpenLogFile(path.c_str(), 3);
    ASSERT_NE(handle, 0u);
    BT_SetLogLevel(handle, 2);
    BT_AddLogFile(path.c_str());
    BT_AddLogFile(path.c_str());
    // Adding the same path twice lists it once. The comparison needs the list to be empty
    // beforehand, so no earlier case in this process may add a file.
    EXPECT_EQ(qbwin::GetCrashReportLogFiles(), std::vector<std::wstring>{path});

    // Level 4 is above the limit of 2 and is dropped, while level 1 passes. Handle 0 is accepted
    // and ignored.
    BT_AppLogEntry(handle, 4, L"filtered");
    BT_AppLogEntry(0, 1, L"no log: nothing happens");
    auto formatted = [&](const wchar_t* format, ...) {
        va_list args;
        va_start(args, format);
        BT_AppLogEntryV(handle, 1, format, args);
        va_end(args);
    };
    // As on Windows, %s takes wide text in a wide format, and %hs and %S take narrow text. 2.25 is
    // exact in binary and rounds to the even digit, giving 2.2 padded to five characters.
    formatted(L"%s|%c|%hs|%S|%I64d|%5.1f|%%|%#010x", L"wide \u00e9", L'\u00fc', "narrow", "also narrow",
              static_cast<long long>(INT64_MIN), 2.25, 0x80070005u);
    BT_CloseLogFile(handle);
    BT_AppLogEntry(handle, 1, L"after close");

    const auto lines = Lines(dir / "bt.log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "wide \xC3\xA9|\xC3\xBC|narrow|also narrow|-9223372036854775808|  2.2|%|0x80070005");
}

// Narrow arguments are UTF-8 whatever the process locale is (here the "C" locale of a
// program that never called setlocale); bytes that are not UTF-8 give no text, quickly.
TEST(CrashLog, NarrowArgumentsAreUtf8InAnyLocale)
{
    auto format = [](const wchar_t* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        std::wstring text = qbwin::VFormatWindowsWide(fmt, args);
        va_end(args);
        return text;
    };
    EXPECT_EQ(format(L"[%hs] %s", "caf\xC3\xA9 \xE2\x82\xAC", L"ok"), L"[caf\u00e9 \u20ac] ok");
    EXPECT_EQ(format(L"%S", "\xC3\xBC"), L"\u00fc");
    // One bad byte empties the whole result; even the valid part before it is not returned.
    EXPECT_EQ(format(L"%hs", "bad \xFF byte"), L"");
    EXPECT_EQ(format(L"still %s", L"fine"), L"still fine");
}
