/*
 * Follows scan errors from the task's list to the user and to the log. MakeScanQuestion wraps an
 * item and its errors in a callback record, and FillScanErrorRecord turns that record into display
 * texts. AskScanQuestion sends one question, returns the callback's answer and logs the errors,
 * while LogScanTaskErrors only logs them. The display and the question tell of the first error;
 * the log lists them all. MakeScanErrorFromLastError takes its text from the global error store,
 * so a test has to fill that store first.
 */
#include "scan/errors/CScanErrorInfo.h"
#include "scan/errors/ScanErrors.h"
#include "scan/queue/CScanCntxEqualPathImpl.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CAccessorTestDouble.h"
#include "testsupport/model/CISTreeTestBuilder.h"

#include "model/access/CAccessorFactory.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"

#include "core/log/CRKLog.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace VQScan;

namespace {

// A driver or service with a display name (or none).
class CNamedObject : public CVQCoreObjectBaseImpl<CVQCoreObjectI> {
public:
    // The name goes to the base class and appears in the log as the object code; the display name
    // is kept apart and appears as the origin of an error.
    CNamedObject(const wchar_t* name, std::wstring displayName)
        : CVQCoreObjectBaseImpl<CVQCoreObjectI>(name, 0x0100), m_displayName(std::move(displayName))
    {
    }

protected:
    // Returns true even for an empty display name, so the fallback to "Scan service" has to come
    // from checking the text, not the result.
    bool GetObjectTexts(std::wstring& displayName, std::wstring& description) override
    {
        displayName = m_displayName;
        description = L"reads things";
        return true;
    }

private:
    std::wstring m_displayName;
};

// Answers every question with one answer and keeps the questions.
class CAnsweringCallback : public CVQCmdCallbackI {
public:
    explicit CAnsweringCallback(LONG answer) : m_answer(answer) {}
    void OnBreak() override {}
    LONG Notify(const SCmdCallbackInfo& info) override
    {
        // Keeps a copy, so the question can still be examined after AskScanQuestion has returned.
        questions.push_back(info);
        return m_answer;
    }
    std::vector<SCmdCallbackInfo> questions;

private:
    LONG m_answer;
};

// Returns the text of each log line without its two leading fields and its level. A line of
// another form is kept with a mark in front, so it makes a comparison fail instead of vanishing.
std::vector<std::string> LogEntries(const std::filesystem::path& file)
{
    std::vector<std::string> entries;
    std::istringstream in(ScopedTempDir::Read(file));
    // Levels are padded to seven characters, followed by one space. The dot does not match a
    // carriage return, so a line containing one in its text is marked as unexpected too.
    const std::regex form(R"(\S+ \S+ (ERROR  |WARNING|INFO   ) (.*))");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        entries.push_back(std::regex_match(line, m, form) ? std::string(m[2]) : "<unexpected> " + line);
    }
    return entries;
}

class ScanErrorsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterInfOriginFactories();
        RegisterTestAccessors();
    }
    // The disc's origin path ends in a slash and its own name is empty, so the file's full path is
    // /media/user/DISC/ followed by song.mp3.
    void SetUp() override
    {
        disc = tree.Add(0, L"", VQAcc::kAccFS);
        tree.SetOrigin(disc, CVQInfOriginFSImpl(0xABCD, 5, L"/media/user/DISC/", L"DISC"));
        file = tree.Add(disc->GetID(), L"song.mp3");
    }

    // Goes through both steps, making the question and reading it back, as a receiver of the
    // callback would.
    SScanErrorDisplay Display(const ScanErrorList& errors)
    {
        SScanErrorDisplay display;
        FillScanErrorRecord(MakeScanQuestion(file, errors), display);
        return display;
    }

    CISTreeTestBuilder tree;
    CVQISImplExPtr disc, file;
    CVQCoreObjectPtr driver = std::make_shared<CNamedObject>(L"DrvMp3", L"MP3 tags");
};

TEST_F(ScanErrorsTest, TheDisplayRecordOfAQuestion)
{
    // A driver failure without text: the generic message and the driver's display name.
    SScanErrorDisplay shown = Display({{E_ACCESSDENIED, L"", driver}, {E_FAIL, L"second", nullptr}});
    EXPECT_EQ(shown.itemId, file->GetID());
    // The code comes from the first error; E_FAIL and "second" from the next one must not show.
    EXPECT_EQ(shown.hr, E_ACCESSDENIED);
    EXPECT_EQ(shown.message, L"File processing error");
    EXPECT_EQ(shown.origin, L"MP3 tags");
    EXPECT_EQ(shown.itemPath, L"/media/user/DISC/song.mp3");

    // A service failure shows the text it left; no object, or one without a display name,
    // is the scan service.
    CVQErrorGlobal::Store(CVQError(E_OUTOFMEMORY, L"index full"));
    shown = Display({MakeScanErrorFromLastError(E_OUTOFMEMORY)});
    EXPECT_EQ(shown.message, L"index full");
    EXPECT_EQ(shown.origin, L"Scan service");
    shown = Display({{E_FAIL, L"x", std::make_shared<CNamedObject>(L"SS_CRC", L"")}});
    EXPECT_EQ(shown.origin, L"Scan service");
    EXPECT_EQ(Display({MakeInternalScanError()}).message, L"Internal scan error");

    // A record whose object is no scan-error information is left as it was.
    SScanErrorDisplay untouched;
    untouched.message = L"before";
    FillScanErrorRecord(SCmdCallbackInfo(1, std::make_shared<CScanCntxEqualPathImpl>(L"/", L"/")), untouched);
    EXPECT_EQ(untouched.message, L"before");
    EXPECT_EQ(CScanErrorInfo::From(nullptr), nullptr);
}

TEST_F(ScanErrorsTest, OneQuestionAboutTheFirstErrorThenThreeLogLinesPerError)
{
    ScopedTempDir dir;
    CRKLog log;
    log.Open(L"scan.log", dir.WPath());
    auto callback = std::make_shared<CAnsweringCallback>(kScanAnswerSkip);
    SScanParams params;
    params.callback = callback;
    // The parameters hold a plain pointer, so the log has to outlive their use.
    params.log = &log;
    params.logging = true;

    // The cast is needed because the constant does not fit a signed 32-bit HRESULT, and braces do
    // not allow the narrowing.
    const ScanErrorList errors = {{E_ACCESSDENIED, L"", driver}, {static_cast<HRESULT>(0x80860066), L"no tags", nullptr}};
    EXPECT_EQ(AskScanQuestion(file, errors, params), kScanAnswerSkip);
    // Closed before the file is read, so that no entry is still waiting to be written.
    log.Close();

    ASSERT_EQ(callback->questions.size(), 1u);
    const SCmdCallbackInfo& question = callback->questions[0];
    EXPECT_EQ(question.kind, 1);
    EXPECT_EQ(question.code, 134);
    EXPECT_EQ(question.hr, E_ACCESSDENIED);
    const auto info = CScanErrorInfo::From(question.object);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetIS(), file);
    EXPECT_EQ(info->GetFailingObject(), driver);

    // Two errors give 2 + 3 * 2 = 8 entries. The log keeps the empty description as it is, where
    // the display would show the generic message.
    const std::vector<std::string> expected = {
        "Entering: VQScan::CScanTaskBaseImpl::_LogScanTaskErrors",
        "Exiting function. Result code: 0x80070005",
        "description: ",
        "object code: DrvMp3",
        "Exiting function. Result code: 0x80860066",
        "description: no tags",
        "object code: <none>",
        "Exiting: VQScan::CScanTaskBaseImpl::_LogScanTaskErrors",
    };
    EXPECT_EQ(LogEntries(dir.Path() / "scan.log"), expected);

    // Without the logging flag nothing is written.
    CRKLog quiet;
    quiet.Open(L"quiet.log", dir.WPath());
    // The log is open and attached, so the flag alone keeps the file empty.
    params.log = &quiet;
    params.logging = false;
    LogScanTaskErrors(errors, params);
    quiet.Close();
    EXPECT_TRUE(LogEntries(dir.Path() / "quiet.log").empty());
}

TEST_F(ScanErrorsTest, ErrorTextsAreOneLineWhereverTheyAreShown)
{
    // A failure thrown without a stored text carries the system's message text, which ends
    // in a line break.
    CVQErrorGlobal::Store(CVQError());
    // The store was emptied just before, so the thrown error cannot pick up a text left by an
    // earlier failure.
    try {
        ThrowIfFailed(E_FAIL);
    } catch (const CVQError& error) {
        CVQErrorGlobal::Store(error);
    }
    // Makes sure that the stored text really ends in a line break; without one, the checks below
    // would prove nothing.
    ASSERT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), L"Unspecified error\r\n");
    // Covers a text from the store, the same text given directly, and one ending in a lone
    // carriage return.
    const ScanErrorList cases = {MakeScanErrorFromLastError(E_FAIL), {E_FAIL, L"Unspecified error\r\n", driver},
                                 {E_FAIL, L"Unspecified error\r", nullptr}};
    for (const SScanError& error : cases) {
        EXPECT_EQ(Display({error}).message, L"Unspecified error");
        EXPECT_EQ(MakeScanQuestion(file, {error}).text, L"Unspecified error");
    }
    ScopedTempDir dir;
    CRKLog log;
    log.Open(L"scan.log", dir.WPath());
    SScanParams params;
    params.log = &log;
    params.logging = true;
    LogScanTaskErrors(cases, params);
    log.Close();
    const std::vector<std::string> lines = LogEntries(dir.Path() / "scan.log");
    // Three errors give 2 + 3 * 3 = 11 lines. A line feed left in a text would split an entry and
    // raise the count; a lone carriage return would not, so the loop looks for it.
    EXPECT_EQ(lines.size(), 2 + 3 * cases.size()); // entering, three lines an error, exiting
    for (const std::string& line : lines)
        EXPECT_TRUE(line.find('\r') == std::string::npos && !line.starts_with("<unexpected>")) << line;
}

} // namespace
