// The item commands of the main window over a real catalogue of a scanned folder: what they
// open and how, what they ask first, deleting behind the wait dialog, bookmark folders,
// stored previews, copying with a conflict prompt from the copy's worker, and the enabled
// states kept for one selection.
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/items/CVQDlgPathAccessOkCancelImpl.h"
#include "app/shell/items/VQItemDesktop.h"
#include "app/shell/items/VQItemOperations.h"

#include "app/commands/CVQCmdSetBuilderISImpl.h"
#include "app/commands/ISCommandConditions.h"
#include "app/commands/VQItemCommandTables.h"
#include "app/core/VQISRefHelpers.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CFrameCommandBars.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/tests/ItemSelection.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleI.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/resources/VQResources.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "core/textfiles/CTextFileRead.h"
#include "core/textfiles/VQTextFileHelpers.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "catalog/vfolders/UserItems.h"
#include "platform/ui/commands/CCommandActions.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/win/StrConv.h"
#include "scan/services/ItemCatalogModules.h"
#include "services/commands/copy/CVQDlgCopyProgressNoUIImpl.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/scan/ScannerFixture.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/commands/VQCommandMenu.h"
#include "uifw/routing/VQCommandState.h"
#include "uifw/widgets/commandbars/VQCommandBars.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/executor/CGuiExecutorQtImpl.h"
#include "uifw/widgets/wait/CDlgLongOpWait.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace QBUI;
using namespace VQItemCmd;
namespace fs = std::filesystem;

// What one message box showed, copied while it was open. The text joins the main and the
// informative text, the buttons are task dialog ids in the order the box lists them, and
// verification tells whether it had a check box.
struct SItemBox {
    std::wstring text;
    std::vector<int> buttons;
    bool verification = false;
};

// Runs the copy on a worker as the real dialog does, while the GUI thread goes on handling
// events (the prompts of the copy are shown there).
class CWorkerProgressDouble : public CVQDlgCopyProgressI {
public:
    explicit CWorkerProgressDouble(CVQDlgCopyProgressPtr inner) : m_inner(std::move(inner)) {}
    int DoModal() override
    {
        // The worker sets this after it has stored the result, so the GUI thread reads a finished
        // value once it sees true.
        std::atomic<bool> done{false};
        int result = -1;
        std::jthread worker([&] {
            result = m_inner->DoModal();
            done = true;
        });
        // Events must go on being handled here. Otherwise a question sent from the worker to this
        // thread could not be shown, and the copy would wait for its answer while this loop waits
        // for the copy.
        while (!done)
            qbtest::PumpEvents(5);
        return result;
    }
    std::uintptr_t GetWindow() const override { return 0; }

private:
    CVQDlgCopyProgressPtr m_inner;
};

// Builds a catalogue by scanning a small real folder, then opens it through the application's
// models and main frame. Commands go through the frame as they would from a menu. Three hooks
// replace the user and the desktop: one answers message boxes from a queue, one accepts file
// dialogs with a preset path, and one records programs instead of starting them.
class ItemCommandsTest : public CScannerFixture {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        // The static keeps the services from being started a second time should the suite be set
        // up again in the same process.
        static const bool started = InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
        ASSERT_TRUE(started);
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    void SetUp() override
    {
        CScannerFixture::SetUp();
        fs::create_directories(drive.Path() / "docs");
        for (const char* name : {"docs/readme.txt", "docs/notes.txt", "docs/run.sh", "docs/app.desktop"})
            std::ofstream(drive.Path() / name) << "content of " << name << "\n";
        // A file newly written by ofstream has no execute bit, so run.sh needs it added to be a
        // program. The other three files stay without it.
        fs::permissions(drive.Path() / "docs/run.sh", fs::perms::owner_exec, fs::perm_options::add);
        std::uint64_t entry = 0;
        ASSERT_EQ(Scan({drive.WPath() + L"/"}, entry), S_OK);
        entryId = entry;
        // The scanned catalogue is saved and let go here, because the model opens the same
        // scan.vqdb further down. From then on the catalog member refers to the model's own
        // object.
        ASSERT_EQ(catalog->Save(), S_OK);
        catalog->Close();
        catalog.reset();

        // Set for each test, since TearDown clears the folder again and the value from the suite's
        // set-up would not outlast the first test.
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        // The models are registered before the engine and the frame are set up, and the catalogue
        // is opened last, when the frame already exists.
        SetAppModels({catalogModel, view});
        engine->Init(settingsFile);
        frame = std::make_unique<CMainFrame>(engine, settingsFile);
        ASSERT_TRUE(frame->Create());
        SetAppMainWindow(frame.get());
        ASSERT_EQ(catalogModel->OpenCatalog(files.WPath("scan.vqdb")), S_OK);
        catalog = catalogModel->GetCatalog();

        // Runs for each box: it records the box, lets onBox look at it, then presses the button
        // whose id is first in the queue.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            SItemBox seen{box.text().toStdWString() + box.informativeText().toStdWString(), {}, box.checkBox() != nullptr};
            for (QAbstractButton* button : box.buttons())
                seen.buttons.push_back(QBUI::TaskDialogButtonId(button));
            boxes.push_back(seen);
            if (onBox)
                onBox(box);
            // With no answer queued the box is recorded and no button is pressed, so a test that
            // expects a question has to queue its answer beforehand.
            if (answers.empty())
                return;
            const int id = answers.front();
            // Taken off the queue before the click, so that a further box raised by the click
            // would find the next answer and not this one again.
            answers.pop_front();
            QBUI::ClickTaskDialogButton(box, id);
        });
        // Records the file name the dialog proposes, before the choice replaces it, then accepts
        // the path in pick. With pick empty the dialog is left as it is.
        SetFileDialogShownHook([this](QFileDialog& dialog) {
            const QStringList selected = dialog.selectedFiles();
            offeredNames.push_back(selected.isEmpty() ? std::wstring()
                                                      : QFileInfo(selected.front()).fileName().toStdWString());
            if (pick.empty())
                return;
            dialog.selectFile(QString::fromStdWString(pick));
            // accept is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so the file dialog's own version still runs.
            static_cast<QDialog&>(dialog).accept();
        });
        // Returning true tells the controller that the program was started, although the command
        // line is just recorded.
        Controller().SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }

    // The hooks capture this object, so they go first. The global window pointer is cleared before
    // the frame is destroyed, and the frame goes before the models are told to exit and are
    // unregistered. The test's hold on the catalogue is dropped before the base class cleans up.
    void TearDown() override
    {
        SetFileDialogShownHook({});
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        SetAppMainWindow(nullptr);
        frame.reset();
        catalogModel->OnAppExit();
        ClearAppModels();
        catalog.reset();
        SetRCDllFolder(L"");
        CScannerFixture::TearDown();
    }

    CCmdCtrlIS& Controller() { return frame->GetItemController(); }
    void Command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Asks the frame and not the controller, so the test also covers the way the frame passes the
    // question on.
    bool Enabled(UINT id) { return QueryCommandState(*frame, id).enabled; }

    // Walks the catalogue anew on each call, so a deleted document comes back as null and a
    // changed one is not served from an old pointer.
    CVQISPtr Doc(const std::wstring& name) { return Walk(Item(entryId), {L"docs", name}); }
    static SISKey Key(const CVQISPtr& item) { return qbtest::ItemKey(item); }
    void Select(const std::vector<CVQISPtr>& items) { qbtest::SelectItems(*view, items); }
    // The expected command line has two elements, with the whole target as a single argument.
    static std::vector<std::string> Opened(const std::wstring& target)
    {
        return {"xdg-open", qbwin::WideToUtf8(target)};
    }
    static std::wstring PathOf(const fs::path& path) { return qbwin::Utf8ToWide(path.string()); }

    CVQISPtr DiscsRoot()
    {
        CVQISPtr root;
        // EXPECT is used because ASSERT cannot return from a function that has a result. On
        // failure the caller gets whatever the module left in root.
        EXPECT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        return root;
    }
    std::shared_ptr<VQBkmFolders::CCatModuleI> Bookmarks()
    {
        return VQScan::FindCatalogModule<VQBkmFolders::CCatModuleI>(*catalog, GUID_CM_ISBkmFolders,
                                                                      IID_VQBkmFoldersCatModuleI);
    }
    std::vector<ULONGLONG> FolderItems(const CVQISPtr& folder)
    {
        std::vector<ULONGLONG> ids;
        EXPECT_EQ(Bookmarks()->GetFolderItems(folder->GetID(), ids), S_OK);
        // Sorted here and in Ids, so that the two lists can be compared whatever order the module
        // returns.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static std::vector<ULONGLONG> Ids(std::vector<CVQISPtr> items)
    {
        std::vector<ULONGLONG> ids;
        for (const CVQISPtr& item : items)
            ids.push_back(item->GetID());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Puts one preview of the given kind on an item through the catalogue's preview module. The
    // bytes are stored from memory, so a test can choose them exactly. A failed ASSERT ends only
    // this helper and not the calling test.
    void StorePreview(const CVQISPtr& item, DWORD kind, const std::string& bytes)
    {
        auto data = std::make_shared<CVQFileMemImpl>();
        ASSERT_EQ(data->Write(bytes.data(), static_cast<DWORD>(bytes.size())), S_OK);
        auto previews = VQScan::FindCatalogModule<VQISPreview::CCatModuleI>(*catalog, GUID_CM_ISPreview,
                                                                             IID_VQISPreviewCatModuleI);
        ASSERT_NE(previews, nullptr);
        ASSERT_EQ(previews->SetPreviews(item->GetID(),
                                        {std::make_shared<VQISPreview::CISPreviewDataFileImpl>(kind, data)}, true),
                  S_OK);
    }

    // Declared ahead of the settings and models, so the variable already points into the test's
    // temporary folder when they are constructed, and is put back after they are destroyed.
    ScopedEnv config{"XDG_CONFIG_HOME", (files.Path() / "config").string()};
    CVQSettingsFilePtr settingsFile =
        std::make_shared<CVQSettingsFileRegImpl>(HKEY_CURRENT_USER, L"software\\Quillbrook");
    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    // Members are initialised in the order they are declared. The executor must therefore stay
    // above the view model and the engine, which share it, and the settings above the catalogue
    // model.
    std::shared_ptr<CGuiExecutorQtImpl> executor = std::make_shared<CGuiExecutorQtImpl>();
    std::shared_ptr<CVQAppModelCatalogImpl> catalogModel = std::make_shared<CVQAppModelCatalogImpl>(settings);
    std::shared_ptr<CVQAppModelISViewImpl> view = std::make_shared<CVQAppModelISViewImpl>(executor);
    std::shared_ptr<CVQUIEngine> engine = std::make_shared<CVQUIEngine>(executor);
    std::unique_ptr<CMainFrame> frame;
    std::uint64_t entryId = 0;

    std::vector<SItemBox> boxes;
    // Button ids for the boxes to come, the first one for the next box.
    std::deque<int> answers;
    std::function<void(QMessageBox&)> onBox;
    std::vector<std::vector<std::string>> launched;
    // The path the next file dialogs accept. It keeps its value until a test changes it.
    std::wstring pick;
    std::vector<std::wstring> offeredNames;
};

TEST_F(ItemCommandsTest, FilesOpenThroughTheDesktopOpenerAndWhatMayRunCodeAsksFirst)
{
    struct Case {
        const char* what;
        std::wstring name;
        std::deque<int> answers;
        std::size_t questions;
        bool opened;
    };
    // The desktop entry has no execute bit, yet it must ask just like the program.
    const Case cases[] = {
        {"a text file opens at once", L"readme.txt", {}, 0, true},
        {"a program asks; No keeps it shut", L"run.sh", {QBUI::kIdNo}, 1, false},
        {"a program asks; Yes opens it", L"run.sh", {QBUI::kIdYes}, 1, true},
        {"a desktop entry asks", L"app.desktop", {QBUI::kIdNo}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        launched.clear();
        // Replaces the whole queue, so an answer left unused by one case cannot serve the next.
        answers = c.answers;
        Select({Doc(c.name)});
        ASSERT_TRUE(Enabled(kOpenFile));
        Command(kOpenFile);
        const std::wstring path = PathOf(drive.Path() / "docs" / fs::path(c.name));
        EXPECT_EQ(boxes.size(), c.questions);
        if (c.questions) {
            // The question must name the full path, so the user sees which file would run.
            EXPECT_NE(boxes[0].text.find(path), std::wstring::npos);
        }
        if (c.opened) {
            EXPECT_EQ(launched, std::vector<std::vector<std::string>>{Opened(path)});
        } else {
            EXPECT_TRUE(launched.empty());
        }
    }

    // The folder of a file: its parent folder.
    launched.clear();
    Select({Doc(L"readme.txt")});
    Command(kOpenFolder);
    EXPECT_EQ(launched, std::vector<std::vector<std::string>>{Opened(PathOf(drive.Path() / "docs"))});
}

TEST_F(ItemCommandsTest, AnAbsentMediumIsAskedForByThePromptAndCancelOpensNothing)
{
    // Another label and number are now reported at the same path. The scanned files still exist
    // there, but the medium the catalogue recorded does not count as inserted.
    volumes.SetDrive({drive.WPath(), L"OTHER", 0x0BADF00D});
    Select({Doc(L"readme.txt")});
    QString prompt;
    // Starts as true so that the check for false below fails if the driver never gets to look at
    // the prompt.
    bool skipButtons = true;
    qbtest::ModalDriver driver([&](QWidget* shown) {
        ASSERT_NE(qobject_cast<CVQDlgPathAccessOkCancelImpl*>(shown), nullptr);
        if (auto* text = qobject_cast<QLabel*>(QBUI::FindWidgetById(shown, CVQDlgPathAccessBase::kPromptText)))
            prompt = text->text();
        skipButtons = QBUI::FindWidgetById(shown, QBUI::kIdSkip) != nullptr;
        // The command returns only after the modal prompt has closed, so the driver has to press a
        // button itself.
        qobject_cast<QPushButton*>(QBUI::FindWidgetById(shown, QBUI::kIdCancel))->click();
    });
    Command(kOpenFile);
    EXPECT_TRUE(driver.Acted());
    // The prompt is a dialog of its own and not a task dialog, so the box hook must have seen
    // nothing, neither a question nor an error.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(prompt.contains(QStringLiteral("readme.txt"))) << prompt.toStdString();
    EXPECT_FALSE(skipButtons);
    EXPECT_TRUE(launched.empty());
}

TEST_F(ItemCommandsTest, MoreThanTenWebLinksAskOnceAndOtherSchemesAskBeforeOpening)
{
    CVQISPtr links;
    ASSERT_EQ(AddVirtualFolder(L"Links", DiscsRoot(), &links), S_OK);
    std::vector<CVQISPtr> web;
    for (int i = 0; i < 11; ++i) {
        CVQISPtr link;
        ASSERT_EQ(CreateWebLinkIS(L"https://example.org/page" + std::to_wstring(i), std::nullopt, links, &link), S_OK);
        web.push_back(link);
    }
    // Ten links are the largest selection that opens without a question; all eleven are the
    // smallest that asks.
    const std::vector<CVQISPtr> ten(web.begin(), web.begin() + 10);

    struct Case {
        const char* what;
        std::vector<CVQISPtr> items;
        std::deque<int> answers;
        std::size_t questions;
        std::size_t opened;
    };
    const Case cases[] = {
        {"ten open without a question", ten, {}, 0, 10},
        {"eleven ask once; Yes opens all", web, {QBUI::kIdYes}, 1, 11},
        {"eleven ask once; No opens none", web, {QBUI::kIdNo}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        launched.clear();
        answers = c.answers;
        Select(c.items);
        ASSERT_TRUE(Enabled(kOpenWebLinks));
        Command(kOpenWebLinks);
        EXPECT_EQ(boxes.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(boxes[0].text, LoadResStringOrThrow(10033));
        }
        // This must end the test on a wrong count, because back() below needs a list that is not
        // empty.
        ASSERT_EQ(launched.size(), c.opened);
        if (c.opened) {
            // The links open in selection order and count from zero: after ten the last is page9,
            // after eleven it is page10.
            EXPECT_EQ(launched.back(), Opened(L"https://example.org/page" + std::to_wstring(c.opened - 1)));
        }
    }

    // A "file:" link opens only after a Yes; its address is one argument, never a command.
    CVQISPtr local;
    ASSERT_EQ(CreateWebLinkIS(L"file:///etc/passwd", std::nullopt, links, &local), S_OK);
    // The address is read back from the item, so the checks on the question and on the command
    // line hold for whatever form was stored. Only the scheme is required to be unchanged.
    const std::wstring stored = GetISStringAttr(local, L"WLnkURL");
    ASSERT_EQ(stored.rfind(L"file:", 0), 0u) << stored;
    for (int answer : {QBUI::kIdNo, QBUI::kIdYes}) {
        boxes.clear();
        launched.clear();
        answers = {answer};
        Select({local});
        Command(kOpenWebLinks);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(stored), std::wstring::npos);
        if (answer == QBUI::kIdNo) {
            EXPECT_TRUE(launched.empty());
        } else {
            EXPECT_EQ(launched, std::vector<std::vector<std::string>>{Opened(stored)});
        }
    }
}

TEST(ItemDesktopTest, OnlyWebAndMailSchemesOpenDirectly)
{
    // The scheme is compared without regard to case. An address with no scheme, or an empty one,
    // is not direct either.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"http://example.org/", true},   {L"HTTPS://example.org/", true}, {L"ftp://files.example.org/", true},
        {L"mailto:someone@example.org", true}, {L"file:///etc/passwd", false}, {L"javascript:alert(1)", false},
        {L"smb://server/share", false},   {L"example.org", false},         {L"", false},
    };
    for (const auto& [url, direct] : cases)
        EXPECT_EQ(IsDirectLinkScheme(url), direct) << qbwin::WideToUtf8(url);
}

TEST(ItemDesktopTest, TheDefaultNameOfASavedPreviewHoldsNoSeparator)
{
    // Slashes and backslashes are removed, not replaced, and dots between them stay:
    // "../../etc/cron.d/job" becomes "....etccron.djob". A name that is just ".." is dropped
    // whole, which leaves the extension alone.
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
        {L"Holiday", L".jpg", L"Holiday.jpg"},
        {L"../../etc/cron.d/job", L".txt", L"....etccron.djob.txt"},
        {L"back\\slash", L".txt", L"backslash.txt"},
        {L"..", L".txt", L".txt"},
    };
    for (const auto& [name, extension, expected] : cases)
        EXPECT_EQ(MakePreviewFileName(name, extension), expected) << qbwin::WideToUtf8(name);
}

TEST_F(ItemCommandsTest, DeleteAsksWaitsAndTheViewsHearOfItWhenTheQueueResumes)
{
    // Both items are fetched now, since their keys are still needed for comparison after the walk
    // can no longer find them.
    const CVQISPtr notes = Doc(L"notes.txt");
    const CVQISPtr script = Doc(L"run.sh");
    Select({notes, script});
    ASSERT_TRUE(Enabled(kDelete));

    // No: nothing happens.
    answers = {QBUI::kIdNo};
    Command(kDelete);
    ASSERT_EQ(boxes.size(), 1u);
    // The question names what would go.
    EXPECT_EQ(boxes[0].text, LoadResStringOrThrow(9501) + L"'notes.txt'\n'run.sh'");
    EXPECT_NE(Doc(L"notes.txt"), nullptr);

    SISKeyArray delivered;
    bool deliveredDuringWait = false;
    bool sawWait = false;
    auto waiting = [] { return qobject_cast<CDlgLongOpWait*>(QApplication::activeModalWidget()) != nullptr; };
    // Each message replaces the stored list, so the two keys expected below must arrive in one
    // message. The handler also notes whether the wait dialog was still the active one at that
    // time.
    view->ConnectISDeleted([&](const CVQMVCMsgISDeletedImpl& message) {
        delivered = message.GetISRefs();
        deliveredDuringWait = waiting();
    });
    // The probe runs on the GUI thread and can fire during the command only while a dialog handles
    // events. Seeing the wait dialog active therefore shows that it really ran modally during the
    // delete.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { sawWait = sawWait || waiting(); });
    probe.start(10);

    boxes.clear();
    answers = {QBUI::kIdYes};
    Command(kDelete);
    probe.stop();
    EXPECT_EQ(boxes.size(), 1u) << "asked once, no failure shown";
    EXPECT_TRUE(sawWait);
    // This would also hold if no message came at all; the count on the next line rules that out.
    EXPECT_FALSE(deliveredDuringWait);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_NE(std::find(delivered.begin(), delivered.end(), Key(notes)), delivered.end());
    EXPECT_NE(std::find(delivered.begin(), delivered.end(), Key(script)), delivered.end());
    EXPECT_EQ(Doc(L"notes.txt"), nullptr);
    EXPECT_EQ(Doc(L"run.sh"), nullptr);
    EXPECT_NE(Doc(L"readme.txt"), nullptr);
}

TEST_F(ItemCommandsTest, AStoredRootCannotBeDeletedAndAFailedDeleteIsShown)
{
    Select({DiscsRoot()});
    EXPECT_FALSE(Enabled(kDelete));
    // One item that may not be deleted turns the command off for the whole selection, even though
    // the file alone could go.
    Select({Doc(L"readme.txt"), DiscsRoot()});
    EXPECT_FALSE(Enabled(kDelete));

    // Run anyway (a stale menu): the items module refuses, and the user is told.
    answers = {QBUI::kIdYes};
    Command(kDelete);
    // The first box is the question answered with Yes, the second reports the refusal.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, LoadResStringOrThrow(10483));
    // The refusal covers the whole request, so the file selected beside the root is kept as well.
    EXPECT_NE(Doc(L"readme.txt"), nullptr);
}

TEST_F(ItemCommandsTest, BookmarkFoldersTakeGiveUpAndMoveItems)
{
    CVQISPtr bookmarks;
    ASSERT_EQ(Bookmarks()->GetRootFolder(bookmarks), S_OK);
    CVQISPtr favourites;
    CVQISPtr later;
    ASSERT_EQ(AddVirtualFolder(L"Favourites", bookmarks, &favourites), S_OK);
    ASSERT_EQ(AddVirtualFolder(L"Later", bookmarks, &later), S_OK);
    const CVQISPtr readme = Doc(L"readme.txt");
    const CVQISPtr notes = Doc(L"notes.txt");
    const CVQISPtr script = Doc(L"run.sh");

    int picks = 0;
    std::vector<UINT> titles;
    ULONGLONG chosen = 0;
    bool open = false;
    SItemDialogSeams dialogs;
    // Takes the place of the folder picker. The test sets chosen and open beforehand, and a chosen
    // folder of 0 means the user cancelled. The count and the titles show when the picker was
    // asked for, and by which command.
    dialogs.pickBkmFolder = [&](UINT title, ULONGLONG& folder, bool& openFolder) {
        ++picks;
        titles.push_back(title);
        folder = chosen;
        openFolder = open;
        return chosen != 0;
    };
    // The folders shown afterwards (the bookmark-folder view's seam).
    std::vector<ULONGLONG> shown;
    SItemViewSeams views;
    views.showListFolder = [&](ULONGLONG folder) { shown.push_back(folder); };
    Controller().SetViewSeams(views);
    Select({readme, notes});
    EXPECT_FALSE(Enabled(kAddToBkmFolder)) << "no picker yet";
    Controller().SetDialogSeams(dialogs);
    ASSERT_TRUE(Enabled(kAddToBkmFolder));
    Select({bookmarks});
    EXPECT_FALSE(Enabled(kAddToBkmFolder)) << "a bookmark folder is no item to bookmark";

    // Cancelled, even with the open check: nothing changes, nothing is shown.
    Select({readme, notes});
    open = true;
    Command(kAddToBkmFolder);
    EXPECT_TRUE(FolderItems(favourites).empty());
    EXPECT_TRUE(shown.empty());

    // Chosen without the open check: added, nothing shown.
    chosen = later->GetID();
    open = false;
    Command(kAddToBkmFolder);
    EXPECT_EQ(FolderItems(later), Ids({readme, notes}));
    EXPECT_TRUE(shown.empty());
    // Empties the folder directly through the module, so that the move further down starts from an
    // empty target and can be checked by exact content.
    ASSERT_EQ(Bookmarks()->RemoveItems(later->GetID(), Ids({readme, notes})), S_OK);

    // Chosen to be opened: added, then shown; as the last folder opened it takes the next
    // items without a question.
    chosen = favourites->GetID();
    open = true;
    Command(kAddToBkmFolder);
    EXPECT_EQ(FolderItems(favourites), Ids({readme, notes}));
    EXPECT_EQ(shown, std::vector<ULONGLONG>{favourites->GetID()});
    Select({script});
    // Uses the folder opened last. Neither the picker nor the shown list may gain an entry: the
    // three picks are the cancelled one, Later and Favourites.
    Command(kAddToRememberedBkmFolder);
    EXPECT_EQ(picks, 3);
    EXPECT_EQ(FolderItems(favourites), Ids({readme, notes, script}));
    EXPECT_EQ(shown.size(), 1u);

    // Removing and moving act on the folder the active bookmark view shows.
    views.activeBkmFolder = [&](ULONGLONG& folder) {
        folder = favourites->GetID();
        return true;
    };
    // The view seams are handed over again after the active folder was added to them. Until then
    // the controller had been given no such folder.
    Controller().SetViewSeams(views);
    ASSERT_TRUE(Enabled(kRemoveFromBkmFolder));
    // The script is still the selection from the step before, so it alone leaves the folder.
    Command(kRemoveFromBkmFolder);
    EXPECT_EQ(FolderItems(favourites), Ids({readme, notes}));

    Select({notes});
    chosen = later->GetID();
    // The open check is still set from the earlier add, which is why Later is shown after the
    // move.
    Command(kMoveToBkmFolder);
    EXPECT_EQ(FolderItems(favourites), Ids({readme}));
    EXPECT_EQ(FolderItems(later), Ids({notes}));
    EXPECT_EQ(shown, (std::vector<ULONGLONG>{favourites->GetID(), later->GetID()})) << "the target is opened";
    // Moving to the folder shown does nothing.
    chosen = favourites->GetID();
    open = false;
    Select({readme});
    // The picker is still asked here, and answers with the source folder. An attempt to add and
    // then remove would lose the item, so the folder must be unchanged and nothing more shown.
    Command(kMoveToBkmFolder);
    EXPECT_EQ(FolderItems(favourites), Ids({readme}));
    EXPECT_EQ(shown.size(), 2u);
    // Three picks for adding, the cancelled one included, then two for moving.
    EXPECT_EQ(titles, (std::vector<UINT>{1723, 1723, 1723, 1724, 1724}));

    // A refused change answers the module's code, not success.
    EXPECT_EQ(AddToBkmFolder(catalog, 0, Ids({readme})), E_INVALIDARG);
    EXPECT_EQ(FolderItems(favourites), Ids({readme}));
}

TEST_F(ItemCommandsTest, StoredTextAndImagePreviewsAreSaved)
{
    const CVQISPtr readme = Doc(L"readme.txt");
    const CVQISPtr notes = Doc(L"notes.txt");
    Select({readme});
    EXPECT_FALSE(Enabled(kSaveStoredPreview));

    // Text: read by its byte-order mark, written as a new UTF-8 text file.
    StorePreview(readme, VQISPreview::kPreviewText, "\xEF\xBB\xBF" "first line\r\nsecond \xC3\xBC line\r\n");
    ASSERT_TRUE(Enabled(kSaveStoredPreview));
    pick = PathOf(files.Path() / "saved.txt");
    Command(kSaveStoredPreview);
    ASSERT_EQ(offeredNames.size(), 1u);
    EXPECT_EQ(offeredNames[0], GetISDisplayName(readme) + L".txt");
    std::shared_ptr<CTextFileRead> reader;
    ASSERT_EQ(OpenTextFileForRead(pick, reader), S_OK);
    // The encoding is checked as well as the lines, since a file without the right mark could
    // still give the same plain letters.
    EXPECT_EQ(reader->GetEncoding(), TEXT_ENC_UTF8);
    std::vector<std::wstring> lines;
    std::wstring line;
    while (reader->ReadLine(line) == S_OK)
        lines.push_back(line);
    // The line ends are not part of the lines read, and the two-byte character must come back as
    // one.
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"first line", L"second \u00FC line"}));

    // Image: copied byte for byte.
    static const char kJpeg[] = "\xFF\xD8\xFF\xE0\0\x10" "JFIF\0\r\n\x1A" " binary \xFF\xD9";
    // The length is given because the data holds zero bytes, at which a plain string constructor
    // would stop. The minus one leaves out the literal's own closing zero.
    const std::string jpeg(kJpeg, sizeof kJpeg - 1);
    StorePreview(notes, VQISPreview::kPreviewJpeg, jpeg);
    Select({notes});
    pick = PathOf(files.Path() / "saved.jpg");
    Command(kSaveStoredPreview);
    ASSERT_EQ(offeredNames.size(), 2u);
    EXPECT_EQ(offeredNames[1], GetISDisplayName(notes) + L".jpg");
    // Opened in binary mode so that reading alters nothing, as the data also holds a line break
    // and a control character that a text mode could change.
    std::ifstream saved(files.Path() / "saved.jpg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, jpeg);
}

TEST_F(ItemCommandsTest, EnabledStatesAreBuiltOncePerCommandAndSelectionAndForgottenOnAChange)
{
    Select({Doc(L"readme.txt")});
    // Selecting may itself cause builds, so the test counts from here and looks at differences
    // only.
    const int before = Controller().GetCommandSetBuilds();
    EXPECT_TRUE(Enabled(kOpenFile));
    EXPECT_TRUE(Enabled(kOpenFile));
    EXPECT_TRUE(Enabled(kOpenFolder));
    EXPECT_FALSE(Enabled(kOpenWebLinks));
    EXPECT_FALSE(Enabled(kOpenWebLinks));
    // Five questions about three ids give three builds. The disabled link command is asked twice
    // as well, so a negative answer must also be kept.
    EXPECT_EQ(Controller().GetCommandSetBuilds() - before, 3) << "one build per command id";

    // A new selection (the frame sees 5005) forgets them.
    Select({Walk(Item(entryId), {L"docs"})});
    EXPECT_FALSE(Enabled(kOpenFile)) << "a folder is no file to open";
    EXPECT_TRUE(Enabled(kOpenFolder));
    // Two ids asked for the new selection add two builds to the three: the old answer for opening
    // a file was not reused.
    EXPECT_EQ(Controller().GetCommandSetBuilds() - before, 5);

    // Scan and update wait for their UI commands.
    EXPECT_FALSE(Enabled(kScan));
    EXPECT_FALSE(Enabled(kUpdate));
    int scans = 0;
    std::vector<bool> updates;
    SItemScanSeams scan;
    scan.scan = [&] { ++scans; };
    // The real rule decides here, and its isFile result must reach the update seam. The docs
    // folder, still selected, gives false and the text file selected later gives true.
    scan.canUpdate = [](const CVQISCol& items, bool& isFile) { return CanUpdateSelection(items, isFile); };
    scan.update = [&](const CVQISCol&, const CVQCatModuleISPtr& module, bool isFile) {
        EXPECT_EQ(module, catalog->GetISModule());
        updates.push_back(isFile);
    };
    // The same selection now gets another answer for both commands, so setting the seams must also
    // drop the states kept before.
    Controller().SetScanSeams(scan);
    EXPECT_TRUE(Enabled(kScan));
    EXPECT_TRUE(Enabled(kUpdate));
    Command(kScan);
    Command(kUpdate);
    Select({Doc(L"readme.txt")});
    Command(kUpdate);
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(updates, (std::vector<bool>{false, true}));
}

TEST_F(ItemCommandsTest, ANewVirtualFolderIsMadeInTheCurrentOneAndSelected)
{
    CVQISPtr parent;
    ASSERT_EQ(AddVirtualFolder(L"Projects", DiscsRoot(), &parent), S_OK);
    // With a file as the current item there is no virtual folder to create in, so the command is
    // off.
    view->SetCurrentIS(Doc(L"readme.txt"), 1, 0);
    EXPECT_FALSE(Enabled(kNewVirtualFolder));
    view->SetCurrentIS(parent, 1, 0);
    ASSERT_TRUE(Enabled(kNewVirtualFolder));

    SISKeyArray added;
    // Receives each message of the view model and picks out those about added items. A local
    // struct cannot capture the test's variables, so the list to fill is passed as a pointer.
    struct CObserver : RKMVC::CObserverI {
        void Update(RKMVC::CSubjectI*, int, RKMVC::CMessageI* message) override
        {
            if (const auto* msg = VQMsgAs<CVQMVCMsgISAddedImpl>(message))
                keys->insert(keys->end(), msg->GetISRefs().begin(), msg->GetISRefs().end());
        }
        SISKeyArray* keys = nullptr;
    };
    auto observer = std::make_shared<CObserver>();
    observer->keys = &added;
    // Attached by raw pointer: the observer has to live until the Detach below.
    view->Attach(observer.get());
    std::vector<SISKey> selected;
    SItemViewSeams views;
    views.selectInItemView = [&](const SISKey& key) {
        selected.push_back(key);
        return true;
    };
    Controller().SetViewSeams(views);
    Command(kNewVirtualFolder);
    view->Detach(observer.get());

    // The new folder is looked up by its default name from the resources, under the folder that
    // was current.
    const CVQISPtr made = Child(parent, LoadResStringOrThrow(10001));
    ASSERT_NE(made, nullptr);
    // Equality with a list of one key means the folder was announced exactly once, and below that
    // it was selected exactly once.
    EXPECT_EQ(added, SISKeyArray{Key(made)});
    EXPECT_EQ(selected, std::vector<SISKey>{Key(made)});
}

TEST_F(ItemCommandsTest, TheDesktopActionsOfTheItemMenuOpenAndCopyThePath)
{
    const std::wstring path = PathOf(drive.Path() / "docs" / "readme.txt");
    Select({Doc(L"readme.txt")});
    // Copying comes first. The launch list below holds two entries for the two commands that
    // follow, so copying must not have started anything.
    Command(11104);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdWString(), path);
    Command(11102);
    Command(11103);
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{Opened(path), Opened(PathOf(drive.Path() / "docs"))}));
}

TEST_F(ItemCommandsTest, ACopyConflictIsAskedOnTheWindowThreadWhileTheCopyRunsOnItsWorker)
{
    const fs::path target = files.Path() / "copies";
    fs::create_directories(target);
    // This file clashes with the first one selected, while notes.txt has no counterpart. Its
    // content shows later whether it was overwritten.
    std::ofstream(target / "readme.txt") << "kept";
    Select({Doc(L"readme.txt"), Doc(L"notes.txt")});
    EXPECT_FALSE(Enabled(kCopyFiles)) << "no progress dialog yet";
    SItemDialogSeams dialogs;
    std::atomic<int> copies{0};
    dialogs.copyProgress = [&](const CVQCommandPtr& command, const CVQUICntxPtr& ui, DWORD contextId) {
        ++copies;
        // The copy itself is the real command run without a window; the wrapper adds the worker
        // thread and the waiting GUI thread around it.
        return std::make_shared<CWorkerProgressDouble>(CVQDlgCopyProgressNoUIImpl::Factory()(command, ui, contextId));
    };
    Controller().SetDialogSeams(dialogs);
    Controller().SetSettings(settings);
    ASSERT_TRUE(Enabled(kCopyFiles));

    const std::thread::id gui = std::this_thread::get_id();
    std::thread::id shownOn;
    // Called by the box hook before the queued answer is clicked, so the box is still open. It is
    // shown and events are handled to get it painted before the picture is taken.
    onBox = [&](QMessageBox& box) {
        shownOn = std::this_thread::get_id();
        box.show();
        qbtest::PumpEvents();
        qbtest::SaveScreenshot(&box, "item_copy_conflict_prompt");
    };
    // The file dialog hook accepts this folder as the copy target, and the settings must hold it
    // afterwards.
    pick = target.wstring();
    answers = {QBUI::kIdSkip};
    // Returns when the copy has ended, since the wrapper waits for its worker. The checks below
    // can look at the files at once.
    Command(kCopyFiles);

    EXPECT_EQ(copies, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(shownOn, gui);
    EXPECT_TRUE(boxes[0].verification);
    EXPECT_EQ(boxes[0].buttons,
              (std::vector<int>{QBUI::kIdOverwrite, QBUI::kIdSkip, QBUI::kIdSkipDisk, QBUI::kIdCancel}));
    std::ifstream kept(target / "readme.txt");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), "kept");
    // Skip applies to the one file in conflict; the other is still copied.
    EXPECT_TRUE(fs::exists(target / "notes.txt"));
    // The chosen folder is stored in the settings object handed to the controller above.
    EXPECT_EQ(settings->m_strCopyActualFilesTargetDir, target.wstring());
}

TEST_F(ItemCommandsTest, TheContextMenuOfTwoFilesOffersWhatAppliesToBoth)
{
    Select({Doc(L"readme.txt"), Doc(L"notes.txt")});
    auto items = std::make_shared<CVQISColEx>();
    items->Add(Doc(L"readme.txt"));
    items->Add(Doc(L"notes.txt"));
    // The builder works on a list of its own, filled with the same two files that are selected in
    // the view.
    CVQCmdSetBuilderISImpl builder(items);
    RKUIMFC::CAppCommandSet set;
    ASSERT_TRUE(builder.BuildCommandSet(catalogModel->GetItemCommandsInfo(), set));
    std::vector<DWORD> ids;
    for (const RKUIMFC::SAppCommandInfo& command : set)
        ids.push_back(command.commandId);
    for (DWORD offered : {kOpenFile, kOpenFolder, kCopyFiles, kAddToBkmFolder, kDelete, kUpdate})
        EXPECT_NE(std::find(ids.begin(), ids.end(), offered), ids.end()) << offered;
    // These must be left out of the set altogether and not just be disabled: two plain files offer
    // no link to open, for instance.
    for (DWORD absent : {kShellMenu, kOpenWebLinks, kNewVirtualFolder, kShowInList})
        EXPECT_EQ(std::find(ids.begin(), ids.end(), absent), ids.end()) << absent;

    CMenuDesc desc;
    ASSERT_TRUE(RKUIMFC::FillCommandMenu(frame->GetFrameCommandBars(), set, desc));
    // The menu lives on the stack although the frame is its parent. It is destroyed at the end of
    // the test, before TearDown deletes the frame, and so takes itself off the frame's list of
    // children first.
    QMenu menu(frame.get());
    VQCmdBars::FillMenu(&menu, desc.Items(), frame->GetCommandActions());
    frame->GetCommandActions().WatchMenu(&menu);
    // popup returns at once, where exec would block until the menu was closed.
    menu.popup(QPoint(0, 0));
    qbtest::PumpEvents();
    // The picture is loaded back from its file, so a null image means it was not written or cannot
    // be read.
    const QImage shot(QString::fromStdString(qbtest::SaveScreenshot(&menu, "item_context_menu_two_items").string()));
    EXPECT_FALSE(shot.isNull());
    QStringList texts;
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    // Separators are not counted, so at least three real entries have to be there.
    EXPECT_GE(texts.size(), 3) << texts.join(u'|').toStdString();
    menu.close();
}

} // namespace
