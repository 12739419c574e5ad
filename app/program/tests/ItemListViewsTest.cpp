// The whole program in this process, as main() puts it together: the window libraries
// installed through their start-up functions, the application started on a catalogue,
// what the main window then holds.

#include "app/program/ProgramWindows.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/shell/application/CVQApp.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/scan/VQScanDialogs.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "platform/win/StrConv.h"
#include "services/settings/VQAppSettingsFile.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/app/StopApp.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ItemListViewsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterCoreObjectsOnce(std::make_shared<CRKGetPasswordNoUIImpl>())); }

    void SetUp() override
    {
        fs::create_directories(dir.Path() / "bin");
        fs::create_directories(dir.Path() / "home");
        // Not the first start, no tip at start-up, no update check: nothing modal comes.
        CVQSettingsFileRegImpl reg(HKEY_CURRENT_USER, CVQApp::kRegistryKey);
        reg.SetBool(CVQApp::kFirstStartValue, true);
        reg.Flush();
        CVQAppSettings settings;
        LoadAppSettings(settings, Places());
        settings.m_bDayTipShowAtStartUp = false;
        settings.m_bDoAutoSoftUpdate = false;
        ASSERT_EQ(SaveAppSettings(settings, Places()), S_OK);
    }

    void TearDown() override { StopApp(app); }

    SAppSettingsPlaces Places() const
    {
        SAppSettingsPlaces places;
        places.programFolder = dir.WPath("bin");
        places.userFolder = dir.WPath("config/quillbrook");
        places.canCreateFileIn = [](const std::wstring&) { return false; };
        return places;
    }

    // The program's environment over the test's folders, with the window libraries
    // installed as main() installs them.
    SAppEnvironment ProgramEnv()
    {
        SAppEnvironment env;
        env.executablePath = dir.WPath("bin/quillbrook");
        env.executableFolder = dir.WPath("bin");
        env.dataFolder = qbwin::Utf8ToWide(fs::absolute(QB_DATA_DIR).string());
        env.pluginFolder = dir.WPath("plugins");
        env.settingsPlaces = Places();
        env.userLocale = L"en_GB.UTF-8";
        env.clock = [] { return std::int64_t{1'800'000'000}; };
        env.launcher = [](const std::vector<std::string>&) { return true; };
        env.linkLauncher = env.launcher;
        env.runModal = [](QDialog&) { return 0; };
        InstallProgramWindows(env);
        return env;
    }

    bool Start(SAppEnvironment env, std::vector<std::wstring> args = {L"/nosplash"})
    {
        app = std::make_unique<CVQApp>(std::move(env));
        return app->InitInstance(args);
    }

    ScopedTempDir dir;
    ScopedEnv home{"HOME", (dir.Path() / "home").string()};
    ScopedEnv config{"XDG_CONFIG_HOME", (dir.Path() / "config").string()};
    ScopedEnv data{"XDG_DATA_HOME", (dir.Path() / "data").string()};
    ScopedEnv documents{"XDG_DOCUMENTS_DIR", std::nullopt};
    std::unique_ptr<CVQApp> app;
};

// The windows' hook runs once, on the made main window, after the application set the
// common commands' environment; what it fills stays, beside what the application set.
TEST_F(ItemListViewsTest, TheWindowsHookRunsOnceAfterTheApplicationsOwnSeams)
{
    SAppEnvironment env = ProgramEnv();
    ASSERT_TRUE(env.installWindows);
    int runs = 0;
    bool commonSetBefore = false;
    env.installWindows = [&runs, &commonSetBefore, program = env.installWindows](QBUI::CMainFrame& frame) {
        ++runs;
        commonSetBefore = frame.GetCommonCommandEnv().settings && frame.GetCommonCommandEnv().checkForUpdate;
        program(frame);
        frame.GetEditSeams().editWebLink = [](QWidget*, QBUI::SWebLinkInput&) { return false; };
        frame.GetCommonCommandEnv().aboutBox = [](QWidget*) {};
    };
    ASSERT_TRUE(Start(std::move(env)));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(commonSetBefore);
    QBUI::CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetEditSeams().editWebLink);
    EXPECT_TRUE(frame->GetCommonCommandEnv().aboutBox);
    EXPECT_TRUE(frame->GetCommonCommandEnv().settings);
    EXPECT_TRUE(frame->GetCommonCommandEnv().dayTipLinks.runCommand);
}

// Two libraries filling fields of the same seams keep each other's: each reads the
// seams, fills its own fields and sets them back.
TEST_F(ItemListViewsTest, TwoLibrariesFillingTheItemViewSeamsKeepEachOthersFields)
{
    SAppEnvironment env = ProgramEnv();
    env.installWindows = [program = env.installWindows](QBUI::CMainFrame& frame) {
        program(frame);
        QBUI::CCmdCtrlIS& items = frame.GetItemController();
        QBUI::SItemViewSeams first = items.GetViewSeams();
        first.selectInCatalogTree = [](const SISKey&) {};
        items.SetViewSeams(std::move(first));
        QBUI::SItemViewSeams second = items.GetViewSeams();
        second.activeBkmFolder = [](ULONGLONG&) { return false; };
        items.SetViewSeams(std::move(second));
        QBUI::SScanDialogSeams scan = frame.GetScanDialogs();
        scan.discMatch = nullptr;
        scan.selectInCatalogList = [](const SISKey&) { return false; };
        frame.SetScanDialogs(std::move(scan));
    };
    ASSERT_TRUE(Start(std::move(env)));
    const QBUI::SItemViewSeams& seams = app->GetMainFrame()->GetItemController().GetViewSeams();
    EXPECT_TRUE(seams.selectInCatalogTree);
    EXPECT_TRUE(seams.activeBkmFolder);
    EXPECT_TRUE(app->GetMainFrame()->GetScanDialogs().selectInCatalogList);
}

} // namespace
