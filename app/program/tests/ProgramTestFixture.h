#pragma once
// The whole program in the test's process, as main() puts it together: the window libraries
// installed through their start-up functions, over the test's own folders and settings (not
// the first start, no tip at start-up, no update check: nothing modal comes).

#include "app/program/ProgramWindows.h"

#include "app/shell/application/CVQApp.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "platform/win/StrConv.h"
#include "services/settings/VQAppSettingsFile.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/app/StopApp.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ProgramTestFixture : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterCoreObjectsOnce(std::make_shared<CRKGetPasswordNoUIImpl>())); }

    void SetUp() override
    {
        std::filesystem::create_directories(dir.Path() / "bin");
        std::filesystem::create_directories(dir.Path() / "home");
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
        env.dataFolder = qbwin::Utf8ToWide(std::filesystem::absolute(QB_DATA_DIR).string());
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

    // Starts the program on a copy of the demo catalogue ("demo.vqdb" in the test's folder).
    bool StartOnDemoCopy(SAppEnvironment env)
    {
        const std::filesystem::path catalogPath = dir.Path() / "demo.vqdb";
        std::filesystem::copy_file(QB_DEMO_CATALOG, catalogPath);
        return Start(std::move(env), {L"/nosplash", catalogPath.wstring()});
    }

    ScopedTempDir dir;
    ScopedEnv home{"HOME", (dir.Path() / "home").string()};
    ScopedEnv config{"XDG_CONFIG_HOME", (dir.Path() / "config").string()};
    ScopedEnv data{"XDG_DATA_HOME", (dir.Path() / "data").string()};
    ScopedEnv documents{"XDG_DOCUMENTS_DIR", std::nullopt};
    std::unique_ptr<CVQApp> app;
};
