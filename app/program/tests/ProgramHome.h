#pragma once
// The program's own folders and settings below one temporary folder, for a run of the whole
// program in this process (the program tests' fixture and the program's benchmark): HOME and
// the desktop's folders there, the program folder "bin", the user's settings in
// "config/quillbrook". Header only and free of the test framework, so that a benchmark can
// use it as it stands.

#include "app/shell/application/CVQApp.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "services/settings/VQAppSettingsFile.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"

#include <filesystem>
#include <string>

struct SProgramHome {
    ScopedTempDir dir;
    ScopedEnv home{"HOME", (dir.Path() / "home").string()};
    ScopedEnv config{"XDG_CONFIG_HOME", (dir.Path() / "config").string()};
    ScopedEnv data{"XDG_DATA_HOME", (dir.Path() / "data").string()};
    ScopedEnv documents{"XDG_DOCUMENTS_DIR", std::nullopt};

    SAppSettingsPlaces Places() const
    {
        SAppSettingsPlaces places;
        places.programFolder = dir.WPath("bin");
        places.userFolder = dir.WPath("config/quillbrook");
        places.canCreateFileIn = [](const std::wstring&) { return false; };
        return places;
    }

    // Makes the folders and writes the settings of a start where nothing modal comes: not the
    // first start (no demo catalogue), no tip at start-up, no update check. With
    // loadLastCatalog false the last catalogue is not opened again either. The save's result.
    HRESULT WriteStartSettings(bool loadLastCatalog = true) const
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
        if (!loadLastCatalog)
            settings.m_bLoadLastCatalog = false;
        return SaveAppSettings(settings, Places());
    }
};
