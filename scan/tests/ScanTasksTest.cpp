/*
 * Runs add and add-update tasks through a queue against an in-memory source and checks the
 * resulting items, the order of completion and the handling of failures. CTestSpace gives each
 * item a folder or a file driver according to g_folders, and the folder driver names the children
 * that become further tasks. Failures are injected by countdown in the space or the file driver,
 * or by a service, and CAnswers replies to the questions they raise. The space is shared by all
 * the tests through the pool, so SetUp must reset it before each one.
 */
#include "scan/base/CScanStat.h"
#include "scan/tasks/CScanTaskAddBaseImpl.h"
#include "scan/tasks/CScanTaskAddUpdateOpImpl.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/model/CISPDTestDouble.h"
#include "testsupport/model/CScanSvcTestDouble.h"

#include "scan/errors/ScanErrors.h"
#include "scan/queue/ScanQueueHelpers.h"

#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"

#include "core/log/CRKLog.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

using namespace VQScan;

namespace {

// A made-up source: the folders and their members by name; every other name is a file.
std::map<std::wstring, std::vector<std::wstring>> g_folders;

// The name is read from the task's item, so the drivers, the services and the recorded order all
// identify an item in the same way. Two items of the same name in different folders would be
// indistinguishable here.
std::wstring NameOf(const SScanQueueElement& element)
{
    CVQISPtr item;
    VQVerify(SUCCEEDED(element.task->GetIS(item)));
    return GetISStringAttr(item, L"SDARPart");
}

class CFolderDriver : public CISPDTestDouble {
public:
    CFolderDriver() : CISPDTestDouble(L"TestFolderDrv", {}, S_FALSE) { container = true; level = kISPDLevelStorage; }
    HRESULT ScanChildrenInfo(const SScanQueueElement& element, const SScanParams&, NestedElementArray& nested) override
    {
        nested.clear();
        // The space attaches this driver only to names that are in the map, so the subscript finds
        // an entry and does not insert an empty one.
        for (const std::wstring& name : g_folders[NameOf(element)])
            nested.push_back(SNestedElementInfo{name, L"", nullptr, nullptr});
        return S_OK;
    }
};

// Fails Scan for the listed names while failures are left.
class CFileDriver : public CISPDTestDouble {
public:
    CFileDriver() : CISPDTestDouble(L"TestFileDrv", {}) { level = kISPDLevelStorage; }
    HRESULT Scan(const SScanQueueElement& element, const SScanParams&) override
    {
        // Recorded before the failure check, so a failed attempt counts too: one failure followed
        // by a retry gives two entries.
        scanned.push_back(NameOf(element));
        // With failuresLeft at 1 the first scan of the name is denied and the next one succeeds,
        // which is what lets a retry finish.
        if (failuresLeft > 0 && NameOf(element) == failing) {
            --failuresLeft;
            return E_ACCESSDENIED;
        }
        return S_OK;
    }
    std::wstring failing;
    int failuresLeft = 0;
    std::vector<std::wstring> scanned;
};

// Queues a task of its own for the root on every call (as a service may), so a retry must withdraw it.
class CQueueingService : public CPlainScanSvcTestDouble {
public:
    CQueueingService() : CPlainScanSvcTestDouble(L"SS_TestQueue", 0x0100) {}
    HRESULT Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG, const SScanParams&) override
    {
        // The services run on the queued task's item as well; without this check that item would
        // queue another task and the queue would never run empty.
        if (NameOf(element) != L"root")
            return S_OK;
        auto task = std::make_shared<CScanTaskAddBaseImpl>(0, L"queued-by-service", L"AccTest");
        // The new task gets its ids from the same queue, with the id of the running task as the
        // third argument; a root task is given 0 there.
        SetTaskIds(*task, queue, element.task->GetId());
        SScanQueueElement queued;
        InheritContexts(queued, element, queue, task);
        queue.Push(queued);
        return S_OK;
    }
};

// Fails on the root with a code; leaves a description of its own with that code first, when
// it has one.
class CFailingService : public CPlainScanSvcTestDouble {
public:
    CFailingService() : CPlainScanSvcTestDouble(L"SS_TestFail", 0x0100) {}
    HRESULT Process(const SScanQueueElement& element, CScanTaskQueue&, LONG, const SScanParams&) override
    {
        if (NameOf(element) != L"root")
            return S_OK;
        // With no text of its own the service leaves the last-error object alone, so an older
        // failure may still be in it when the code is returned.
        if (!ownText.empty())
            CVQErrorGlobal::Store(CVQError(code, ownText));
        return code;
    }
    HRESULT code = E_FAIL;
    std::wstring ownText;
};

// Found by the tasks through its accessor code AccTest. Its public members are the controls of the
// tests: the drivers to attach, the services to run and the number of fills that should fail.
class CTestSpace : public CVQCoreObjectBaseImpl<CVQISPDSpaceI> {
public:
    CTestSpace() : CVQCoreObjectBaseImpl<CVQISPDSpaceI>(L"ISPDSpaceTest", 0x0100) {}
    std::wstring GetAccessorName() const override { return L"AccTest"; }
    HRESULT FillISPDArray(const SScanQueueElement& element, const SScanParams&, std::vector<CVQISPDPtr>& drivers) override
    {
        drivers.clear();
        // Fails after the array has been cleared, so the caller is left with no drivers, and
        // stores a description under the same code it returns.
        if (fillFailuresLeft > 0) {
            --fillFailuresLeft;
            CVQErrorGlobal::Store(CVQError(E_ACCESSDENIED, L"medium not ready"));
            return E_ACCESSDENIED;
        }
        // Being a key of the map makes an item a folder, even with an empty list of members; a
        // name that occurs only as a member is a file.
        if (g_folders.count(NameOf(element)))
            drivers.push_back(folder);
        else
            drivers.push_back(file);
        return S_OK;
    }
    HRESULT FillScanSvcArray(const SScanQueueElement&, const SScanParams&, std::vector<CVQScanSvcPtr>& out) override
    {
        // The same services go to every item, which is why the service doubles check for the root
        // themselves.
        out = services;
        return S_OK;
    }
    void ExcludeScanService(const std::wstring&) override {}
    void ClearExcludedScanServices() override {}

    std::shared_ptr<CFolderDriver> folder = std::make_shared<CFolderDriver>();
    std::shared_ptr<CFileDriver> file = std::make_shared<CFileDriver>();
    std::vector<CVQScanSvcPtr> services;
    int fillFailuresLeft = 0;
};

// Replies from a prepared list, in order, and records the code of each question. When the list is
// empty it answers abort, so an unexpected question ends the scan and still shows up in asked.
class CAnswers : public CVQCmdCallbackI {
public:
    void OnBreak() override {}
    LONG Notify(const SCmdCallbackInfo& info) override
    {
        asked.push_back(info.hr);
        if (answers.empty())
            return kScanAnswerAbort;
        const LONG answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<LONG> answers;
    std::vector<HRESULT> asked;
};

class CCountingBreaker : public CVQBreakerI {
public:
    // A negative breakAfter never breaks and does not count polls. With 4, the first four polls
    // return false, and the fifth and later ones return true.
    bool IsBroken() override { return breakAfter >= 0 && ++polls > breakAfter; }
    int breakAfter = -1;
    int polls = 0;
};

// Gives each test an open catalog, clean test doubles and parameters that point at them. Run plays
// the part of the scanner, and order keeps the names of the tasks that did not fail.
class ScanTasksTest : public ::testing::Test, public ItemCatalogFixture {
protected:
    static void SetUpTestSuite()
    {
        // The pool refuses a second space of the same name and version, so the registration must
        // happen only once per process.
        static const bool registered = [] {
            VQVerify(GetISPDSpacePool().Register(std::make_shared<CTestSpace>()));
            return true;
        }();
        (void)registered;
    }
    void SetUp() override
    {
        Create();
        CVQISPDSpacePtr found;
        // The lookup returns the one pooled instance, which still carries the services and failure
        // settings of the test before; they are cleared below.
        ASSERT_EQ(GetISPDSpacePool().FindByAccessorName(L"AccTest", found), S_OK);
        space = std::dynamic_pointer_cast<CTestSpace>(found);
        space->services.clear();
        space->fillFailuresLeft = 0;
        space->file->failing.clear();
        space->file->failuresLeft = 0;
        space->file->scanned.clear();
        // The default tree: root holds a and b, a holds c and d, b holds e. That makes six items,
        // five of them nested.
        g_folders = {{L"root", {L"a", L"b"}}, {L"a", {L"c", L"d"}}, {L"b", {L"e"}}};
        auto ui = std::make_shared<CVQUICntxBaseImpl>();
        ui->SetBreaker(breaker);
        params.uiContext = ui;
        params.status = std::make_shared<CScanStat>();
        params.callback = answers;
        params.catalog = Catalog();
    }
    void TearDown() override { Close(); }

    // Runs the task's queue as the scanner does: the first failure or a cancel stops it.
    HRESULT Run(const CScanTaskPtr& task)
    {
        CScanTaskQueue queue;
        SetTaskIds(*task, queue, 0);
        queue.Push(SScanQueueElement{task, std::make_shared<CScanCntxHolder>(), &queue});
        HRESULT hr = S_OK;
        while (!queue.IsEmpty()) {
            // The element is copied because it is still needed after PopFront: its name is
            // recorded at the end of the pass.
            const SScanQueueElement element = queue.Front();
            hr = element.task->Execute(element, queue, params);
            queue.PopFront();
            // This check is a poll of its own and counts towards breakAfter. A cancel replaces the
            // task's result even if the task succeeded.
            if (breaker->IsBroken())
                hr = E_ABORT;
            if (FAILED(hr))
                break;
            // Reached by any code that is not a failure, including the positive 1 of a skipped
            // item. The value returned in the end is that of the last task run, so a later S_OK
            // hides an earlier 1.
            order.push_back(NameOf(element));
        }
        return hr;
    }
    std::shared_ptr<CVQISImpl> ItemOf(const CScanTaskPtr& task)
    {
        CVQISPtr item;
        EXPECT_EQ(task->GetIS(item), S_OK);
        return std::dynamic_pointer_cast<CVQISImpl>(item);
    }
    std::vector<std::wstring> ChildNames(const CVQISPtr& item)
    {
        std::vector<std::wstring> names;
        // The children are looked up by id in the catalog module, so this also proves that each
        // one was really added there.
        for (ULONGLONG id : item->GetChildIDs()) {
            CVQISPtr child;
            EXPECT_EQ(Module()->GetIS(id, child), S_OK);
            names.push_back(GetISPathPart(child));
        }
        return names;
    }

    std::shared_ptr<CTestSpace> space;
    std::shared_ptr<CCountingBreaker> breaker = std::make_shared<CCountingBreaker>();
    std::shared_ptr<CAnswers> answers = std::make_shared<CAnswers>();
    SScanParams params;
    std::vector<std::wstring> order;
};

TEST_F(ScanTasksTest, ATreeIsScannedBreadthFirstWithItsDriversAttached)
{
    auto task = std::make_shared<CScanTaskAddBaseImpl>(0, L"root", L"AccTest");
    ASSERT_EQ(Run(task), S_OK);
    EXPECT_EQ(order, (std::vector<std::wstring>{L"root", L"a", L"b", L"c", L"d", L"e"}));
    const auto root = ItemOf(task);
    EXPECT_EQ(std::wstring(root->GetAccCode()), L"AccTest");
    // Requires all three bits of the mask to be set and ignores the other flags.
    EXPECT_EQ(root->GetFlags() & 0x46u, 0x46u);
    ASSERT_EQ(root->GetISPDs().size(), 1u);
    EXPECT_EQ(std::wstring(root->GetISPDs()[0]->GetName()), L"TestFolderDrv");
    EXPECT_EQ(ChildNames(root), (std::vector<std::wstring>{L"a", L"b"}));
    CVQISPtr a;
    ASSERT_EQ(Module()->GetIS(root->GetChildIDs()[0], a), S_OK);
    EXPECT_EQ(ChildNames(a), (std::vector<std::wstring>{L"c", L"d"}));
    EXPECT_TRUE(!a->GetAccCode() || !*a->GetAccCode()) << "children inherit the code";
    // Six counts the root as well; the nested count leaves it out: two under root, two under a and
    // one under b.
    EXPECT_EQ(params.status->GetFilesScanned(), 6);
    EXPECT_EQ(params.status->GetNestedFound(), 5);
    EXPECT_TRUE(answers->asked.empty());
}

// What the user answers about a driver failure decides the item's fate, once per phase.
TEST_F(ScanTasksTest, ADriverFailureIsAskedOnceAndTheAnswerDecides)
{
    struct Case {
        LONG answer;
        HRESULT result;
        std::vector<std::wstring> order; // tasks that completed
        int scansOfA;
    };
    // Retry scans a twice, since its single failure is used up by the first attempt. Skip scans it
    // once and still lets the task complete, so a is in the order. Abort and the unknown answer 0
    // both stop after root, but with different codes.
    const Case cases[] = {
        {kScanAnswerSkip, S_OK, {L"root", L"a", L"b", L"c", L"d", L"e"}, 1},
        {kScanAnswerRetry, S_OK, {L"root", L"a", L"b", L"c", L"d", L"e"}, 2},
        {kScanAnswerAbort, E_ABORT, {L"root"}, 1},
        {0, E_FAIL, {L"root"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Here a has no entry of its own, which makes it a file handled by the failing driver,
        // while b takes over the three leaves.
        g_folders = {{L"root", {L"a", L"b"}}, {L"b", {L"c", L"d", L"e"}}};
        space->file->failing = L"a";
        space->file->failuresLeft = 1;
        space->file->scanned.clear();
        answers->asked.clear();
        answers->answers = {c.answer};
        order.clear();
        EXPECT_EQ(Run(std::make_shared<CScanTaskAddBaseImpl>(0, L"root", L"AccTest")), c.result);
        EXPECT_EQ(order, c.order);
        // Exactly one question per run: the retried attempt succeeds and so raises no second one.
        EXPECT_EQ(answers->asked, std::vector<HRESULT>{E_ACCESSDENIED});
        EXPECT_EQ(std::count(space->file->scanned.begin(), space->file->scanned.end(), L"a"), c.scansOfA);
    }
}

TEST_F(ScanTasksTest, ARetryWithdrawsTheTasksAServiceQueuedInTheFailedAttempt)
{
    // The root is a file whose driver fails once; the service queues a task per attempt.
    space->services = {std::make_shared<CQueueingService>()};
    // An empty map turns root into a file, so no child tasks mix with those of the service.
    g_folders.clear();
    space->file->failing = L"root";
    space->file->failuresLeft = 1;
    answers->answers = {kScanAnswerRetry};
    EXPECT_EQ(Run(std::make_shared<CScanTaskAddBaseImpl>(0, L"root", L"AccTest")), S_OK);
    // One service task from the second attempt; the first attempt's was withdrawn.
    EXPECT_EQ(order, (std::vector<std::wstring>{L"root", L"queued-by-service"}));
}

TEST_F(ScanTasksTest, RetryAfterTheSpaceFailedToFillTheDriversTriesAgain)
{
    // The first fill fails and the one made by the retry succeeds. The single driver checked below
    // shows that the retry fills the list afresh instead of adding to it.
    space->fillFailuresLeft = 1;
    answers->answers = {kScanAnswerRetry};
    auto task = std::make_shared<CScanTaskAddBaseImpl>(0, L"root", L"AccTest");
    EXPECT_EQ(Run(task), S_OK);
    EXPECT_EQ(order, (std::vector<std::wstring>{L"root", L"a", L"b", L"c", L"d", L"e"}));
    EXPECT_EQ(answers->asked, std::vector<HRESULT>{E_ACCESSDENIED});
    EXPECT_EQ(ItemOf(task)->GetISPDs().size(), 1u);

    // Skip keeps the item unscanned, without children; abort ends the scan.
    order.clear();
    space->fillFailuresLeft = 1;
    answers->answers = {kScanAnswerSkip};
    task = std::make_shared<CScanTaskAddBaseImpl>(0, L"root", L"AccTest");
    // The skipped root queues no children, so it is also the last task, and its own result 1 is
    // what Run returns.
    EXPECT_EQ(Run(task), 1);
    EXPECT_EQ(order, std::vector<std::wstring>{L"root"});
    EXPECT_TRUE(ItemOf(task)->GetISPDs().empty());
    // The skip run used up the earlier failure, so it has to be armed again.
    space->fillFailuresLeft = 1;
    answers->answers = {kScanAnswerAbort};
    EXPECT_EQ(Run(std::make_shared<CScanTaskAddBaseImpl>(0, L"root", L"AccTest")), E_ABORT);
}

TEST_F(ScanTasksTest, ACancelStopsAtTheNextPoll)
{
    // The fifth poll reports the cancel. Polls made inside the tasks and those of Run share one
    // counter, so the test only requires that fewer than six tasks completed, not an exact number.
    breaker->breakAfter = 4;
    EXPECT_EQ(Run(std::make_shared<CScanTaskAddBaseImpl>(0, L"root", L"AccTest")), E_ABORT);
    EXPECT_LT(order.size(), 6u);
    // A cancel is not a failure to ask the user about.
    EXPECT_TRUE(answers->asked.empty());
}

TEST_F(ScanTasksTest, AddUpdateTasksRecordTheirItemsAndJoinTheTree)
{
    std::vector<std::uint64_t> added;
    // The task receives the address of the vector, which must therefore outlive the run. Only the
    // root task is given it here, yet all six ids arrive, so the child tasks record into the same
    // vector, with the root first.
    auto task = std::make_shared<CScanTaskAddUpdateOpImpl>(0, L"root", L"AccTest", &added);
    ASSERT_EQ(Run(task), S_OK);
    ASSERT_EQ(added.size(), 6u);
    EXPECT_EQ(added.front(), ItemOf(task)->GetID());
    for (std::uint64_t id : added) {
        CVQISPtr item;
        ASSERT_EQ(Module()->GetIS(id, item), S_OK);
        EXPECT_TRUE(item->GetFlags() & 0x200u);
    }
}

} // namespace

// Each case leaves a foreign error in the last-error object, lets a service fail on the root and
// compares the text in the question with the text in the log. A stored description may be used
// only if its code matches the one the service returned.
TEST_F(ScanTasksTest, AFailingServiceIsAskedAndLoggedWithItsOwnTextNeverAnotherFailures)
{
    struct Case {
        const char* name;
        HRESULT code;
        std::wstring ownText; // what the service left with its code, if anything
        std::wstring text;    // what the question and the log tell
    };
    // The first case stores its own text under its code. The second stores nothing and falls back
    // on the system's message. The third has a code without a system message, so the text must
    // stay empty rather than be borrowed from the earlier failure.
    const Case cases[] = {
        {"its own description", static_cast<HRESULT>(0x80860070), L"the preview cannot be made", L"the preview cannot be made"},
        {"the system's text of its code", E_ACCESSDENIED, L"", L"Access is denied."},
        {"no text at all", static_cast<HRESULT>(0x80860071), L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto service = std::make_shared<CFailingService>();
        service->code = c.code;
        service->ownText = c.ownText;
        space->services = {service};
        g_folders.clear();
        // What an earlier step left behind: another failure, with another code.
        CVQErrorGlobal::Store(CVQError(static_cast<HRESULT>(0x80860001), L"\"/some/folder\" is not a CD drive."));
        ScopedTempDir dir;
        // Declared after the directory, so it is destroyed before the directory that holds its
        // file.
        CRKLog log;
        log.Open(L"scan.log", dir.WPath());
        params.log = &log;
        params.logging = true;
        answers->asked.clear();
        answers->answers = {kScanAnswerSkip};
        std::vector<std::wstring> questionTexts;
        // Puts a recorder in front of CAnswers: it keeps the question's text, which CAnswers does
        // not store, and leaves the reply and the code to the inner object.
        struct CTexts : CVQCmdCallbackI {
            CAnswers& inner;
            std::vector<std::wstring>& texts;
            CTexts(CAnswers& a, std::vector<std::wstring>& t) : inner(a), texts(t) {}
            void OnBreak() override {}
            LONG Notify(const SCmdCallbackInfo& info) override
            {
                texts.push_back(info.text);
                return inner.Notify(info);
            }
        };
        // The wrapper refers to questionTexts, which ends with this pass of the loop, so the plain
        // callback is put back after the run.
        params.callback = std::make_shared<CTexts>(*answers, questionTexts);
        EXPECT_EQ(Run(std::make_shared<CScanTaskAddBaseImpl>(0, L"root", L"AccTest")), 1); // skipped
        // Closed before the file is read back. The parameters hold a bare pointer to this local
        // log, so that is cleared as well before the log goes out of scope.
        log.Close();
        params.log = nullptr;
        params.logging = false;
        params.callback = answers;

        EXPECT_EQ(answers->asked, std::vector<HRESULT>{c.code});
        EXPECT_EQ(questionTexts, std::vector<std::wstring>{c.text});
        const std::string logged = ScopedTempDir::Read(dir.Path() / "scan.log");
        // The line break is part of the search, so the case without text needs an empty
        // description and does not match one followed by other words.
        EXPECT_NE(logged.find("description: " + qbwin::WideToUtf8(c.text) + "\n"), std::string::npos) << logged;
        // Looks for a piece of the foreign error's text, which must not reach the log in any of
        // the cases.
        EXPECT_EQ(logged.find("CD drive"), std::string::npos) << logged;
    }
}
