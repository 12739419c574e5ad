/*
 * Lets a forked child configure the crash reporter and abort, then reads in the parent what the
 * child left on disk. The folder is created before the fork, so both processes know its path.
 * Settings made in the child's memory vanish with it and do not reach other cases.
 */
#include "platform/win/CrashLog.h"
#include "platform/win/CrashReport.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// An unreadable file gives an empty string, so the searches below fail instead of throwing.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(CrashReportDeathTest, AFatalSignalLeavesAReportAndStillEndsTheProcess)
{
    // Forked without exec: the child writes into the folder made here.
    GTEST_FLAG_SET(death_test_style, "fast");
    // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
    char pattern[] = "/tmp/qbcrashXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder(pattern);

    // The child configures the reporter as the program does, then aborts.
    EXPECT_EXIT(
        {
            BT_InstallSehFilter();
            BT_SetAppName(L"Quillbrook");
            BT_SetSupportEMail(L"support@quillbrook.example");
            BT_SetSupportURL(L"https://quillbrook.example/");
            BT_AddLogFile(L"/var/log/quillbrook-test.log");
            BT_SetReportFilePath(qbwin::Utf8ToWide(folder.string()).c_str());
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "");

    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(folder))
        reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    // rfind with position 0 tests the prefix only.
    EXPECT_EQ(reports[0].filename().string().rfind("crash-", 0), 0u);
    const std::string report = ReadFile(reports[0]);
    EXPECT_NE(report.find("Program: Quillbrook\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Support: support@quillbrook.example https://quillbrook.example/\n"), std::string::npos);
    EXPECT_NE(report.find("Log: /var/log/quillbrook-test.log\n"), std::string::npos) << report;
    // The signal name is written without its SIG prefix, and the backtrace heading must follow on
    // the next line.
    EXPECT_NE(report.find("Signal: 6 (ABRT)\nBacktrace:\n"), std::string::npos) << report;
    fs::remove_all(folder);
}
