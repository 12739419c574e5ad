/*
 * Wraps a small lambda in RunScanServiceStep and checks both the returned code and what reaches
 * the log file. A thrown CVQError must come back as its own HRESULT, whether or not a log is
 * passed, and S_FALSE must pass through unchanged. Each case has its own directory, so no text
 * carries over.
 */
#include "scan/base/ScanServiceFrame.h"

#include "testsupport/database/DbTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace VQScan;

namespace {

// A file that could not be opened reads as an empty string.
std::string LogText(const dbtest::TempDir& dir)
{
    std::ifstream in(dir.Path() / "scanner.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ScanServiceFrame, TheStepIsTracedAndAThrownErrorLoggedAndAnswered)
{
    struct Case {
        const char* what;
        bool logging;
        bool throws;
        HRESULT answer;
        std::vector<std::string> lines; // in this order
    } cases[] = {
        {"success, logged", true, false, S_FALSE,
         {"Entering: CVQScanSvcTestImpl::Process", "Result code: S_FALSE", "Exiting: CVQScanSvcTestImpl::Process"}},
        {"error, logged", true, true, static_cast<HRESULT>(0x80070002),
         {"Entering: CVQScanSvcTestImpl::Process", "Function: CVQScanSvcTestImpl::Process", "no such file",
          "Exiting: CVQScanSvcTestImpl::Process"}},
        {"error, not logged", false, true, static_cast<HRESULT>(0x80070002), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dbtest::TempDir dir;
        HRESULT answer = S_OK;
        {
            // The inner scope destroys the log before the file is read back.
            CRKLog log;
            log.Open(L"scanner.log", dir.WPath());
            answer = RunScanServiceStep(c.logging ? &log : nullptr, L"CVQScanSvcTestImpl::Process", [&] {
                if (c.throws)
                    throw CVQError(static_cast<HRESULT>(0x80070002), L"no such file");
                return S_FALSE;
            });
        }
        EXPECT_EQ(answer, c.answer);
        const std::string text = LogText(dir);
        std::size_t at = 0;
        // Each search starts where the previous line was found, so a line that occurs only earlier
        // in the log fails the case.
        for (const std::string& line : c.lines) {
            at = text.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n" << text;
        }
        if (c.lines.empty()) {
            // The log was opened here too, but the step was given null, so the step's name must
            // not appear.
            EXPECT_EQ(text.find("CVQScanSvcTestImpl"), std::string::npos) << text;
        }
    }
}

} // namespace
