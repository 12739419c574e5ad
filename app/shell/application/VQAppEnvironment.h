#pragma once
// What the application object takes from its surroundings: the program's folders, the
// clock, the GUI executor, how modal dialogs run, the desktop launcher and the update
// service. The program fills it from where its executable lies (MakeProgramEnvironment);
// tests give temporary folders, a fixed clock and modal runs that answer by themselves.

#include "app/shell/common/VQCommonCommandEnv.h"
#include "core/desktop/VQLaunch.h"
#include "core/resources/CLangManager.h"
#include "services/settings/VQAppSettingsFile.h"
#include "services/update/CSystemI.h"
#include "uifw/executor/CGuiExecutorI.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QDialog;

namespace QBUI {
class CMainFrame;
}

struct SAppEnvironment {
    // The executable's full path and its folder (the file-type registration names the
    // former; the settings file may live in the latter).
    std::wstring executablePath;
    std::wstring executableFolder;
    // The folder that holds "rcdll" and "styles"; empty: the resource store's own look-up.
    std::wstring dataFolder;
    // The only folder plug-ins are loaded from.
    std::wstring pluginFolder;
    // Where the settings file is read from and written to.
    SAppSettingsPlaces settingsPlaces;
    // The user's locale name ("de_DE.UTF-8", "en_GB"): the first start's UI language.
    std::wstring userLocale;
    // Seconds since 1970-01-01 UTC.
    std::function<std::int64_t()> clock;
    // The GUI thread's executor; null: one over the Qt event loop.
    CGuiExecutorPtr executor;
    // Runs a modal dialog and answers its result; null: QDialog::exec.
    std::function<int(QDialog&)> runModal;
    // Starts desktop helpers (the databases after the file-type registration, the update
    // result's links).
    VQLauncher launcher;
    // Opens the Help menu's web and mail links; empty (the program's): xdg-open as a
    // watched child process whose failure is shown.
    VQLauncher linkLauncher;
    // The product's web site, support page and mail address (the build's).
    QBUI::SProductAddresses addresses;
    // The update-check service; null: the build's (RKSoftUpdate::CSystemImpl).
    std::function<std::shared_ptr<RKSoftUpdate::CSystemI>()> updateService;
    // Fills the window libraries' seams into the main window once it is made, after the
    // application set its own (the program calls each library's Fill<Lib>Seams); empty:
    // none.
    std::function<void(QBUI::CMainFrame& frame)> installWindows;
};

// The environment of the installed or built program at exePath: the data folder beside the
// executable, else <prefix>/share/quillbrook for <prefix>/bin, else the resource store's
// look-up; the plug-in folder "plugins" beside the executable when it exists, else
// <prefix>/lib/quillbrook/plugins; the settings places of the executable's folder; the
// system clock, the locale of LC_ALL, LC_MESSAGES or LANG, the detached launcher, the
// build's addresses.
SAppEnvironment MakeProgramEnvironment(const std::wstring& exePath);

// The language id of an installed language whose code ("de") is the locale's language
// part, the built-in English (1033) for "en"; 0 when none matches.
DWORD FindLocaleLanguage(const std::wstring& locale, const std::vector<MLHlpr::SLangInfo>& languages);
