/*
 * Runs the scan and update commands against a test catalogue and drive without any dialog, and
 * checks what they leave behind: items, media sessions, questions and warnings. The fixture puts
 * recording doubles for the progress, the repair offer and the drive preparer into the seams it
 * hands to each command, so the path a command took can be read from what they collected. A scan
 * error goes from the scanner to the callback and from there to the questioner, unless the
 * headless context answers it first. Other tests drive the run, its end state, the callback and
 * the exclusion parser directly.
 */
#include "services/commands/scan/CVQCmdCallbackScanImpl.h"
#include "services/commands/scan/CVQCommandScanImpl.h"
#include "services/commands/scan/CVQCommandUpdateImpl.h"
#include "testsupport/services/CVQUIQuestionerScanHeadlessImpl.h"
#include "testsupport/services/HeadlessScanSeams.h"
#include "services/commands/scan/UpdateCleanerExclusions.h"

#include "testsupport/model/CISPDTestDouble.h"
#include "testsupport/model/CScanSvcTestDouble.h"
#include "testsupport/scan/ScannerFixture.h"

#include "scan/cdaudio/CVQCmdCDDBMultipleDisksInfo.h"
#include "scan/errors/CScanErrorInfo.h"
#include "scan/errors/SScanError.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"
#include "catalog/sessions/CCatModuleI.h"

#include "model/attributes/ISAttrFactory.h"
#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/categories/CVQCtgIDBufSerializer.h"
#include "core/archive/VQArchive.h"

#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"

#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Reads every file that ends in ".bad" as a failure, so that a scan has an item to ask about.
class CFailingDriver : public CISPDTestDouble {
public:
    CFailingDriver() : CISPDTestDouble(L"DrvFailCmd", {}, S_FALSE)
    {
        // The headless scan test expects this same code in the session entry of the failed file,
        // so the two have to change together.
        scanResult = E_ACCESSDENIED;
        // Only the end of the name counts and the case matters, so a bare name and a full path are
        // treated alike: broken.bad fails, a.txt is read.
        fileTest = [](const std::wstring& name) { return name.ends_with(L".bad"); };
    }
};

// Answers every question the same way and keeps the questions.
class CQuestionerDouble : public CVQUIQuestionerI {
public:
    void Ask(const SUIQuestion& question, SUIAnswer& answer) override
    {
        asked.push_back(question);
        answer.answer = reply;
    }
    // Cancel is the default, so a test that sets no reply and passes the plain context stops at
    // its first question. The failed-scan test depends on this.
    UINT reply = UIANSWER_CANCEL;
    std::vector<SUIQuestion> asked;
};

// Keeps each failure warning and declines the repair, so a failed scan ends with its warning. The
// two vectors grow together: warnings[i] and catalogs[i] come from the same call.
class CRepairOfferDouble : public CCatalogRepairOfferI {
public:
    void OnScanFailed(std::uintptr_t, const std::wstring& text, const CVQCatalogPtr& catalog) override
    {
        warnings.push_back(text);
        catalogs.push_back(catalog);
    }
    bool AskRepair(std::uintptr_t, const std::wstring&) override { return false; }
    HRESULT RunRepair(std::uintptr_t, const CVQUICntxPtr&, const CVQCatalogPtr&) override { return E_NOTIMPL; }
    void TellRepaired(std::uintptr_t, const std::wstring&) override {}
    std::vector<std::wstring> warnings;
    std::vector<CVQCatalogPtr> catalogs;
};

// Notes the root before it answers, so a refused drive shows up in roots as well. A test sets
// ready to false to stop a command before it scans.
class CDrivePreparerDouble : public CScanDrivePreparerI {
public:
    bool PrepareDrive(std::uintptr_t, const std::wstring& root) override
    {
        roots.push_back(root);
        return ready;
    }
    bool ready = true;
    std::vector<std::wstring> roots;
};

// The headless progress, keeping every request it was given.
class CProgressRecorder : public CScanProgressDisplayI {
public:
    SScanRunEnd Show(CScanRun& run, const CVQScanLogRTUIPtr& sink) override
    {
        // The request is copied before the run starts, but its status is a shared pointer. The
        // kept copy therefore shows the counters as they stand after the run.
        requests.push_back(run.GetRequest());
        sinks.push_back(sink);
        return CScanProgressHeadlessImpl(onWorker).Show(run, sink);
    }
    // False runs the scan on the calling thread, true on a worker. It is read at each Show, so a
    // test can switch it between two commands.
    bool onWorker = false;
    std::vector<SScanRunRequest> requests;
    std::vector<CVQScanLogRTUIPtr> sinks;
};

// Base of the command tests. A test adjusts scan, the seams or the doubles first, then builds a
// command with ScanCommand or UpdateCommand and runs it, mostly through RunHeadless.
class ScanCommandTest : public CScannerFixture {
protected:
    static void SetUpTestSuite()
    {
        CScannerFixture::SetUpTestSuite();
        // The set-up of the suite runs again for each fixture class derived from this one, while
        // the pools outlive a suite. The static local keeps the driver and the service from being
        // registered a second time.
        static const bool registered = [] {
            VQVerify(GetISPDPool().Register(std::make_shared<CFailingDriver>()));
            VQVerify(GetScanSvcPool().Register(FailingService()));
            return true;
        }();
        (void)registered;
    }

    void SetUp() override
    {
        // The base comes first, because the steps below work on members inherited from it, such as
        // the catalogue, the profiles and the root id.
        CScannerFixture::SetUp();
        // Asked through a virtual method, so that a derived fixture can leave the module out
        // before any command exists.
        if (WithMediaReader()) {
            ASSERT_EQ(catalog->LoadModule(GUID_CM_ISMediaReader), S_OK);
        }
        // Three of the headless seams are replaced by the recording doubles. The others stay as
        // MakeHeadlessScanSeams made them.
        seams = MakeHeadlessScanSeams(false);
        seams.progress = progress;
        seams.repairOffer = repair;
        seams.drivePreparer = preparer;
        ui->SetBreaker(breaker);
        ui->SetQuestioner(questioner);
        scan.profile = profiles.GetDefaultProfile();
        // The empty relative path stands for the whole drive, so a scan takes in everything a test
        // wrote to it and adds the new entry below the root.
        scan.paths = {At("")};
        scan.parentId = rootId;
    }

    virtual bool WithMediaReader() const { return true; }
    // Registered once for the process, armed by the test that wants it to fail.
    static const std::shared_ptr<CFailingScanSvc>& FailingService()
    {
        // The pool and the tests share this one object, so setting armed on it reaches the service
        // that is already registered.
        static const auto service = std::make_shared<CFailingScanSvc>(false);
        return service;
    }
    void TearDown() override
    {
        // The service outlives the test. Left armed, it would go on failing in the scans of the
        // tests that follow. This also runs when an assertion has ended the test early.
        FailingService()->armed = false;
        CScannerFixture::TearDown();
    }
    // The items of the catalogue as a save writes them.
    DWORD SavedItemCount()
    {
        EXPECT_EQ(catalog->Save(), S_OK);
        return ItemCount();
    }

    // Fetches the module anew on each call. It is of use only in a fixture that loads the media
    // reader, since the expectation on GetModule fails otherwise.
    std::shared_ptr<VQReadISMedia::CCatModuleI> Sessions()
    {
        CVQCatModulePtr module;
        EXPECT_TRUE(catalog->GetModule(GUID_CM_ISMediaReader, &module));
        return VQQueryInterface<VQReadISMedia::CCatModuleI>(module, IID_VQReadISMediaCatModuleI);
    }
    std::size_t SessionCount()
    {
        std::size_t count = 0;
        EXPECT_TRUE(Sessions()->GetSessionCount(count));
        return count;
    }
    std::shared_ptr<CVQCommandScanImpl> ScanCommand()
    {
        // Built from the members as they are at this moment, so changes to scan or seams belong
        // before the call.
        return std::make_shared<CVQCommandScanImpl>(catalog, scan, seams);
    }
    // An update of the whole disc entry below the root, built without its dialog.
    std::shared_ptr<CVQCommandUpdateImpl> UpdateCommand(std::uint64_t entryId, LONG options,
                                                        const std::wstring& exclusions, bool suppress = false)
    {
        // Starts from the default settings and changes the exclusions alone. An empty string
        // therefore means that nothing is excluded, not that the default list applies.
        CVQAppSettings settings;
        settings.m_strUpdateCleanerExclusions = exclusions;
        SUpdateCommandParams update;
        update.profile = profiles.GetDefaultProfile();
        // Pairs the path on the drive with the id of the catalogue entry that stands for it. The
        // id has to come from an earlier scan of the same path.
        update.entries = {{At(""), entryId}};
        update.paths = {At("")};
        update.options = options;
        update.parentId = rootId;
        update.suppressWarnings = suppress;
        return std::make_shared<CVQCommandUpdateImpl>(catalog, update, settings, seams);
    }
    // The command as the shell runs it without a user: the scan's questions answered Ignore.
    bool RunHeadless(CVQCommandI& command)
    {
        // The wrapper answers the scan's error questions itself and lets others through to the
        // questioner of ui. The question about vanished items arrives that way, which is why the
        // tests for it can set a reply and still run headless.
        return command.Execute(std::make_shared<CVQUICntxScanHeadlessImpl>(ui));
    }

    // The test framework builds a new fixture object for each test, so these doubles start with
    // empty recordings.
    std::shared_ptr<CVQUICntxBaseImpl> ui = std::make_shared<CVQUICntxBaseImpl>();
    std::shared_ptr<CQuestionerDouble> questioner = std::make_shared<CQuestionerDouble>();
    std::shared_ptr<CProgressRecorder> progress = std::make_shared<CProgressRecorder>();
    std::shared_ptr<CRepairOfferDouble> repair = std::make_shared<CRepairOfferDouble>();
    std::shared_ptr<CDrivePreparerDouble> preparer = std::make_shared<CDrivePreparerDouble>();
    SScanCommandSeams seams;
    SScanCommandParams scan;
};

TEST_F(ScanCommandTest, AHeadlessScanRecordsOneSessionAndNamesTheEntry)
{
    // Both rounds work on the same catalogue and drive, so the second one adds another entry and
    // another session to those of the first.
    for (const bool onWorker : {false, true}) {
        SCOPED_TRACE(onWorker ? "on a worker" : "on the calling thread");
        progress->onWorker = onWorker;
        // This is 0 in the first round and 1 in the second, because the session of the first round
        // stays in the catalogue.
        const std::size_t sessionsBefore = SessionCount();
        drive.Write("docs/a.txt", "alpha");
        drive.Write("docs/broken.bad", "x");

        const auto command = ScanCommand();
        ASSERT_TRUE(RunHeadless(*command));

        // The unreadable file was skipped: asked nobody, logged in the sink.
        EXPECT_TRUE(questioner->asked.empty());
        ASSERT_EQ(progress->sinks.size(), 1u);
        const std::vector<std::wstring> lines = progress->sinks.back()->GetLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(L"broken.bad"), std::wstring::npos) << qbwin::WideToUtf8(lines[0]);
        // The root reaches the preparer with a closing slash that the requested path does not
        // have. The session's scan path below has it too.
        EXPECT_EQ(preparer->roots, std::vector<std::wstring>{At("") + L"/"});
        EXPECT_TRUE(repair->warnings.empty());

        const std::uint64_t entryId = command->GetResultISID();
        ASSERT_NE(entryId, 0u);
        const CVQISPtr entry = Item(entryId);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(GetISStringAttr(entry, L"SDAAls"), L"DISC"); // the volume's label
        ASSERT_NE(Walk(entry, {L"docs", L"a.txt"}), nullptr);

        // One session of type scan, rooted at the new entry, with the item that failed.
        ASSERT_EQ(SessionCount(), sessionsBefore + 1);
        VQReadISMedia::CSessionInfoPtr session;
        // Sessions are indexed from 0, so the count taken before the scan is the index of the
        // session it added: with 1 session before, index 1 is the new one.
        ASSERT_TRUE(Sessions()->GetSession(sessionsBefore, session));
        std::uint64_t root = 0;
        std::int32_t type = -1;
        std::wstring path;
        std::uint32_t files = 0;
        ASSERT_TRUE(session->GetRootIS(root) && session->GetType(type) && session->GetScanPath(path) &&
                    session->GetFilesScanned(files));
        EXPECT_EQ(root, entryId);
        EXPECT_EQ(type, VQReadISMedia::kSessionScan);
        EXPECT_EQ(path, At("") + L"/");
        // Compares the stored session with the live counter of the run, which the recorded request
        // still shares.
        EXPECT_EQ(files, static_cast<std::uint32_t>(progress->requests.back().status->GetFilesScanned()));
        EXPECT_GE(files, 4u); // entry, docs, a.txt, broken.bad
        VQReadISMedia::CSession entries;
        // The entries are looked up by the session's own id, not by the index used to find the
        // session.
        ASSERT_TRUE(Sessions()->GetSessionEntries(session->GetID(), entries));
        ASSERT_EQ(entries.GetCount(), 1u);
        VQReadISMedia::SSessionEntry failed;
        ASSERT_TRUE(entries.GetEntry(0, failed));
        // A skipped file still gets its item in the catalogue, and the session entry points to
        // that item by id.
        EXPECT_EQ(failed.itemId, Walk(entry, {L"docs", L"broken.bad"})->GetID());
        EXPECT_EQ(failed.result, E_ACCESSDENIED);
        // The next round again expects exactly one sink and one root. The requests may pile up, as
        // only the last one is read.
        progress->sinks.clear();
        preparer->roots.clear();
    }
}

TEST_F(ScanCommandTest, ACancelledScanIsFalseWithoutWarningNorSession)
{
    drive.Write("a.txt", "alpha");
    breaker->limit = 0; // broken at the first poll
    // Taken after a save and compared with the same measure after the cancel, so anything of a
    // half-built entry that stayed behind would show as a difference.
    const DWORD items = SavedItemCount();
    const auto command = ScanCommand();
    EXPECT_FALSE(RunHeadless(*command));
    EXPECT_EQ(command->GetResultISID(), 0u);
    EXPECT_TRUE(repair->warnings.empty());
    EXPECT_EQ(SessionCount(), 0u);
    EXPECT_EQ(SavedItemCount(), items);
}

TEST_F(ScanCommandTest, AFailedScanWarnsAndOffersTheRepair)
{
    // The questioner of a context without a user cancels: the scan stops at the unreadable
    // file, which is a failure, not a cancel.
    drive.Write("broken.bad", "x");
    const DWORD items = SavedItemCount();
    const auto command = ScanCommand();
    // The context is passed bare, not in the headless wrapper. The question about broken.bad
    // therefore reaches the questioner double, whose default reply is Cancel.
    EXPECT_FALSE(command->Execute(ui));
    ASSERT_EQ(questioner->asked.size(), 1u);
    EXPECT_EQ(questioner->asked[0].id, 1u);
    // The expected text is loaded from the resources by the command's own id, so a new wording
    // does not break the test.
    EXPECT_EQ(repair->warnings, std::vector<std::wstring>{LoadResStringOrThrow(CVQCommandScanImpl::kScanFailedTextId)});
    ASSERT_EQ(repair->catalogs.size(), 1u);
    EXPECT_EQ(repair->catalogs[0], catalog);
    EXPECT_EQ(command->GetResultISID(), 0u);
    EXPECT_EQ(SessionCount(), 0u); // abandoned
    EXPECT_EQ(SavedItemCount(), items);
}

// The service's words travel from the worker to the caller of the run without windows, on
// the calling thread or on a worker: kept in how the run ended, a failure and not a cancel.
TEST_F(ScanCommandTest, AFailedRunKeepsTheWorkersWordsForTheCaller)
{
    drive.Write("a.txt", "alpha");
    FailingService()->armed = true;
    for (const bool onWorker : {false, true}) {
        SCOPED_TRACE(onWorker);
        // Filled by hand, as no command is involved here. Each round gets its own status and
        // scanner, so the second run takes over nothing from the first.
        SScanRunRequest request;
        request.status = std::make_shared<VQScan::CScanStat>();
        request.callback = answers;
        request.catalog = catalog;
        request.uiContext = ui;
        request.scanner = std::make_shared<VQScan::CISScanner>();
        request.configurator = params.profile;
        request.parentId = rootId;
        request.paths = {At("")};
        CScanRun run(request);
        // Show hands back the end of the run by value, so it has to wait for the worker. No sink
        // is needed: null is accepted here.
        const SScanRunEnd end = CScanProgressHeadlessImpl(onWorker).Show(run, nullptr);
        EXPECT_FALSE(end.Succeeded());
        // Nobody asked to stop, so the E_FAIL below counts as a failure.
        EXPECT_FALSE(end.Cancelled());
        EXPECT_EQ(end.result, E_FAIL);
        EXPECT_EQ(end.FailureText(), CFailingScanSvc::kFailure);
        EXPECT_EQ(run.GetResultISID(), 0u);
    }
}

// One rule for how a run ended: a success stays a success whatever the user asked; a failure
// is a cancel only when the user asked to stop.
TEST(ScanRunEnd, SuccessCancelAndFailure)
{
    struct Case {
        HRESULT result;
        bool stopAsked;
        bool succeeded, cancelled, failed;
    };
    // The code alone does not decide. E_ABORT without a request to stop is a failure, while E_FAIL
    // after such a request is a cancel. S_FALSE counts as success like S_OK, and S_OK stays a
    // success even when a stop was asked for.
    const Case cases[] = {
        {S_OK, false, true, false, false},   {S_FALSE, false, true, false, false},
        {S_OK, true, true, false, false},    {E_ABORT, true, false, true, false},
        {E_ABORT, false, false, false, true}, {E_FAIL, false, false, false, true},
        {E_FAIL, true, false, true, false},
    };
    for (const Case& c : cases) {
        SScanRunEnd end;
        end.result = c.result;
        end.stopAsked = c.stopAsked;
        EXPECT_EQ(end.Succeeded(), c.succeeded) << std::hex << c.result << " " << c.stopAsked;
        EXPECT_EQ(end.Cancelled(), c.cancelled) << std::hex << c.result << " " << c.stopAsked;
        EXPECT_EQ(end.Failed(), c.failed) << std::hex << c.result << " " << c.stopAsked;
    }
    // A run's words: thrown, or its thread's last error when that holds the answered code.
    const SScanRunEnd thrown = RunScanWork([]() -> HRESULT { throw CVQError(E_ACCESSDENIED, L"denied"); });
    EXPECT_EQ(thrown.result, E_ACCESSDENIED);
    EXPECT_EQ(thrown.FailureText(), L"denied");
    // The work returns the code that Store gives back, so the thread's last error and the answer
    // agree, and the stored words are taken over.
    const SScanRunEnd answered =
        RunScanWork([] { return CVQErrorGlobal::Store(CVQError(E_ACCESSDENIED, L"answered")); });
    EXPECT_EQ(answered.FailureText(), L"answered");
    // The last error holds E_OUTOFMEMORY but the work answers E_FAIL. As the codes differ, the
    // stored words belong to something else and are dropped: the result stays E_FAIL and its text
    // is empty.
    const SScanRunEnd stale = RunScanWork([] {
        CVQErrorGlobal::Store(CVQError(E_OUTOFMEMORY, L"another failure's"));
        return E_FAIL;
    });
    EXPECT_EQ(stale.result, E_FAIL);
    EXPECT_EQ(stale.FailureText(), L"");
    // A success carries no failure object at all, not merely one without words.
    EXPECT_FALSE(RunScanWork([] { return S_OK; }).failure);
}

TEST_F(ScanCommandTest, NothingIsScannedWithoutAReadyDrive)
{
    drive.Write("a.txt", "alpha");
    // The refusal ends the command with false and without a warning. The root recorded below shows
    // that the preparer was asked first.
    preparer->ready = false;
    const auto command = ScanCommand();
    EXPECT_FALSE(RunHeadless(*command));
    EXPECT_EQ(preparer->roots, std::vector<std::wstring>{At("") + L"/"});
    EXPECT_EQ(command->GetResultISID(), 0u);
    EXPECT_TRUE(repair->warnings.empty());
    EXPECT_EQ(SessionCount(), 0u); // the session opened for the run is not kept
}

// SetUp runs on the finished object, so its virtual call finds this override. A call from a
// constructor of the base would not.
class ScanCommandWithoutReaderTest : public ScanCommandTest {
protected:
    bool WithMediaReader() const override { return false; }
};

TEST_F(ScanCommandWithoutReaderTest, ACatalogueWithoutTheMediaReaderIsNotScanned)
{
    drive.Write("a.txt", "alpha");
    const auto command = ScanCommand();
    EXPECT_FALSE(RunHeadless(*command));
    // Both recordings are empty, so the command gives up before it prepares the drive or shows any
    // progress. A missing module does not lead to the repair offer either.
    EXPECT_TRUE(progress->requests.empty());
    EXPECT_TRUE(preparer->roots.empty());
    EXPECT_TRUE(repair->warnings.empty());
}

TEST_F(ScanCommandTest, AScanErrorIsLoggedAndAnsweredAsTheUserChose)
{
    struct Case {
        bool suppress;
        UINT reply;
        LONG expected;
        std::size_t asked;
    };
    // With warnings suppressed the answer is Skip and the reply is never asked for. Otherwise
    // Retry gives Retry, Ignore gives Skip, and the remaining replies abort. That includes
    // UIANSWER_SKIP, which is not the scan's own Skip answer.
    const Case cases[] = {
        {true, UIANSWER_RETRY, VQScan::kScanAnswerSkip, 0},   {false, UIANSWER_RETRY, VQScan::kScanAnswerRetry, 1},
        {false, UIANSWER_IGNORE, VQScan::kScanAnswerSkip, 1}, {false, UIANSWER_CANCEL, VQScan::kScanAnswerAbort, 1},
        {false, UIANSWER_SKIP, VQScan::kScanAnswerAbort, 1},  {false, UIANSWER_OK, VQScan::kScanAnswerAbort, 1},
    };
    drive.Write("docs/a.txt", "alpha");
    std::uint64_t entryId = 0;
    // A real scan supplies the item, because the question has to name the full path of the file
    // the error belongs to.
    ASSERT_EQ(Scan({At("")}, entryId), S_OK);
    const CVQISPtr item = Walk(Item(entryId), {L"docs", L"a.txt"});
    ASSERT_NE(item, nullptr);
    SCmdCallbackInfo error(1, std::make_shared<VQScan::CScanErrorInfo>(item, nullptr));
    error.code = CVQCmdCallbackScanImpl::kNotifyScanError;
    error.hr = E_ACCESSDENIED;
    error.text = L"access denied";

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "suppress " << c.suppress << ", reply " << c.reply);
        questioner->asked.clear();
        questioner->reply = c.reply;
        const auto sink = std::make_shared<CVQScanLogRTUI>();
        CVQCmdCallbackScanImpl callback(ui, sink, c.suppress);
        EXPECT_EQ(callback.Notify(error), c.expected);
        // The error is logged once in each case, whether the user was asked or not.
        EXPECT_EQ(sink->GetCount(), 1u);
        ASSERT_EQ(questioner->asked.size(), c.asked);
        if (c.asked != 0) {
            EXPECT_EQ(questioner->asked[0].id, CVQCmdCallbackScanImpl::kScanErrorQuestion);
            EXPECT_NE(questioner->asked[0].message.find(At("docs/a.txt")), std::wstring::npos);
            EXPECT_NE(questioner->asked[0].detail.find(L"access denied"), std::wstring::npos);
        }
    }
    // Without a user, the scan's questions are answered Ignore.
    CVQCmdCallbackScanImpl headless(std::make_shared<CVQUICntxScanHeadlessImpl>(ui), nullptr, false);
    // Cancel would turn into Abort if the question got through to ui. The Skip expected next shows
    // that the wrapper answered it. This callback has no sink, so an error without a log is
    // covered as well.
    questioner->reply = UIANSWER_CANCEL;
    EXPECT_EQ(headless.Notify(error), VQScan::kScanAnswerSkip);
    // Any other notification is answered 0.
    error.code = 77;
    EXPECT_EQ(headless.Notify(error), 0);
}

TEST_F(ScanCommandTest, TheDiscChoiceIsWrittenBackAlsoAfterAnError)
{
    // Notes what it was shown before it throws, so seen can be checked in the failing case too. It
    // sets chosen even when it returns false, which shows that the pick of a refused dialog is not
    // used.
    class CChooser : public CAudioCDMatchChooserI {
    public:
        bool Choose(const std::vector<VQCDDB::SDiscInfo>& discs, LONG current, LONG& chosen) override
        {
            seen = {static_cast<LONG>(discs.size()), current};
            if (fail)
                throw CVQError(E_FAIL, L"no dialog");
            chosen = pick;
            return ok;
        }
        bool ok = true;
        bool fail = false;
        LONG pick = 2;
        // A list has no negative size, so this start value cannot be mistaken for a real call.
        std::pair<LONG, LONG> seen{-1, -1};
    };
    struct Case {
        bool ok;
        bool fail;
        LONG expected;
    };
    // Each case starts at index 1 and the chooser picks 2. Accepted, the index becomes 2; refused
    // or failed, it stays 1. The exception does not leave Notify, which answers 0 in all three
    // cases.
    const Case cases[] = {{true, false, 2}, {false, false, 1}, {true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ok " << c.ok << ", fail " << c.fail);
        auto discs = std::make_shared<CVQCmdCDDBMultipleDisksInfo>(std::vector<VQCDDB::SDiscInfo>(3));
        discs->SetSelectedIndex(1);
        auto chooser = std::make_shared<CChooser>();
        chooser->ok = c.ok;
        chooser->fail = c.fail;
        CVQCmdCallbackScanImpl callback(ui, nullptr, false, chooser);
        SCmdCallbackInfo info(1, discs);
        info.code = kCmdNotifyCDDBMultipleDiscs;
        EXPECT_EQ(callback.Notify(info), 0);
        EXPECT_EQ(chooser->seen, (std::pair<LONG, LONG>{3, 1}));
        EXPECT_EQ(discs->GetSelectedIndex(), c.expected);
    }
}

TEST_F(ScanCommandTest, UpdateExclusionsComeFromTheSetting)
{
    std::vector<std::wstring> attributes;
    std::vector<GUID> modules;
    // The prefix is taken in small or capital letters and the blank after a comma is ignored. An
    // entry without a known prefix, such as bogus, and one without a value, such as the last, are
    // dropped without an error.
    ParseUpdateCleanerExclusions(L"attr:SDAAls, ATTR:SDADesc,cleaner:{B2B7AFFE-862D-497D-A40A-C3AF6F445AA4},"
                                 L"cleaner:{fdfc2e11-3d8e-4357-b13e-8414e60f7315},bogus,attr:",
                                 attributes, modules);
    EXPECT_EQ(attributes, (std::vector<std::wstring>{L"SDAAls", L"SDADesc"}));
    EXPECT_EQ(modules, std::vector<GUID>{GUID_CM_ISNotes}); // a GUID in lower case names nothing

    // The update's request holds every clear-data module but the excluded ones.
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISNotes), S_OK);
    // Notes and preview are loaded by this test. GUID_CM_ISAttrSrch appears in the expected lists
    // without being loaded here.
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISPreview), S_OK);
    drive.Write("a.txt", "alpha");
    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({At("")}, entryId), S_OK);
    const auto guidsOf = [](const SScanRunRequest& request) {
        std::vector<GUID> guids;
        for (const auto& module : request.clearDataModules)
            guids.push_back(module->GetModuleGUID());
        return guids;
    };
    struct Case {
        std::wstring setting;
        std::vector<GUID> expected;
    };
    // An excluded module is missing from the request, so its data is not cleared. The default
    // setting spares the notes and leaves two modules. The second setting names those two and
    // leaves only the notes. The empty one spares nothing, so all three remain.
    const Case cases[] = {
        {CVQAppSettings().m_strUpdateCleanerExclusions, {GUID_CM_ISAttrSrch, GUID_CM_ISPreview}},
        {L"cleaner:{AB2FF00C-7A47-4E6B-B83B-ABB35536712B},cleaner:{FDFC2E11-3D8E-4357-B13E-8414E60F7315}",
         {GUID_CM_ISNotes}},
        {L"", {GUID_CM_ISAttrSrch, GUID_CM_ISNotes, GUID_CM_ISPreview}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(c.setting));
        progress->requests.clear();
        const auto command = UpdateCommand(entryId, 1, c.setting);
        ASSERT_TRUE(RunHeadless(*command));
        ASSERT_EQ(progress->requests.size(), 1u);
        std::vector<GUID> got = guidsOf(progress->requests[0]);
        std::vector<GUID> expected = c.expected;
        // Both lists are sorted, so the order in which the command collects the modules does not
        // matter.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
        // An update reports the parent it was given, not the entry it rescanned.
        EXPECT_EQ(command->GetResultISID(), rootId);
    }
}

TEST_F(ScanCommandTest, AUserNoteSurvivesAnUpdateWithTheDefaultSetting)
{
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISNotes), S_OK);
    CVQCatModulePtr module;
    ASSERT_TRUE(catalog->GetModule(GUID_CM_ISNotes, &module));
    const auto notes = VQQueryInterface<CVQCatModuleISNotesI>(module, IID_CVQCatModuleISNotesI);
    ASSERT_NE(notes, nullptr);
    drive.Write("a.txt", "alpha");
    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({At("")}, entryId), S_OK);
    // Taken once and used after both updates, so the test also needs the file to keep its id when
    // it is rescanned.
    const std::uint64_t fileId = Child(Item(entryId), L"a.txt")->GetID();

    struct Case {
        const char* name;
        std::wstring setting;
        bool kept;
    };
    const Case cases[] = {{"default", CVQAppSettings().m_strUpdateCleanerExclusions, true}, {"nothing kept", L"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVQISNotePtr note;
        // Each round starts with a note of its own, because the end of the round before removed
        // it.
        ASSERT_TRUE(notes->AddISNote(fileId, note));
        note->SetText(L"my own words");
        ASSERT_TRUE(notes->UpdateISNote(note));
        // In the second round this writes the same text again, so the content is no longer new.
        // The test counts on the update to rescan every item.
        drive.Write("a.txt", "alpha, changed");

        // Every item rescanned, its data reset.
        const auto command = UpdateCommand(entryId, 7, c.setting);
        ASSERT_TRUE(RunHeadless(*command));
        // Without this check a surviving note would prove little, since it might belong to a file
        // the update never touched.
        EXPECT_NE(std::find(command->GetChanged().begin(), command->GetChanged().end(), fileId),
                  command->GetChanged().end());
        EXPECT_EQ(notes->HasISNotes(fileId), c.kept);
        // The default case keeps its note, which would otherwise still be there in the next round.
        notes->DeleteISNotes(fileId);
    }
}

} // namespace

namespace {

// A disc whose scanned tree holds a folder with a noted file, a file with a category and a
// plain file; then the three are gone from the medium.
class ScanCommandVanishedTest : public ScanCommandTest {
protected:
    void SetUp() override
    {
        ScanCommandTest::SetUp();
        ASSERT_EQ(catalog->LoadModule(GUID_CM_ISNotes), S_OK);
        CVQCatModulePtr module;
        ASSERT_TRUE(catalog->GetModule(GUID_CM_ISNotes, &module));
        notes = VQQueryInterface<CVQCatModuleISNotesI>(module, IID_CVQCatModuleISNotesI);
        ASSERT_NE(notes, nullptr);
        const auto categories = catalog->GetCategoriesModule();
        // Made once per test. The files of each later ScanAndRemove are put into this same
        // category.
        mine = categories->AddCategory(L"Mine", categories->GetRoot());
        ASSERT_NE(mine, nullptr);
    }

    // A new scan of the tree, marked as above; then the three leave the medium.
    void ScanAndRemove()
    {
        // Only d.txt stays on the medium, so an update still finds a file there.
        for (const char* file : {"noted/a.txt", "b.txt", "c.txt", "d.txt"})
            drive.Write(file, file);
        // Each call adds a new entry and moves entryId and the three item ids to it. The checks
        // after an update therefore look at the latest scan only.
        ASSERT_EQ(Scan({At("")}, entryId), S_OK);
        const CVQISPtr entry = Item(entryId);
        // This is the id of the folder, not of the file with the note inside it.
        noted = Child(entry, L"noted")->GetID();
        categorised = Child(entry, L"b.txt")->GetID();
        plain = Child(entry, L"c.txt")->GetID();
        // The note is on a file inside the folder that goes: the folder carries it.
        CVQISNotePtr note;
        ASSERT_TRUE(notes->AddISNote(Walk(entry, {L"noted", L"a.txt"})->GetID(), note));
        note->SetText(L"my own words");
        ASSERT_TRUE(notes->UpdateISNote(note));
        // A file belongs to a category through a blob attribute on its item, which holds the
        // serialized list of category ids.
        CVQCtgIDBufSerializer list;
        list.Add(mine->GetID());
        std::vector<BYTE> bytes;
        std::size_t size = 0;
        SaveBufSerializable(list, bytes, size);
        Item(categorised)
            ->SetAttribute(CreateISAttribute(L"SDACtg", ISATTR_BLOB, bytes.data(), static_cast<std::uint32_t>(size)));
        ASSERT_EQ(catalog->Save(), S_OK);
        fs::remove_all(drive.Path() / "noted");
        fs::remove(drive.Path() / "b.txt");
        fs::remove(drive.Path() / "c.txt");
    }

    // Whether the entry still holds the item.
    bool Exists(std::uint64_t id)
    {
        // Looks at direct children only. That is enough, as the three ids all belong to items
        // right below the entry.
        const std::vector<ULONGLONG> children = Item(entryId)->GetChildIDs();
        return std::find(children.begin(), children.end(), id) != children.end();
    }

    std::shared_ptr<CVQCatModuleISNotesI> notes;
    CVQISCategoryPtr mine;
    std::uint64_t entryId = 0;
    std::uint64_t noted = 0;
    std::uint64_t categorised = 0;
    std::uint64_t plain = 0;
};

} // namespace

// The plain file always goes; the folder with the noted file and the file with a category
// stay when the update keeps their kind of data, and are otherwise put to the user once,
// before anything is lost.
TEST_F(ScanCommandVanishedTest, ItemsCarryingNotesOrCategoriesAreRemovedOnlyWhenTheUserSaysSo)
{
    // The module is named by its GUID in capital letters, as the parser does not match small ones.
    // The second constant adds the attribute that ScanAndRemove uses for the category.
    constexpr const wchar_t* kKeepNotes = L"cleaner:{B2B7AFFE-862D-497D-A40A-C3AF6F445AA4}";
    constexpr const wchar_t* kKeepBoth = L"cleaner:{B2B7AFFE-862D-497D-A40A-C3AF6F445AA4},attr:SDACtg";
    struct Case {
        const char* name;
        const wchar_t* exclusions;
        UINT reply;
        std::size_t listed; // items the question names; 0: not asked
        bool succeeded;
        bool notedStays;
        bool categorisedStays;
        bool suppress = false; // "SuppressWarnings" (skip unreadable files) asks this all the same
    };
    // The number listed counts the items whose data the update would not keep. With nothing kept
    // these are the folder and b.txt, so 2. With the notes kept only b.txt is left, so 1. With
    // both kept it is 0: no question comes up, and the Cancel set there has no effect.
    const Case cases[] = {
        {"nothing kept, remove", L"", UIANSWER_YES, 2, true, false, false},
        {"nothing kept, keep", L"", UIANSWER_NO, 2, true, true, true},
        {"nothing kept, cancel", L"", UIANSWER_CANCEL, 2, false, true, true},
        {"notes kept, remove", kKeepNotes, UIANSWER_YES, 1, true, true, false},
        {"both kept", kKeepBoth, UIANSWER_CANCEL, 0, true, true, true},
        {"warnings suppressed", L"", UIANSWER_YES, 2, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScanAndRemove();
        questioner->asked.clear();
        questioner->reply = c.reply;
        const auto command = UpdateCommand(entryId, 3, c.exclusions, c.suppress);
        EXPECT_EQ(RunHeadless(*command), c.succeeded);
        // One question covers all the items together; there is not one for each.
        ASSERT_EQ(questioner->asked.size(), c.listed ? 1u : 0u);
        if (c.listed) {
            EXPECT_EQ(questioner->asked[0].id, CVQCmdCallbackScanImpl::kVanishedQuestion);
            const std::wstring& detail = questioner->asked[0].detail;
            // The folder is named only when the notes are not kept, which here are the cases that
            // list 2 items. The plain file carries nothing and is never named.
            EXPECT_EQ(detail.find(L"noted") != std::wstring::npos, c.listed == 2) << qbwin::WideToUtf8(detail);
            EXPECT_NE(detail.find(L"b.txt"), std::wstring::npos) << qbwin::WideToUtf8(detail);
            EXPECT_EQ(detail.find(L"c.txt"), std::wstring::npos) << qbwin::WideToUtf8(detail);
            EXPECT_NE(questioner->asked[0].message.find(std::to_wstring(c.listed)), std::wstring::npos);
        }
        EXPECT_EQ(Exists(noted), c.notedStays);
        EXPECT_EQ(Exists(categorised), c.categorisedStays);
        // The plain file is still there after a cancel, which shows that nothing is removed before
        // the question has been answered.
        EXPECT_EQ(Exists(plain), !c.succeeded);
        if (c.succeeded) {
            std::vector<std::uint64_t> kept;
            if (c.notedStays)
                kept.push_back(noted);
            if (c.categorisedStays)
                kept.push_back(categorised);
            // Items that stay are reported here for either reason: the setting protects their
            // data, or the user answered No.
            std::vector<std::uint64_t> got = command->GetKept();
            std::sort(got.begin(), got.end());
            std::sort(kept.begin(), kept.end());
            EXPECT_EQ(got, kept);
            EXPECT_EQ(std::count(command->GetDeleted().begin(), command->GetDeleted().end(), plain), 1);
        }
    }
}
