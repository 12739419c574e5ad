// The scan and update commands of the main window over a real catalogue and real scans of
// temporary folders that stand for drives; the dialogs, the eject, the sound and the
// password cache are doubles that write what happened into one journal.

#include "CatalogCommandsFixture.h"

#include "app/shell/scan/CScanDrivePreparerShellImpl.h"
#include "app/shell/scan/CScanSoundPlayerQtImpl.h"
#include "app/shell/scan/CVQUICmdScanImpl.h"
#include "app/shell/scan/CVQUICmdUpdateFileImpl.h"
#include "app/shell/scan/CVQUICmdUpdateFolderImpl.h"
#include "app/shell/scan/VQScanUI.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/queue/CVQEngEventsProc.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/item/ISParentChain.h"
#include "scan/profiles/CProfilesManager.h"
#include "testsupport/services/HeadlessScanSeams.h"
#include "services/commands/scan/CVQCommandScanImpl.h"
#include "testsupport/catalog/AppStorageFiles.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"
#include "uifw/mvc/CObserverI.h"

#include <algorithm>

namespace {

// The DoModal result with which a scripted dialog is accepted.
constexpr int kIdOk = 1;

// What happened, in order: dialogs, drive checks, eject, sound, passwords, messages.
using Journal = std::vector<std::string>;

// Gives -1 for a missing entry, so a test for absence compares with -1. In a "less than"
// comparison a missing left side would pass, so such a test must first make sure that the left
// entry is there.
std::ptrdiff_t IndexOf(const Journal& journal, const std::string& entry)
{
    const auto at = std::find(journal.begin(), journal.end(), entry);
    return at == journal.end() ? -1 : at - journal.begin();
}

// Builds the key form used by the messages and the view, so that an item can be compared with what
// they report.
SISKey KeyOf(const CVQISPtr& item)
{
    return SISKey(static_cast<LONGLONG>(item->GetID()), 0);
}

// What the dialogs of one run answer.
struct SDialogScript {
    // Taken from the front as the dialogs are shown. Running out gives Cancel, which also ends a
    // loop that would otherwise show dialogs forever.
    std::deque<int> answers; // DoModal results, one per dialog shown; none left: Cancel
    bool showAgain = false;
    bool autoSave = false;
    bool eject = true;
    bool sound = true;
    std::wstring soundPath = L"/sounds/done.wav";
    std::wstring scanPath;
    std::vector<std::wstring> paths;
    CVQISPtr target;
    std::shared_ptr<VQScan::CProfile> profile;
    std::function<void()> onTarget; // when the command asks for the target item
    // Counts the dialogs created, while shown counts DoModal calls. The two differ if a command
    // shows one dialog twice or creates one without showing it.
    int made = 0;
    int shown = 0;
};

// The scan and the update dialog have different interfaces but share these getters, so the base is
// a template parameter. The script and the journal are held by reference: the counters and entries
// outlive each dialog, and both objects must outlive the command.
template <class Base>
class CDialogDoubleBase : public Base {
public:
    CDialogDoubleBase(SDialogScript& script, Journal& journal) : m_script(script), m_journal(journal) {}
    int DoModal() override
    {
        // Counted and written down before the answer is chosen, so a dialog that ends in Cancel
        // for want of an answer is recorded too.
        ++m_script.shown;
        m_journal.push_back("dialog");
        if (m_script.answers.empty())
            return QBUI::kIdCancel;
        const int answer = m_script.answers.front();
        m_script.answers.pop_front();
        return answer;
    }
    std::wstring GetScanPath() const override { return m_script.scanPath; }
    std::wstring GetScanSoundPath() const override { return m_script.soundPath; }
    bool IsEjectMedia() const override { return m_script.eject; }
    bool IsAutoSaveCatalog() const override { return m_script.autoSave; }
    bool IsSuppressWarnings() const override { return true; }
    bool IsLogScanning() const override { return false; }
    bool IsPlaySound() const override { return m_script.sound; }
    std::shared_ptr<VQScan::CProfile> GetProfile() const override { return m_script.profile; }
    bool IsShowAgain() const override { return m_script.showAgain; }

protected:
    SDialogScript& m_script;
    Journal& m_journal;
};

class CScanDialogDouble : public CDialogDoubleBase<CVQDlgScanI> {
public:
    using CDialogDoubleBase::CDialogDoubleBase;
    std::wstring GetEntryName() const override { return L""; }
    int GetRestriction() const override { return 0; }
    // Calls the hook first, from inside the running command, so a test can look at state that
    // exists only during a pass, such as the suspend count.
    CVQISPtr GetTargetIS() const override
    {
        if (m_script.onTarget)
            m_script.onTarget();
        return m_script.target;
    }
    std::vector<std::wstring> GetScanPaths() const override { return m_script.paths; }
};

// The fields are public because the factory in SetUp fills them in after construction, from the
// items the command hands over.
class CUpdateDialogDouble : public CDialogDoubleBase<CVQDlgUpdateI> {
public:
    using CDialogDoubleBase::CDialogDoubleBase;
    std::vector<SUpdateDlgEntry> GetEntries() const override { return entries; }
    std::vector<std::wstring> GetUpdatePaths() const override { return m_script.paths; }
    std::vector<GUID> GetExcludedModules() const override { return {}; }
    int GetUpdateMode() const override { return mode; }
    std::uint64_t GetParentISID() const override { return parentId; }

    std::vector<SUpdateDlgEntry> entries;
    int mode = 0;
    std::uint64_t parentId = 0;
};

// The headless progress (the scanner on the calling thread); onRun runs as the scan starts,
// for a test that stands for an engine event fired during the scan.
class CProgressDouble : public CScanProgressDisplayI {
public:
    SScanRunEnd Show(CScanRun& run, const CVQScanLogRTUIPtr& sink) override
    {
        // Recorded before anything can fail, so the number of requests is the number of runs
        // started, the failed ones included.
        requests.push_back(run.GetRequest());
        if (onRun)
            onRun();
        // A default-constructed result is what the commands take for a failed run. Nothing is
        // scanned and the catalogue gets no entry.
        if (fail)
            return SScanRunEnd();
        return CScanProgressHeadlessImpl(false).Show(run, sink);
    }

    std::vector<SScanRunRequest> requests;
    std::function<void()> onRun;
    bool fail = false; // the run fails without scanning
};

// Writes the kinds of the messages the item-view model's observers get.
class CMessageRecorder : public RKMVC::CObserverI {
public:
    explicit CMessageRecorder(Journal& journal) : m_journal(journal) {}
    void Update(RKMVC::CSubjectI*, int, RKMVC::CMessageI* message) override
    {
        // A notification can come without a message; there is no kind to write then.
        if (!message)
            return;
        // The kind goes into the journal as a decimal number, so the tests search for
        // std::to_string of the message constant.
        m_journal.push_back(std::to_string(message->GetKind()));
        // The contents are kept for added and changed items only; of the other messages just the
        // kind and its place in the order are known.
        if (const auto* added = VQMsgAs<CVQMVCMsgISAddedImpl>(message))
            addedKeys.push_back(added->GetISRefs());
        if (const auto* changed = VQMsgAs<CVQMVCMsgISChangedImpl>(message))
            changes.push_back(changed->GetISRefs());
    }
    std::vector<SISKeyArray> addedKeys;
    std::vector<SISChangeRecords> changes;

private:
    Journal& m_journal;
};

// Joins the real catalogue, engine queue and scanner to doubles for everything the user would see
// or hear. All doubles write to the same journal, so the order of events across them can be
// compared.
class ScanCommandsTest : public CatalogCommandsTest {
protected:
    void SetUp() override
    {
        CatalogCommandsTest::SetUp();
        // Each temporary folder is registered as a volume with its own label and serial, so a scan
        // of it finds the data of a drive.
        volumes.SetDrive({driveA.WPath(), L"DISCA", 0x1111AAAA});
        volumes.SetDrive({driveB.WPath(), L"DISCB", 0x2222BBBB});
        ASSERT_EQ(OpenCatalogUI(Env(), MakeCatalogFile("scan.vqdb"), true, {}), S_OK);
        // Attached after the catalogue is open, so the messages of the opening do not get into the
        // journal.
        view->Attach(&recorder);

        std::shared_ptr<CVQStorageI> stored;
        // The profiles are read from the storage of the open catalogue, which is why they can be
        // loaded only after it has been opened.
        ASSERT_EQ(cattest::AppStorage(*Open())->OpenStorage(L"scanprofiles", stored), S_OK);
        ASSERT_EQ(profiles.Load(stored), S_OK);
        script.profile = profiles.GetDefaultProfile();
        ASSERT_NE(script.profile, nullptr);
        // New entries go below the root of the discs, and RootEntries reads the children of this
        // same item.
        CVQISPtr root;
        ASSERT_EQ(Open()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        script.target = root;
        UseDrive(driveA);

        SScanDialogSeams dialogs;
        // A factory rather than one dialog: the command asks for a dialog on every pass, and made
        // counts how often.
        dialogs.scanDialog = [this] {
            ++script.made;
            return std::make_shared<CScanDialogDouble>(script, journal);
        };
        // Returns a factory that carries its kind along, so both update commands share the code
        // and the journal still tells which of them asked.
        const auto makeUpdate = [this](const char* kind) {
            return [this, kind](const CVQISCol& items, const CVQCatModuleISPtr& module) -> CVQDlgUpdatePtr {
                ++script.made;
                journal.push_back(kind);
                EXPECT_EQ(module, Open()->GetISModule());
                auto dialog = std::make_shared<CUpdateDialogDouble>(script, journal);
                // Every entry gets the first script path and the parent is taken from the first
                // item, so both the paths and the items must not be empty.
                for (const CVQISPtr& item : items)
                    dialog->entries.push_back({script.paths.front(), item->GetID(), item->GetParentID()});
                dialog->mode = updateMode;
                dialog->parentId = items.GetAt(0)->GetParentID();
                return dialog;
            };
        };
        dialogs.updateFileDialog = makeUpdate("update-file");
        dialogs.updateFolderDialog = makeUpdate("update-folder");
        dialogs.progress = progress;
        dialogs.selectInCatalogList = [this](const SISKey& key) {
            selected.push_back(key);
            return true;
        };
        // Copied before the move below empties the local one. The last test hands this copy to the
        // main frame.
        dialogSeams = dialogs;
        env = MakeScanUIEnv(Env(), std::move(dialogs));
        // The check notes whether the catalogue still had unsaved changes at the moment the drive
        // was asked for. That is how a test can tell that the automatic save came first.
        env.drivePreparer = std::make_shared<CScanDrivePreparerShellImpl>([this](const std::wstring& path) {
            journal.push_back(Open()->IsModified() ? "drive:modified" : "drive:saved");
            checkedPaths.push_back(path);
            return driveReady;
        });
        env.eject = [this](const std::wstring& path) {
            journal.push_back("eject:" + qbwin::WideToUtf8(path));
            return true;
        };
        env.sound = std::make_shared<CSoundDouble>(journal);
        env.clearPasswords = [this] { journal.push_back("passwords"); };
    }

    void TearDown() override
    {
        // Detached before the base class tears down, so nothing sent in the meantime reaches the
        // recorder.
        view->Detach(&recorder);
        CatalogCommandsTest::TearDown();
    }

    class CSoundDouble : public CScanSoundPlayerI {
    public:
        explicit CSoundDouble(Journal& journal) : m_journal(journal) {}
        bool Play(const std::wstring& path) override
        {
            m_journal.push_back("sound:" + qbwin::WideToUtf8(path));
            return true;
        }

    private:
        Journal& m_journal;
    };

    // Sets the single path and the path list together, since the dialogs hand out both and they
    // must name the same drive.
    void UseDrive(ScopedTempDir& drive)
    {
        script.scanPath = drive.WPath();
        script.paths = {drive.WPath()};
    }

    std::shared_ptr<VQAppCore::CVQEngEventsProc> Events() const { return engine->GetEngineEventsProc(); }

    // A failed lookup is reported with the id and gives null; the test goes on, so a caller that
    // needs the item has to check it.
    CVQISPtr Item(ULONGLONG id) const
    {
        CVQISPtr item;
        EXPECT_EQ(Open()->GetISModule()->GetIS(id, item), S_OK) << id;
        return item;
    }
    // Fetches the target from the module again instead of asking the object kept in the script, so
    // the children are those of the catalogue at this moment.
    std::vector<ULONGLONG> RootEntries() const { return Item(script.target->GetID())->GetChildIDs(); }
    // Compares the path part of each child and takes the first match; null when no child has the
    // name.
    CVQISPtr Child(const CVQISPtr& parent, const std::wstring& name) const
    {
        for (ULONGLONG id : Item(parent->GetID())->GetChildIDs()) {
            CVQISPtr child = Item(id);
            if (child && GetISPathPart(child) == name)
                return child;
        }
        return nullptr;
    }
    // Scans the drive through the scan command: the new entry (null when none).
    CVQISPtr ScanDrive(ScopedTempDir& drive)
    {
        UseDrive(drive);
        // The children before and after are compared: with one entry more, for instance 2 after 1,
        // the last id is the new entry. Any other difference gives null, so a failed scan is not
        // mistaken for an older entry.
        const std::vector<ULONGLONG> before = RootEntries();
        // One OK is enough as long as showAgain is false; with it set, the second dialog would get
        // Cancel.
        script.answers = {kIdOk};
        CVQUICmdScanImpl(env).Run();
        const std::vector<ULONGLONG> after = RootEntries();
        return after.size() == before.size() + 1 ? Item(after.back()) : nullptr;
    }

    ScopedTempDir driveA;
    ScopedTempDir driveB;
    CVolumeServiceTestDouble volumes;
    VQScan::CProfilesManager profiles;
    Journal journal;
    // Keeps a reference to the journal, which therefore has to be declared before it.
    CMessageRecorder recorder{journal};
    SDialogScript script;
    std::shared_ptr<CProgressDouble> progress = std::make_shared<CProgressDouble>();
    SScanDialogSeams dialogSeams;
    SScanUIEnv env;
    bool driveReady = true;
    // Read when the update dialog is created, so a test must set it before it starts the command.
    int updateMode = 0;
    std::vector<std::wstring> checkedPaths;
    std::vector<SISKey> selected;
};

// Creates the missing folders and replaces an existing file, so a second call with the same path
// stands for a changed file.
void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST_F(ScanCommandsTest, TheScanDialogComesAgainWhenAskedButAnUpdateNever)
{
    WriteFile(driveA.Path() / "a.txt", "alpha");
    script.showAgain = true;
    // Cancel is given explicitly as the third answer, so the loop ends by the user's choice after
    // two scans of the same drive, each of which adds an entry of its own.
    script.answers = {kIdOk, kIdOk, QBUI::kIdCancel};
    CVQUICmdScanImpl(env).Run();
    // A new dialog for every pass: two scans, then the third dialog was cancelled.
    EXPECT_EQ(script.made, 3);
    EXPECT_EQ(script.shown, 3);
    EXPECT_EQ(progress->requests.size(), 2u);
    ASSERT_EQ(RootEntries().size(), 2u);

    // The update dialog asks to come again too: it is shown once.
    const CVQISPtr entry = Item(RootEntries().front());
    CVQISCol items;
    items.Add(entry);
    script.made = script.shown = 0;
    // Two answers are ready although one dialog is expected: if the update looped, the second OK
    // would be used and shown would be 2.
    script.answers = {kIdOk, kIdOk};
    // The scans above have filled the journal and the recorder. Clearing them makes index 0 the
    // first step of the update.
    journal.clear();
    recorder.addedKeys.clear();
    recorder.changes.clear();
    WriteFile(driveA.Path() / "b.txt", "beta");
    // The new text has 13 characters instead of 5, so the file differs in size even if both writes
    // carry the same time.
    WriteFile(driveA.Path() / "a.txt", "alpha, longer");
    RunUpdateUI(env, items, Open()->GetISModule(), false);
    EXPECT_EQ(script.made, 1);
    EXPECT_EQ(script.shown, 1);
    // The two requests of the scans plus one for the update.
    ASSERT_EQ(progress->requests.size(), 3u);
    EXPECT_TRUE(progress->requests.back().update);
    EXPECT_EQ(IndexOf(journal, "update-folder"), 0);
    // What the update added and changed reaches the models through the queue.
    const CVQISPtr added = Child(entry, L"b.txt");
    ASSERT_NE(added, nullptr);
    // Only b.txt is new; a.txt was there already and must not be reported as added.
    EXPECT_EQ(recorder.addedKeys, std::vector<SISKeyArray>{SISKeyArray{KeyOf(added)}});
    ASSERT_FALSE(recorder.changes.empty());
    const SISChangeRecord expected{KeyOf(entry), CVQUICmdUpdateBase::kChangeValue, CVQUICmdUpdateBase::kChangeKind};
    // The last change record has to name the updated entry itself, with the value and kind the
    // update commands use.
    EXPECT_EQ(recorder.changes.back(), SISChangeRecords{expected});
    EXPECT_EQ(Events()->GetSuspendCount(), 0);
}

// The same mode number leads to different options for files and folders: mode 1 gives 7 for a file
// but 3 for a folder, and a folder gets 7 with mode 2. The numbers are written out so that a
// change in either mapping shows up.
TEST_F(ScanCommandsTest, TheUpdateModeChoiceBecomesTheScannersOptions)
{
    WriteFile(driveA.Path() / "a.txt", "alpha");
    const CVQISPtr entry = ScanDrive(driveA);
    ASSERT_NE(entry, nullptr);
    const CVQISPtr file = Child(entry, L"a.txt");
    ASSERT_NE(file, nullptr);
    struct SCase {
        bool isFile;
        int mode;
        LONG options;
    };
    // One scan serves all six cases, since each run only has to pass on its options; what the
    // update finds is not checked.
    for (const SCase& c : {SCase{true, 0, 2}, SCase{true, 1, 7}, SCase{true, 2, 0}, SCase{false, 0, 1},
                           SCase{false, 1, 3}, SCase{false, 2, 7}}) {
        SCOPED_TRACE(std::string(c.isFile ? "file" : "folder") + " mode " + std::to_string(c.mode));
        CVQISCol items;
        items.Add(c.isFile ? file : entry);
        updateMode = c.mode;
        script.answers = {kIdOk};
        journal.clear();
        RunUpdateUI(env, items, Open()->GetISModule(), c.isFile);
        EXPECT_EQ(IndexOf(journal, c.isFile ? "update-file" : "update-folder"), 0);
        ASSERT_TRUE(progress->requests.back().update);
        EXPECT_EQ(progress->requests.back().options, c.options);
    }
}

TEST_F(ScanCommandsTest, AutoSaveComesBeforeTheDrivePromptAndCancelScansNothing)
{
    // Adding a folder leaves the catalogue modified, without which the automatic save would have
    // nothing to prove.
    AddFolder(L"Unsaved");
    ASSERT_TRUE(Open()->IsModified());
    script.autoSave = true;
    script.answers = {kIdOk};
    driveReady = false;
    // These are the answers for the message boxes; the ones in the script are for the scan dialog.
    // Here the dialog is accepted and the box asking for the medium is cancelled.
    answers = {QBUI::kIdCancel};
    const std::size_t entriesBefore = RootEntries().size();
    CVQUICmdScanImpl(env).Run();

    // Saved first; then the medium was asked for, and Cancel ended the command.
    EXPECT_GT(IndexOf(journal, "drive:saved"), IndexOf(journal, "dialog")) << ::testing::PrintToString(journal);
    // A drive check made while the catalogue was still modified would have left this entry.
    EXPECT_EQ(IndexOf(journal, "drive:modified"), -1);
    EXPECT_FALSE(Open()->IsModified());
    EXPECT_EQ(checkedPaths, std::vector<std::wstring>{driveA.WPath()});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Res(CScanDrivePreparerShellImpl::kNotReadyInstruction));
    EXPECT_NE(boxes[0].content.find(driveA.WPath()), std::wstring::npos);
    EXPECT_TRUE(progress->requests.empty());
    EXPECT_EQ(RootEntries().size(), entriesBefore);
    // The passwords are cleared after a scan that ran, so a command that ends before scanning must
    // not have reached that step.
    EXPECT_EQ(IndexOf(journal, "passwords"), -1);
    EXPECT_EQ(script.shown, 1);
}

TEST_F(ScanCommandsTest, TheDrivePromptAsksUntilTheMediumIsThereOrTheUserCancels)
{
    struct SCase {
        int notReadyChecks; // checks that answer "not ready" before the drive is ready
        std::deque<int> answers;
        bool ready;
        std::size_t boxes;
    };
    // The case with 2 failing checks needs two Retry answers and is ready at the third check,
    // after two boxes. With 3 failing checks, Retry and then Cancel also show two boxes, but the
    // result is false because the drive was never found ready.
    for (const SCase& c : {SCase{0, {}, true, 0}, SCase{2, {QBUI::kIdRetry, QBUI::kIdRetry}, true, 2},
                           SCase{1, {QBUI::kIdCancel}, false, 1}, SCase{3, {QBUI::kIdRetry, QBUI::kIdCancel}, false, 2}}) {
        SCOPED_TRACE(c.notReadyChecks);
        int checks = 0;
        // The counter goes up with each check: for 2 it gives 1 > 2, 2 > 2 and 3 > 2, thus two
        // refusals and then success.
        CScanDrivePreparerShellImpl preparer([&](const std::wstring&) { return ++checks > c.notReadyChecks; });
        boxes.clear();
        answers = c.answers;
        EXPECT_EQ(preparer.PrepareDrive(0, L"/media/disc/"), c.ready);
        EXPECT_EQ(boxes.size(), c.boxes);
    }
    // Without a check of its own it looks at the path itself.
    EXPECT_TRUE(CScanDrivePreparerShellImpl::IsPathReady(driveA.WPath()));
    EXPECT_FALSE(CScanDrivePreparerShellImpl::IsPathReady(driveA.WPath("missing")));
}

TEST_F(ScanCommandsTest, TheQueueIsResumedWhenThePassFails)
{
    // Starts at -1, a value the queue would not report, so the check below also fails if the
    // command never asked for the target.
    int suspendedWhileAsked = -1;
    script.onTarget = [&] { suspendedWhileAsked = Events()->GetSuspendCount(); };
    script.target = nullptr; // the command cannot be built: an internal error
    script.answers = {kIdOk};
    CVQUICmdScanImpl(env).Run();

    EXPECT_EQ(suspendedWhileAsked, 1);
    // The pass suspends the queue and then fails, so the count must fall back to 0 on the error
    // path as well. A count left at 1 would keep later engine events from the models.
    EXPECT_EQ(Events()->GetSuspendCount(), 0);
    EXPECT_TRUE(progress->requests.empty());
    // The critical-error box ended the command.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
}

TEST_F(ScanCommandsTest, AfterASuccessfulScanTheModelsHearOfTheEntryBeforeTheQueuedEvents)
{
    WriteFile(driveA.Path() / "docs" / "a.txt", "alpha");
    // An engine event of the scan, queued while the scan runs.
    progress->onRun = [this] {
        journal.push_back("scanning");
        // Put into the queue while the command holds it suspended, so it must wait until the added
        // and changed messages have gone out.
        Events()->Enqueue(std::make_shared<CVQMVCMsgCurrentISColChangeImpl>(), false);
    };
    const CVQISPtr entry = ScanDrive(driveA);
    ASSERT_NE(entry, nullptr);

    const std::string queued = std::to_string(kMsgCurrentISColChange);
    const std::ptrdiff_t scanning = IndexOf(journal, "scanning");
    const std::ptrdiff_t eject = IndexOf(journal, "eject:" + qbwin::WideToUtf8(driveA.WPath()));
    const std::ptrdiff_t sound = IndexOf(journal, "sound:/sounds/done.wav");
    const std::ptrdiff_t passwords = IndexOf(journal, "passwords");
    const std::ptrdiff_t added = IndexOf(journal, std::to_string(kMsgISAdded));
    const std::ptrdiff_t changed = IndexOf(journal, std::to_string(kMsgISChanged));
    const std::ptrdiff_t delivered = IndexOf(journal, queued);
    SCOPED_TRACE(::testing::PrintToString(journal));
    // This check carries the whole chain. With scanning at 0 or more, each strict comparison
    // forces the next index higher, so a missing step, which gives -1, fails.
    ASSERT_GE(scanning, 0);
    EXPECT_LT(scanning, eject);
    EXPECT_LT(eject, sound);
    EXPECT_LT(sound, passwords);
    EXPECT_LT(passwords, added);
    EXPECT_LT(added, changed);
    EXPECT_LT(changed, delivered);

    ASSERT_EQ(recorder.addedKeys.size(), 1u);
    EXPECT_EQ(recorder.addedKeys[0], SISKeyArray{KeyOf(entry)});
    ASSERT_FALSE(recorder.changes.empty());
    // The second message kind concerns the parent: the root of the discs is reported as changed
    // because it gained an entry.
    EXPECT_EQ(recorder.changes[0], (SISChangeRecords{{KeyOf(script.target), 2, 0}}));
    EXPECT_EQ(view->GetCurrentISRef(), KeyOf(entry));
    EXPECT_EQ(Events()->GetSuspendCount(), 0);
    // Nothing may stay behind: the event put in during the scan has been delivered, not just
    // released.
    EXPECT_EQ(Events()->GetQueuedCount(), 0u);
}

TEST_F(ScanCommandsTest, AFailedScanEjectsNothingAndEndsTheLoop)
{
    script.showAgain = true;
    // The second OK would start another pass, so a single shown dialog proves that the failure
    // ended the loop and not a lack of answers.
    script.answers = {kIdOk, kIdOk};
    progress->fail = true;
    CVQUICmdScanImpl(env).Run();
    EXPECT_EQ(script.shown, 1);
    // The engine command warned of the failure itself.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, Res(CVQCommandScanImpl::kScanFailedTextId));
    EXPECT_EQ(IndexOf(journal, "passwords"), -1);
    // Compares only the beginning of each entry, since the rest of an eject entry is the path of
    // the drive.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& e) { return e.starts_with("eject"); }),
              0);
    EXPECT_EQ(recorder.addedKeys.size(), 0u);
    EXPECT_EQ(Events()->GetSuspendCount(), 0);
}

TEST_F(ScanCommandsTest, LocatingAnItemMakesItsParentCurrentAndSelectsIt)
{
    WriteFile(driveA.Path() / "docs" / "a.txt", "alpha");
    const CVQISPtr entry = ScanDrive(driveA);
    ASSERT_NE(entry, nullptr);
    const CVQISPtr docs = Child(entry, L"docs");
    ASSERT_NE(docs, nullptr);
    const CVQISPtr file = Child(docs, L"a.txt");
    ASSERT_NE(file, nullptr);

    // The file lies in docs, so docs becomes the current item and the file is what the list is
    // asked to select.
    LocateIS(env, KeyOf(file));
    EXPECT_EQ(view->GetCurrentISRef(), KeyOf(docs));
    EXPECT_EQ(selected, std::vector<SISKey>{KeyOf(file)});

    // An item that does not exist changes nothing and asks nothing.
    LocateIS(env, SISKey(999999, 0));
    EXPECT_EQ(view->GetCurrentISRef(), KeyOf(docs));
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScanCommandsTest, TheProgramsSoundShipsAndAMissingFilePlaysNothing)
{
    CScanSoundPlayerQtImpl player;
    EXPECT_FALSE(player.Play(driveA.WPath("missing.wav")));
    // A folder exists as a path but is no sound file, so looking for mere existence would not be
    // enough.
    EXPECT_FALSE(player.Play(driveA.WPath()));
    std::ifstream shipped(fs::path(GetDefaultScanSoundPath()), std::ios::binary);
    ASSERT_TRUE(shipped.good()) << qbwin::WideToUtf8(GetDefaultScanSoundPath());
    // A WAVE file begins with "RIFF", four bytes of size and "WAVE", 12 bytes in all. The zeros
    // make both comparisons fail if the file is shorter.
    char header[12] = {};
    shipped.read(header, sizeof header);
    EXPECT_EQ(std::string(header, 4), "RIFF");
    EXPECT_EQ(std::string(header + 8, 4), "WAVE");
}

TEST_F(ScanCommandsTest, TheCommandsNeedTheirDialogsAndTheProgress)
{
    EXPECT_TRUE(CanRunScanUI(env));
    EXPECT_TRUE(CanRunUpdateUI(env));
    // Built without any dialog seams, so neither command has what it needs to run.
    const SScanUIEnv bare = MakeScanUIEnv(Env(), {});
    EXPECT_FALSE(CanRunScanUI(bare));
    EXPECT_FALSE(CanRunUpdateUI(bare));
    SScanUIEnv noProgress = env;
    // Only the copy loses its progress; its dialogs stay, which shows that they alone are not
    // enough for either command.
    noProgress.dialogs.progress = nullptr;
    EXPECT_FALSE(CanRunScanUI(noProgress));
    EXPECT_FALSE(CanRunUpdateUI(noProgress));
}

} // namespace

namespace {

// Goes through the frame and its command ids instead of calling the command class, so it covers
// how the commands are enabled and reached.
TEST_F(ScanCommandsTest, TheItemControllersScanCommandRunsTheScanLoop)
{
    constexpr UINT kScan = 161;
    constexpr UINT kUpdate = 169;
    // The program has no scan dialog yet: both commands are disabled.
    EXPECT_FALSE(QueryCommandState(*frame, kScan).enabled);
    EXPECT_FALSE(QueryCommandState(*frame, kUpdate).enabled);

    // The frame receives only the dialogs and the progress. The eject and sound doubles sit in
    // env, which is not handed over, so the script has to switch both actions off.
    frame->SetScanDialogs(dialogSeams);
    EXPECT_TRUE(QueryCommandState(*frame, kScan).enabled);
    WriteFile(driveA.Path() / "a.txt", "alpha");
    // Nothing here may reach the machine's drive or sound.
    script.eject = false;
    script.sound = false;
    script.answers = {kIdOk};
    const std::size_t entriesBefore = RootEntries().size();
    Command(kScan);
    EXPECT_EQ(script.shown, 1);
    ASSERT_EQ(progress->requests.size(), 1u);
    EXPECT_EQ(progress->requests[0].paths, std::vector<std::wstring>{driveA.WPath()});
    ASSERT_EQ(RootEntries().size(), entriesBefore + 1);
    // The scan leaves the new entry, the last child of the root, as the current item of the view.
    EXPECT_EQ(view->GetCurrentISRef(), KeyOf(Item(RootEntries().back())));
}

} // namespace
