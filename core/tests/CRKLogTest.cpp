/*
 * Writes entries through CRKLog into files in a temporary folder, then reads the files back and
 * compares the texts. Entries strips the time stamp and level, so the expected lists hold only the
 * messages. The logs are closed before their files are read. The last test uses the process-wide
 * log and destroys it.
 */
#include "core/log/CRKLog.h"
#include "core/log/RKLogEnterFunction.h"
#include "core/errors/VQSingleton.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

namespace {

// The entry texts of a log file, without time stamp and level.
std::vector<std::string> Entries(const std::filesystem::path& file)
{
    std::vector<std::string> entries;
    std::istringstream in(ScopedTempDir::Read(file));
    // The levels are padded to seven characters, so the message starts at the same column on each
    // line and is the second group.
    const std::regex form(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (ERROR  |WARNING|INFO   ) (.*))");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        // The whole line must match. A line of another form is kept with a mark, so the comparison
        // with the expected list fails visibly instead of missing it.
        if (std::regex_match(line, m, form))
            entries.push_back(m[2]);
        else
            entries.push_back("<unexpected form> " + line);
    }
    return entries;
}

// A named operation traced as the program's operations are.
HRESULT TracedOperation(CRKLog& log, bool fail)
{
    static const wchar_t* const kName = L"CCatalog::Compact";
    // Writes "Entering" when made and "Exiting" when destroyed. It stands outside the try block,
    // so its last entry comes after the result or the error has been logged.
    std::unique_ptr<RKLogEnterFunction> trace = std::make_unique<RKLogEnterFunction>(log, kName);
    try {
        if (fail)
            throw CVQError(E_ACCESSDENIED, L"");
        log.LogExitResult(kName, S_OK);
        return S_OK;
    } catch (const CVQError& e) {
        log.LogVQError(kName, e);
        return e.GetCode();
    }
}

} // namespace

TEST(CRKLog, EntryFormats)
{
    ScopedTempDir dir;
    CRKLog log;
    log.Open(L"scan.log", dir.WPath() + L"/"); // no second separator
    ASSERT_NE(log.GetHandle(), 0u);
    // Opening a log also adds its path to the files attached to a crash report, here with a single
    // separator between folder and name.
    const auto attached = qbwin::GetCrashReportLogFiles();
    EXPECT_NE(std::find(attached.begin(), attached.end(), dir.WPath("scan.log")), attached.end());

    // Common codes are written by name and others as eight hex digits, so the plain 2 below
    // becomes 0x00000002.
    log.LogExitResult(L"A::B", E_FAIL);
    log.LogExitResult(L"A::B", static_cast<HRESULT>(0x80070002));
    log.LogExitResult(L"A::B", S_OK);
    log.LogExitResult(L"A::B", S_FALSE);
    log.LogExitResult(L"A::B", E_UNEXPECTED);
    log.LogExitResult(L"A::B", E_INVALIDARG);
    log.LogExitResult(L"A::B", 2);
    log.LogVQError(L"A::B", CVQError(E_ACCESSDENIED, L""));
    // The description is text and not a format: its %s must come out unchanged. The line break at
    // its end is cut off, which keeps the entry on one line.
    log.LogVQError(L"A::B", CVQError(static_cast<HRESULT>(0x8080000B), L"Cannot open %s.\r\n"));
    log.LogGPF(L"A::B");
    // Used as a format, "% d" would be a conversion without an argument.
    log.LogPair(2, L"description: ", L"50% done");
    log.LogFormat(4, L"%s has %d items", L"Catalogue \u00e9", 3);
    log.Close();
    log.LogEntry(1, L"after close: dropped");

    const std::vector<std::string> expected = {
        "Exiting function. Result code: E_FAIL",
        "Exiting function. Result code: 0x80070002",
        "Exiting function. Result code: S_OK",
        "Exiting function. Result code: S_FALSE",
        "Exiting function. Result code: E_UNEXPECTED",
        "Exiting function. Result code: E_INVALIDARG",
        "Exiting function. Result code: 0x00000002",
        "CVQError object logged. Function: A::B.  Code: 0x80070005.  Description: <no description set>",
        "CVQError object logged. Function: A::B.  Code: 0x8080000b.  Description: Cannot open %s.",
        "GPF or unknown exception. Function: A::B. ",
        "description: 50% done",
        "Catalogue \xC3\xA9 has 3 items",
    };
    EXPECT_EQ(Entries(dir.Path() / "scan.log"), expected);
}

TEST(CRKLog, DefaultLevelKeepsErrorsAndDropsTracing)
{
    ScopedTempDir dir;
    CRKLog log;
    log.Open(L"q.log", dir.WPath());
    EXPECT_EQ(TracedOperation(log, false), S_OK); // level 4: everything
    BT_SetLogLevel(log.GetHandle(), 2);
    // At level 2 the failing run leaves only its error entry. The entering and exiting lines are
    // dropped, while the warning written below at level 2 still passes.
    EXPECT_EQ(TracedOperation(log, true), E_ACCESSDENIED);
    log.LogGPF(L"X::Y");
    log.LogEntry(2, L"a warning");
    log.Close();
    const std::vector<std::string> expected = {
        "Entering: CCatalog::Compact",
        "Exiting function. Result code: S_OK",
        "Exiting: CCatalog::Compact",
        "CVQError object logged. Function: CCatalog::Compact.  Code: 0x80070005.  Description: <no description set>",
        "GPF or unknown exception. Function: X::Y. ",
        "a warning",
    };
    EXPECT_EQ(Entries(dir.Path() / "q.log"), expected);
}

TEST(CRKLog, ReopeningMovesToTheNewFile)
{
    ScopedTempDir dir;
    CRKLog log;
    log.Open(L"one.log", dir.WPath());
    const BT_LOGHANDLE first = log.GetHandle();
    log.LogEntry(1, L"in one");
    log.Open(L"two.log", dir.WPath());
    // The handles must differ, or the late entry for the old one would end up in two.log.
    EXPECT_NE(log.GetHandle(), first);
    log.LogEntry(1, L"in two");
    BT_AppLogEntry(first, 1, L"old handle: dropped");
    log.Close();
    EXPECT_EQ(Entries(dir.Path() / "one.log"), std::vector<std::string>{"in one"});
    EXPECT_EQ(Entries(dir.Path() / "two.log"), std::vector<std::string>{"in two"});
}

TEST(CRKLog, ApplicationLogIsProcessWide)
{
    ScopedTempDir dir;
    OpenApplicationLog(L"quillbrook.log", dir.WPath());
    CRKLog::Instance().LogEntry(4, L"Starting application...");
    // From here on Instance() throws, so no test that runs later in the same process can use the
    // process-wide log.
    CVQSingletonHolder<CRKLog>::Destroy(); // as at exit: the file is closed
    EXPECT_EQ(Entries(dir.Path() / "quillbrook.log"), std::vector<std::string>{"Starting application..."});
    EXPECT_THROW(CRKLog::Instance(), std::logic_error);
}
