/*
 * Starts the real application object inside a temporary folder and checks what start-up, use and
 * exit show, open and write. The fixture points the home and XDG variables into that folder and
 * replaces the clock, launchers, modal runner and update service with lambdas that read or record
 * fixture members. A test first prepares files, settings and the first-start flag, then calls
 * Start, examines the application and the recorded boxes, dialogs and launches, and often calls
 * Stop to read the settings back from disk. Preparation has to come before Start, because the
 * environment is built there. The update tests add a loopback HTTP server whose reply each case
 * can change.
 */
#include "app/shell/application/CVQApp.h"

#include "app/models/CVQAppModelCatSearchImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/CVQAppModelItemNotesImpl.h"
#include "app/models/CVQAppModelItemPreviewImpl.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/tips/VQDayTip.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/access/CAccessorFactory.h"
#include "platform/win/StrConv.h"
#include "platform/ui/commands/CCommandActions.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "services/settings/VQAppSettingsFile.h"
#include "services/update/CSystemImpl.h"
#include "testsupport/CLoopbackHttpServer.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/app/StopApp.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/recent/CRecentFileListEx.h"
#include "uifw/widgets/password/CRKGetPasswordDlgImpl.h"
#include "uifw/widgets/splash/VQSplash.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kAppDay = 86400;
// The time the injected clock gives. It stands still during a test, so a stored update date can be
// compared with it for equality.
constexpr std::int64_t kAppNow = 1'800'000'000;

class CVQAppTest : public testing::Test {
protected:
    // Runs once per suite, and CVQAppUpdateTest inherits it, so the call comes a second time in
    // the same process and must return true then as well.
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterCoreObjectsOnce(std::make_shared<CRKGetPasswordNoUIImpl>())); }

    void SetUp() override
    {
        // Only bin and home are made here. The config folder is left out, so a test can tell
        // whether the program itself wrote a settings file.
        fs::create_directories(dir.Path() / "bin");
        fs::create_directories(dir.Path() / "home");
        // Dialogs that start-up shows by itself (the tip of the day) are closed and noted.
        closer.setInterval(50);
        // The timer fires inside a dialog's own modal loop, which would otherwise keep Start from
        // returning. A QMessageBox is also a QDialog, so it is excluded here and left to the
        // answer hook below.
        QObject::connect(&closer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog && !qobject_cast<QMessageBox*>(dialog)) {
                modals.push_back(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        closer.start();
        // The text is noted before the box is answered. A box with an OK button gets it clicked;
        // one without is rejected, so no box waits for a user.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdWString());
            box.button(QMessageBox::Ok) ? box.button(QMessageBox::Ok)->click() : box.reject();
        });
    }

    void TearDown() override
    {
        // Stop comes first, while the hook and the resource folder are still in place for anything
        // shown at exit. The hook captures this fixture and must be gone before the fixture is.
        Stop();
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        SetRCDllFolder(L"");
    }

    // Folders and locale are copied at this moment, so a test sets dataFolder and locale before
    // Start. The lambdas read now and updateAddress through the fixture when they are called, so
    // later changes to those are seen.
    SAppEnvironment Env()
    {
        SAppEnvironment env;
        env.executablePath = dir.WPath("bin/quillbrook");
        env.executableFolder = dir.WPath("bin");
        env.dataFolder = dataFolder;
        env.pluginFolder = dir.WPath("plugins");
        env.settingsPlaces.programFolder = dir.WPath("bin");
        // Must name the same folder as Places(), or ReadSettings and WriteSettings would work on
        // another file than the program does.
        env.settingsPlaces.userFolder = dir.WPath("config/quillbrook");
        // A program folder the user may not write: the settings go to the user's folder.
        env.settingsPlaces.canCreateFileIn = [](const std::wstring&) { return false; };
        env.userLocale = locale;
        env.clock = [this] { return now.load(); };
        // Starts no process: the argument list is noted and true returned. The link launcher below
        // is a copy that appends to the same list, so link and other launches appear together in
        // call order.
        env.launcher = [this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        };
        env.linkLauncher = env.launcher;
        env.addresses = {L"https://quillbrook.example/", L"https://quillbrook.example/support/",
                         L"support@quillbrook.example"};
        // Dialogs run through this hook are never shown; their object name goes to dialogs and the
        // result is 0, the value of QDialog::Rejected. Dialogs that run their own modal loop end
        // up in modals instead.
        env.runModal = [this](QDialog& dialog) {
            dialogs.push_back(dialog.objectName().toStdString());
            return 0;
        };
        // Counts requests for a service, not replies, so a test can prove that no check was even
        // begun.
        env.updateService = [this]() -> std::shared_ptr<RKSoftUpdate::CSystemI> {
            ++updateChecks;
            return std::make_shared<RKSoftUpdate::CSystemImpl>(updateAddress);
        };
        return env;
    }

    // Each call makes a fresh application from the current fixture values. The object is kept even
    // when InitInstance returns false, so a test can still look at it. Tests that start twice call
    // Stop in between.
    bool Start(std::vector<std::wstring> args = {L"/nosplash"})
    {
        app = std::make_unique<CVQApp>(Env());
        return app->InitInstance(args);
    }

    void Stop() { StopApp(app); }

    SAppSettingsPlaces Places() const
    {
        SAppSettingsPlaces places;
        places.userFolder = dir.WPath("config/quillbrook");
        return places;
    }
    CVQAppSettings ReadSettings() const
    {
        CVQAppSettings settings;
        LoadAppSettings(settings, Places());
        return settings;
    }
    // Reads, changes and writes back, so fields the callback leaves alone keep their stored
    // values. The assertion only leaves this helper; the calling test records the failure and goes
    // on.
    void WriteSettings(const std::function<void(CVQAppSettings&)>& change) const
    {
        CVQAppSettings settings = ReadSettings();
        change(settings);
        ASSERT_EQ(SaveAppSettings(settings, Places()), S_OK);
    }
    // A first start is marked by the absence of the value, not by false, hence the delete. The
    // flush makes the change visible to the application, which reads through an object of its own.
    void SetFirstStartDone(bool done) const
    {
        CVQSettingsFileRegImpl reg(HKEY_CURRENT_USER, CVQApp::kRegistryKey);
        if (done)
            reg.SetBool(CVQApp::kFirstStartValue, true);
        else
            reg.DeleteValue(CVQApp::kFirstStartValue);
        reg.Flush();
    }

    // A catalogue made and saved by the catalogue model, as the program makes them.
    std::wstring MakeCatalog(const std::string& relative) const
    {
        const fs::path path = dir.Path() / relative;
        fs::create_directories(path.parent_path());
        CVQAppModelCatalogImpl model(std::make_shared<CVQAppSettings>());
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_EQ(model.CreateCatalog(qbwin::Utf8ToWide(path.string())), S_OK);
        EXPECT_EQ(model.GetCatalog()->Save(), S_OK);
        // Closed before the path is handed out, so this model no longer has the catalogue open
        // when the application opens it.
        model.CloseCatalog();
        return qbwin::Utf8ToWide(path.string());
    }
    std::wstring DemoPath() const { return dir.WPath("home/Documents/My Quillbrook Catalogs/demo.vqdb"); }

    // The file of the catalogue the application has open; empty when none.
    std::wstring OpenCatalogPath() const
    {
        std::shared_ptr<CVQAppModelCatalogImpl> catalog;
        if (!app || !app->GetCatalogModel(catalog) || !catalog->GetCatalog())
            return {};
        return app->GetUIEngine()->GetCatalogDocInfo()->GetPath();
    }

    // Declared first because the environment members below build their paths from it; being
    // destroyed last, it also outlives them.
    ScopedTempDir dir;
    ScopedEnv home{"HOME", (dir.Path() / "home").string()};
    ScopedEnv config{"XDG_CONFIG_HOME", (dir.Path() / "config").string()};
    ScopedEnv data{"XDG_DATA_HOME", (dir.Path() / "data").string()};
    // Given no value, so that a documents folder set on the machine running the tests does not
    // replace home/Documents, where DemoPath looks.
    ScopedEnv documents{"XDG_DOCUMENTS_DIR", std::nullopt};
    std::wstring dataFolder = qbwin::Utf8ToWide(fs::absolute(QB_DATA_DIR).string());
    std::wstring locale = L"en_GB.UTF-8";
    std::atomic<std::int64_t> now{kAppNow};
    // A loopback port where no server is expected, so a check made by accident stays on this
    // machine. The update fixture puts its own server's address here.
    std::wstring updateAddress = L"http://127.0.0.1:9/";
    std::atomic<int> updateChecks{0};
    std::vector<std::vector<std::string>> launched;
    std::vector<std::string> dialogs;
    std::vector<std::wstring> boxes;
    std::vector<std::string> modals;
    QTimer closer;
    // Last member, so it is destroyed first, while the lists, the clock value and the timer its
    // callbacks use still exist.
    std::unique_ptr<CVQApp> app;
};

} // namespace

// The position of a model is the order in which it was made: with five models the catalogue is at
// 0 and the search at 4. Position 5 is one past the end and has to throw the invalid-argument
// error, not return null.
TEST_F(CVQAppTest, ModelsAreMadeInOrderAndFoundByType)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(app->GetModelCount(), 5u);
    std::shared_ptr<CVQAppModelCatalogImpl> catalog;
    std::shared_ptr<CVQAppModelISViewImpl> view;
    std::shared_ptr<CVQAppModelItemNotesImpl> notes;
    std::shared_ptr<CVQAppModelItemPreviewImpl> preview;
    std::shared_ptr<CVQAppModelCatSearchImpl> search;
    EXPECT_TRUE(app->GetCatalogModel(catalog));
    EXPECT_TRUE(app->GetISViewModel(view));
    EXPECT_TRUE(app->GetItemNotesModel(notes));
    EXPECT_TRUE(app->GetItemPreviewModel(preview));
    EXPECT_TRUE(app->GetCatSearchModel(search));
    EXPECT_EQ(app->GetModel(0), catalog);
    EXPECT_EQ(app->GetModel(4), search);
    try {
        app->GetModel(5);
        ADD_FAILURE() << "no error for position 5";
    } catch (const CVQError& error) {
        EXPECT_EQ(error.GetCode(), E_INVALIDARG);
    }
    EXPECT_FALSE(app->IsAnyModelModified());
    EXPECT_EQ(CVQApp::GetAppTitleText(), L"Quillbrook 2.0");
    EXPECT_EQ(catalog->GetCatalogDocInfo(), app->GetUIEngine()->GetCatalogDocInfo());
}

// The registries were filled before the program started (by the suite, with a prompt of its
// own): the started program still asks archive passwords through its dialog.
TEST_F(CVQAppTest, AStartedProgramAsksArchivePasswordsThroughItsDialog)
{
    // The factory is one object for the whole process, and an earlier test's start may already
    // have replaced its prompt. Putting the silent prompt back makes the result depend on this
    // start alone.
    VQAcc::CAccessorFactory::Instance().SetPasswordPrompt(std::make_shared<CRKGetPasswordNoUIImpl>());
    ASSERT_TRUE(Start());
    EXPECT_TRUE(std::dynamic_pointer_cast<CRKGetPasswordDlgImpl>(VQAcc::CAccessorFactory::Instance().GetPasswordPrompt()));
}

TEST_F(CVQAppTest, FirstStartAppliesTheDefaultsOnceAndTheSecondStartDoesNot)
{
    // A German language pack beside the shipped English one.
    const fs::path data = dir.Path() / "share";
    // The local data folder hides the fixture member of the same name. It is a private copy of the
    // shipped resources, so a language can be added without touching the originals.
    fs::create_directories(data);
    fs::copy(fs::path(QB_DATA_DIR) / "rcdll", data / "rcdll", fs::copy_options::recursive);
    fs::copy(fs::path(QB_DATA_DIR) / "styles", data / "styles", fs::copy_options::recursive);
    // The German file is a copy of the English strings. The test therefore recognises the language
    // by its identifier, 1031, and not by any translated text.
    fs::copy_file(data / "rcdll" / "strings-1033.xml", data / "rcdll" / "strings-1031.xml");
    std::ofstream(data / "rcdll" / "langref.xml")
        << "<langref><LangInfo Language=\"Deutsch\" RCFile=\"strings-1031.xml\" LangCode=\"de\" FlagImage=\"de.png\" LANGID=\"1031\"/></langref>";
    dataFolder = qbwin::Utf8ToWide(data.string());
    locale = L"de_DE.UTF-8";
    // The demo already lies in the user's folder, and the copied program data holds none, so this
    // test covers opening it; the copying has a test of its own.
    const std::wstring demo = MakeCatalog("home/Documents/My Quillbrook Catalogs/demo.vqdb");
    const fs::path settingsFile = dir.Path() / "config" / "quillbrook" / "settings.ini";
    ASSERT_FALSE(fs::exists(settingsFile));

    ASSERT_TRUE(Start());
    EXPECT_TRUE(app->IsFirstStart());
    // The default skin, the user's language, the settings written, the demo opened.
    EXPECT_EQ(app->GetUIEngine()->GetTheme()->GetThemeKind(), 4);
    // Read while the application is still running, which proves that the first start writes the
    // settings itself and does not leave it to exit.
    const CVQAppSettings written = ReadSettings();
    EXPECT_TRUE(fs::exists(settingsFile));
    EXPECT_EQ(written.m_strSkinResourcePath, qbwin::Utf8ToWide((data / "styles" / "Office2007.qbskin").string()));
    EXPECT_EQ(written.m_strSkinIniFileName, L"NormalBlue.ini");
    EXPECT_EQ(written.m_dwLangID, 1031u);
    EXPECT_EQ(OpenCatalogPath(), demo);
    EXPECT_FALSE(app->GetMainFrame()->IsStartPageShown());
    // The tip of the day came after the splash.
    EXPECT_EQ(modals, std::vector<std::string>{"QBUI::CDlgDayTipEx"});
    // The catalogue type is registered with the desktop for this executable.
    EXPECT_TRUE(fs::exists(dir.Path() / "data" / "mime" / "packages"));
    Stop();
    bool done = false;
    EXPECT_TRUE(CVQSettingsFileRegImpl(HKEY_CURRENT_USER, CVQApp::kRegistryKey).GetBool(CVQApp::kFirstStartValue, done));
    EXPECT_TRUE(done);

    // The second start keeps what the settings say: no default skin, no language of the
    // user's, no demo, nothing written before exit.
    WriteSettings([](CVQAppSettings& s) {
        // The stored values are made to differ from what a first start would choose. If the
        // defaults were applied again, the theme kind would be 4 instead of 0, and the German
        // locale would turn 1033 into 1031.
        s.m_strSkinResourcePath.clear();
        s.m_strSkinIniFileName.clear();
        s.m_dwLangID = 1033;
        s.m_bLoadLastCatalog = false;
        s.m_bDayTipShowAtStartUp = false;
    });
    modals.clear();
    const std::string before = ScopedTempDir::Read(settingsFile);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(app->IsFirstStart());
    EXPECT_EQ(app->GetUIEngine()->GetTheme()->GetThemeKind(), 0);
    EXPECT_EQ(ScopedTempDir::Read(settingsFile), before);
    EXPECT_EQ(OpenCatalogPath(), L"");
    EXPECT_TRUE(app->GetMainFrame()->IsStartPageShown());
    EXPECT_TRUE(modals.empty());
    Stop();
    EXPECT_EQ(ReadSettings().m_dwLangID, 1033u);
}

// The demo catalogue of the program's data reaches the user's catalogue folder at the first
// start, and the copy is what opens; the shipped file stays as it was.
TEST_F(CVQAppTest, TheFirstStartCopiesTheShippedDemoAndOpensTheCopy)
{
    const fs::path data = dir.Path() / "share";
    fs::create_directories(data);
    fs::copy(fs::path(QB_DATA_DIR) / "rcdll", data / "rcdll", fs::copy_options::recursive);
    fs::copy(fs::path(QB_DATA_DIR) / "styles", data / "styles", fs::copy_options::recursive);
    MakeCatalog("share/demo/demo.vqdb");
    // Taken before the start, so that the comparison after exit would show any write to the
    // shipped file while its copy was open.
    const std::string shippedBytes = ScopedTempDir::Read(data / "demo" / "demo.vqdb");
    dataFolder = qbwin::Utf8ToWide(data.string());
    ASSERT_FALSE(fs::exists(qbwin::WideToUtf8(DemoPath())));

    ASSERT_TRUE(Start());
    EXPECT_EQ(OpenCatalogPath(), DemoPath());
    Stop();
    EXPECT_TRUE(fs::exists(qbwin::WideToUtf8(DemoPath())));
    EXPECT_EQ(ScopedTempDir::Read(data / "demo" / "demo.vqdb"), shippedBytes);
    EXPECT_EQ(ReadSettings().m_strLastCatalogPath, DemoPath());
}

TEST_F(CVQAppTest, FirstCatalogueOrderIsCommandLineThenDemoThenLast)
{
    const std::wstring given = MakeCatalog("cats/given.vqdb");
    const std::wstring last = MakeCatalog("cats/last.vqdb");
    MakeCatalog("home/Documents/My Quillbrook Catalogs/demo.vqdb");
    const std::wstring missing = dir.WPath("cats/missing.vqdb");
    // The first existing candidate wins. A missing command-line file falls through: on a first
    // start to the demo, even though loading the last catalogue is on, and later to the last one.
    // With that setting off and no usable argument nothing opens, and the start page is shown.
    const struct {
        bool firstStart;
        std::wstring commandLine;
        bool loadLast;
        std::wstring opened;
    } cases[] = {
        {true, given, true, given},
        {true, missing, true, DemoPath()},
        {false, missing, true, last},
        {false, L"", true, last},
        {false, given, true, given},
        {false, L"", false, L""},
        {false, missing, false, L""},
    };
    for (const auto& c : cases) {
        // The flag says that the first start is done, so it is the opposite of the column.
        SetFirstStartDone(!c.firstStart);
        WriteSettings([&](CVQAppSettings& s) {
            // Written again for each case, because exit stores the catalogue that was open.
            // Without this the row after a start with the given file would find that file as the
            // last one.
            s.m_strLastCatalogPath = last;
            s.m_bLoadLastCatalog = c.loadLast;
        });
        std::vector<std::wstring> args{L"-nosplash"};
        if (!c.commandLine.empty())
            args.push_back(c.commandLine);
        ASSERT_TRUE(Start(args));
        EXPECT_EQ(OpenCatalogPath(), c.opened) << c.commandLine << " first " << c.firstStart;
        EXPECT_EQ(app->GetMainFrame()->IsStartPageShown(), c.opened.empty());
        if (!c.opened.empty()) {
            EXPECT_EQ(app->GetUIEngine()->GetRecentFileList()[0], c.opened);
        }
        Stop();
    }
}

TEST_F(CVQAppTest, ExitWritesTheSettingsTheRecentListAndTheLayout)
{
    SetFirstStartDone(true);
    const std::wstring path = MakeCatalog("cats/kept.vqdb");
    ASSERT_TRUE(Start({L"/NOSPLASH", path}));
    ASSERT_EQ(OpenCatalogPath(), path);
    Stop();

    EXPECT_EQ(ReadSettings().m_strLastCatalogPath, path);
    CVQSettingsFileRegImpl reg(HKEY_CURRENT_USER, CVQApp::kRegistryKey);
    std::shared_ptr<CVQSettingsFileI> recent;
    // The list is kept in a subkey with entries counted from 1, so catalog1 is what the program
    // returns as index 0 after the next start.
    ASSERT_TRUE(reg.OpenSubSettings(CVQApp::kRecentKey, true, true, recent));
    std::wstring first;
    EXPECT_TRUE(recent->GetString(L"catalog1", first));
    EXPECT_EQ(first, path);
    std::shared_ptr<CVQSettingsFileI> ui;
    std::wstring placement;
    ASSERT_TRUE(reg.OpenSubSettings(CVQApp::kUIKey, true, true, ui));
    EXPECT_TRUE(ui->GetString(CVQApp::kPlacementValue, placement));
    EXPECT_FALSE(placement.empty());
    EXPECT_TRUE(fs::exists(dir.Path() / "config" / "quillbrook" / "quillbrook.cfg"));

    // The next start reads the recent list back.
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->GetUIEngine()->GetRecentFileList()[0], path);
}

TEST_F(CVQAppTest, StartedWindowShowsTheCatalogue)
{
    SetFirstStartDone(true);
    const std::wstring path = MakeCatalog("cats/shown.vqdb");
    // The one start in this file without the no-splash switch, apart from the menu test, so the
    // splash code runs. HideSplash returning false below confirms that nothing was left to hide.
    ASSERT_TRUE(Start({path}));
    // The splash was shown and is gone again.
    EXPECT_FALSE(IsSplashShown());
    EXPECT_FALSE(HideSplash());
    QBUI::CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), "shown.vqdb - Quillbrook ");
    // The start may leave the frame maximised. Restoring it first lets the resize take effect and
    // gives the screenshot a fixed size.
    frame->showNormal();
    frame->resize(1000, 650);
    const std::string tree = qbtest::DumpWidgetTree(frame, true);
    EXPECT_NE(tree.find("\"mainFrame\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("\"statusBar\""), std::string::npos) << tree;
    EXPECT_EQ(tree.find("\"startPage\""), std::string::npos) << tree;
    const QImage shot(QString::fromStdString(qbtest::SaveScreenshot(frame, "app_started").string()));
    ASSERT_FALSE(shot.isNull());
    QSet<QRgb> colours;
    // Every fourth pixel in both directions is enough: a 1000 by 650 picture gives 250 times 163,
    // or 40,750 samples. A window that painted nothing would show only a few colours.
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4)
            colours.insert(shot.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 8) << "the window looks blank";
}

// The started window's menus hold the commands of every controller, each with the state
// its update handler gives: on for what can run now, off for what needs a selection or a
// dialog the program does not have yet.
TEST_F(CVQAppTest, TheMenusHoldTheCommandsWithTheirUpdateState)
{
    SetFirstStartDone(true);
    ASSERT_TRUE(Start({MakeCatalog("cats/menus.vqdb")}));
    QBUI::CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    QSet<QAction*> inMenus;
    // Submenus are followed to any depth, which needs a std::function because the lambda calls
    // itself. The action that opens a submenu is collected too.
    std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            inMenus.insert(action);
            if (action->menu())
                collect(action->menu()->actions());
        }
    };
    collect(frame->menuBar()->actions());
    // Runs the update handlers now, so the states compared below belong to the open catalogue with
    // nothing selected.
    frame->GetCommandActions().UpdateAll();
    const struct {
        UINT id;
        bool enabled;
    } cases[] = {
        {103, true},   // save
        {105, true},   // close the catalogue
        {121, false},  // XML export: its wizard is not part of the program yet
        {161, false},  // scan: its dialog is not part of the program yet
        {214, false},  // copy files: nothing selected
        {135, false},  // delete: nothing selected
        {201, true},   // help: the document ships with the program
        {905, false},  // back: no history yet
        {906, false},  // forward
    };
    for (const auto& c : cases) {
        QAction* action = frame->GetCommandActions().Action(static_cast<int>(c.id));
        EXPECT_TRUE(inMenus.contains(action)) << c.id;
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.id;
    }
}

TEST_F(CVQAppTest, TheTipsLinksRunTheFramesLinkCommands)
{
    SetFirstStartDone(true);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->GetMainFrame()->GetCommonCommandEnv().dayTipLinks.runCommand);
    EXPECT_TRUE(app->GetMainFrame()->GetCommonCommandEnv().dayTipLinks.help); // the help document ships
    // Drops whatever start-up launched, so the two entries expected below can only come from the
    // links.
    launched.clear();
    for (const wchar_t* tag : {L"homepage", L"mailsupport"})
        QBUI::OnDayTipLink(tag, app->GetMainFrame()->GetCommonCommandEnv().dayTipLinks);
    QApplication::processEvents(); // the commands are posted to the main window
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://quillbrook.example/"}));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The escapes %20 and %3A are a space and a colon: the subject begins with "Quillbrook 2.0:
    // suggestion". What follows is left open.
    EXPECT_EQ(launched[1][1].rfind("mailto:support@quillbrook.example?subject=Quillbrook%202.0%3A%20suggestion", 0), 0u)
        << launched[1][1];
    // The links are the main window's: they go with it, nothing is left pointing at it.
}

TEST_F(CVQAppTest, ThePluginsListedInTheSettingsAreLoadedAndReleasedAtExit)
{
    // The subkey name carries the braces, the library's file name does not. The plug-in reports
    // the braced form as its second text.
    constexpr const wchar_t* kGuid = L"{6B29FC40-CA47-1067-B31D-00DD010662DA}";
    const fs::path file = dir.Path() / "plugins" / "6B29FC40-CA47-1067-B31D-00DD010662DA.so";
    fs::create_directories(file.parent_path());
    fs::copy_file(QB_SAMPLE_PLUGIN, file);
    {
        // The block ends this settings object after the flush, before the application opens the
        // same key.
        CVQSettingsFileRegImpl reg(HKEY_CURRENT_USER, CVQApp::kRegistryKey);
        std::shared_ptr<CVQSettingsFileI> key;
        ASSERT_TRUE(reg.OpenSubSettings(std::wstring(L"Plugins\\") + kGuid, key));
        ASSERT_TRUE(key->SetDWORD(L"Unused", 1));
        reg.Flush();
    }
    SetFirstStartDone(true);
    ASSERT_TRUE(Start());
    ASSERT_NE(app->GetPlugins(), nullptr);
    ASSERT_EQ(app->GetPlugins()->GetCount(), 1u);
    EXPECT_EQ(app->GetPlugins()->GetPlugin(0)->GetPluginText1(), L"Sample plug-in");
    EXPECT_EQ(app->GetPlugins()->GetPlugin(0)->GetPluginText2(), kGuid);
    // The library stays loaded here, so that its count of releases can be read after exit.
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD returns a handle only for a library that is already loaded, so a non-null result
    // shows that the program loaded this very file. It also adds a reference, which keeps the
    // counter readable after Stop.
    ASSERT_NE(library, nullptr);
    const int* releases = static_cast<const int*>(::dlsym(library, "QBSamplePluginReleases"));
    ASSERT_NE(releases, nullptr);
    EXPECT_EQ(*releases, 0);
    Stop();
    // Exactly one: 0 would mean that exit forgot the plug-in, 2 that it was released twice.
    EXPECT_EQ(*releases, 1);
    ::dlclose(library);
}

// The failure is told in one box, no main frame is made, and exit must not write default settings
// for a program that never ran.
TEST_F(CVQAppTest, StartWithoutResourcesFailsAndSavesNothing)
{
    dataFolder = dir.WPath("nothing-here");
    EXPECT_FALSE(Start());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"Unable to locate or initialize resource modules"), std::wstring::npos);
    EXPECT_EQ(app->GetMainFrame(), nullptr);
    Stop();
    EXPECT_FALSE(fs::exists(dir.Path() / "config" / "quillbrook" / "settings.ini"));
}

// Marks the first start as done, so that no first-start work mixes with the checks. The address
// can be built only in SetUp, once the base fixture is ready and the server has its port.
class CVQAppUpdateTest : public CVQAppTest {
protected:
    void SetUp() override
    {
        CVQAppTest::SetUp();
        SetFirstStartDone(true);
        updateAddress = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/check";
    }

    // Declared before the server so that it outlives the handler. The handler reads it at each
    // request, so assigning a new string changes the next answer without restarting anything.
    std::string reply = "1";
    CLoopbackHttpServer server{[this](const SHttpTestRequest&) {
        return std::vector<std::string>{CLoopbackHttpServer::Reply(200, reply)};
    }};
};

TEST_F(CVQAppUpdateTest, TheReplyDecidesWhatIsShownAndWhetherTheDateIsKept)
{
    const std::string newer = "3\r\n2.1\r\nhttps://quillbrook.example/get\r\nx\r\nNew\r\nnote\r\n";
    // The first line of the reply decides. 0 and 1 leave the date alone, 2 and 3 store the current
    // time, and 3 also opens the result dialog. An automatic check shows a dialog only for 3; a
    // manual one also explains 1 and 2 in a box.
    const struct {
        std::string reply;
        bool manual;
        std::vector<std::wstring> boxes;
        std::vector<std::string> dialogs;
        bool dated;
    } cases[] = {
        {"0", false, {}, {}, false},
        {"1", false, {}, {}, false},
        {"2", false, {}, {}, true},
        {newer, false, {}, {"updateResult"}, true},
        {"1", true, {L"The update server did not tell whether a newer version exists. Try again later."}, {}, false},
        {"2", true, {L"You have the latest version of Quillbrook."}, {}, true},
        {newer, true, {}, {"updateResult"}, true},
    };
    ASSERT_TRUE(Start());
    for (const auto& c : cases) {
        reply = c.reply;
        boxes.clear();
        dialogs.clear();
        // A recognisable old date: it is still 5 after a check that must not count, and kAppNow
        // after one that does.
        app->GetAppSettings()->m_tLastSoftwareUpdateDate = 5;
        app->CheckForUpdate(c.manual);
        EXPECT_EQ(boxes, c.boxes) << c.reply << " manual " << c.manual;
        EXPECT_EQ(dialogs, c.dialogs) << c.reply << " manual " << c.manual;
        EXPECT_EQ(app->GetAppSettings()->m_tLastSoftwareUpdateDate, c.dated ? kAppNow : 5) << c.reply;
    }
    // Seven cases, seven requests: each check asks the server once, and Start added no check of
    // its own.
    EXPECT_EQ(server.Requests().size(), std::size(cases));
    EXPECT_NE(server.Requests()[0].target.find("pcode=QUILBK"), std::string::npos);
}

TEST_F(CVQAppUpdateTest, AFailedCheckWarnsOnlyWhenAsked)
{
    // A server that cannot be reached, and a build without an update address: the network
    // is blamed only in the first case.
    const struct {
        std::wstring address;
        std::wstring shown;
    } cases[] = {
        {L"http://127.0.0.1:9/", L"The update check failed: the update server could not be reached."},
        {L"", L"built without an address for update checks"},
    };
    for (const auto& c : cases) {
        updateAddress = c.address;
        boxes.clear();
        ASSERT_TRUE(Start());
        // The same failure twice: silent for the automatic check, one box for the manual one. The
        // single box counted below therefore belongs to the second call.
        app->CheckForUpdate(false);
        EXPECT_TRUE(boxes.empty());
        app->CheckForUpdate(true);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.shown), std::wstring::npos) << qbwin::WideToUtf8(boxes[0]);
        if (c.address.empty()) {
            EXPECT_EQ(boxes[0].find(L"network"), std::wstring::npos);
        }
        Stop();
    }
}

TEST_F(CVQAppUpdateTest, TheAutomaticCheckIsPostedOnlyWhenDue)
{
    reply = "3\r\n2.1\r\nhttps://quillbrook.example/get\r\nx\r\nNew\r\n";
    // With period 2 the limit lies between the two rows: 604,801 seconds, seven days and one
    // second, is not yet due, while 691,200 seconds, eight full days, is.
    for (const auto& [last, due] : {std::pair{kAppNow - 7 * kAppDay - 1, false}, std::pair{kAppNow - 8 * kAppDay, true}}) {
        WriteSettings([&](CVQAppSettings& s) {
            s.m_bDoAutoSoftUpdate = true;
            s.m_nAutoSoftUpdatePeriod = 2;
            s.m_tLastSoftwareUpdateDate = last;
        });
        dialogs.clear();
        updateChecks = 0;
        ASSERT_TRUE(Start());
        // The check is posted, so events have to run before it can happen. The due case ends as
        // soon as the dialog is noted; the other has to use up its 1.5 seconds to show that
        // nothing arrives.
        qbtest::PumpUntil([&] { return !dialogs.empty(); }, due ? 20000 : 1500);
        EXPECT_EQ(updateChecks.load(), due ? 1 : 0) << last;
        EXPECT_EQ(dialogs, due ? std::vector<std::string>{"updateResult"} : std::vector<std::string>{}) << last;
        Stop();
        // Read after exit: the due check has stored 1,800,000,000, and without a check the old
        // date comes back unchanged.
        EXPECT_EQ(ReadSettings().m_tLastSoftwareUpdateDate, due ? kAppNow : last);
    }
}
