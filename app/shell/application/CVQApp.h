#pragma once
// The application object: it owns the process-wide objects of the shell (the user's
// settings store, the settings record, the application models, the UI engine, the plug-ins,
// the archive password prompt and the main window), brings them up in a fixed order at
// start-up, opens the first catalogue, schedules the automatic update check, and takes
// everything down again at exit, writing the settings, the recent list and the layout.
//
// One object runs at a time (GetApp). Everything runs on the GUI thread; the update check
// runs its request on a worker behind the wait dialog. A QApplication must exist.

#include "app/shell/application/CVQCommandLineInfo.h"
#include "app/shell/application/VQAppEnvironment.h"
#include "core/resources/CLangManager.h"
#include "core/settings/CVQSettingsFileI.h"
#include "core/uicontext/CRKGetPasswordI.h"
#include "services/settings/CVQAppSettings.h"

#include <memory>
#include <string>
#include <vector>

class CHtmlHelpHlpr;
class CRKGetPasswordDlgImpl;
class CVQAppModelCatalogImpl;
class CVQAppModelCatSearchImpl;
class CVQAppModelI;
class CVQAppModelISViewImpl;
class CVQAppModelItemNotesImpl;
class CVQAppModelItemPreviewImpl;
class CVQUIEngine;

namespace QBUI {
class CMainFrame;
}
namespace VQAppCore {
class CPluginsManager;
}

class CVQApp {
public:
    // The registry key of the user's settings and its values and sub-keys used here.
    static constexpr const wchar_t* kRegistryKey = L"software\\Quillbrook";
    static constexpr const wchar_t* kFirstStartValue = L"FirstStartCompleted";
    static constexpr const wchar_t* kRecentKey = L"MRU";
    static constexpr const wchar_t* kUIKey = L"UI";
    static constexpr const wchar_t* kPlacementValue = L"MainWindow";
    // The demo catalogue of the first start, in the documents folder's sub-folder.
    static constexpr const wchar_t* kDemoFolderName = L"My Quillbrook Catalogs";
    static constexpr const wchar_t* kDemoCatalogName = L"demo.vqdb";
    // Where the program's data holds the demo catalogue that the first start copies there:
    // "demo/demo.vqdb" in the data folder, else beside the executable (a build tree).
    static constexpr const wchar_t* kShippedDemoFolder = L"demo";
    // The default skin of the first start: the descriptor in "styles" and its scheme.
    static constexpr const wchar_t* kDefaultSkinFile = L"Office2007.qbskin";
    static constexpr const wchar_t* kDefaultSkinScheme = L"NormalBlue.ini";
    // The first menu command of the languages.
    static constexpr DWORD kFirstLanguageCommand = 301;
    // The exit code when an exception escaped the event loop, or start-up failed.
    static constexpr int kExitFailure = 1;

    explicit CVQApp(SAppEnvironment environment);
    ~CVQApp();
    CVQApp(const CVQApp&) = delete;
    CVQApp& operator=(const CVQApp&) = delete;

    // Start-up with the parameters of the command line (without the program's name). True
    // when the main window was made; on false the program ends (ExitInstance still runs).
    bool InitInstance(const std::vector<std::wstring>& args);
    // Shut-down; 0.
    int ExitInstance();
    // Runs the event loop until the main window closes; kExitFailure when an exception
    // escaped an event handler (logged; see CGuardedApplication), else the loop's code.
    int Run();

    // Accessors; empty before start-up made them.
    std::shared_ptr<CVQUIEngine> GetUIEngine() const { return m_engine; }
    std::shared_ptr<CVQAppSettings> GetAppSettings() const { return m_settings; }
    CVQSettingsFilePtr GetRegSettings() const { return m_regSettings; }
    QBUI::CMainFrame* GetMainFrame() const { return m_frame.get(); }
    // The program's languages (the one the language menu lists).
    static MLHlpr::CLangManager& GetLangManager();
    // Empty before start-up made it and after shut-down.
    const VQAppCore::CPluginsManager* GetPlugins() const { return m_plugins.get(); }
    const SAppEnvironment& GetEnvironment() const { return m_env; }
    const CVQCommandLineInfo& GetCommandLine() const { return m_cmdInfo; }
    // Whether this start was the first one (decided once, before the start records it).
    bool IsFirstStart() const { return m_firstStart; }

    std::size_t GetModelCount() const;
    // E_INVALIDARG as CVQError when position is not below the count.
    std::shared_ptr<CVQAppModelI> GetModel(std::size_t position) const;
    bool GetCatalogModel(std::shared_ptr<CVQAppModelCatalogImpl>& model) const;
    bool GetISViewModel(std::shared_ptr<CVQAppModelISViewImpl>& model) const;
    bool GetItemNotesModel(std::shared_ptr<CVQAppModelItemNotesImpl>& model) const;
    bool GetItemPreviewModel(std::shared_ptr<CVQAppModelItemPreviewImpl>& model) const;
    bool GetCatSearchModel(std::shared_ptr<CVQAppModelCatSearchImpl>& model) const;
    bool IsAnyModelModified() const;

    // The sub-key "UI" of the user's settings, made when missing; false on failure.
    bool OpenUISettingsKey(CVQSettingsFilePtr& key) const;
    // The product name and the version text ("Quillbrook 2.0").
    static std::wstring GetAppTitleText();

    // Posts 0x8070 to the main window when the automatic check is due.
    void ScheduleUpdateCheck();
    // The update check on a worker behind the wait dialog, then the boxes or the result
    // dialog that its answer calls for (manual: the user asked for it). Never throws.
    void CheckForUpdate(bool manual);

    // Runs a modal dialog through the environment's runner.
    int DoModal(QDialog& dialog) const;

private:
    void StartUp(const std::vector<std::wstring>& args);
    void LoadResources();
    void ConfigureCrashReports();
    void OpenLog();
    void SelectLanguage();
    void RegisterFileType();
    void CreateCoreObjects();
    void CreateModels();
    void ReadRecentList();
    void CreatePlugins();
    void ApplySkin();
    bool CreateMainFrame();
    void ConnectModels();
    // The common commands' environment, the tips' links and the clipboard.
    void ConnectCommands();
    void RestorePlacement();
    void OpenFirstCatalog();
    // The first start's demo catalogue in "My Quillbrook Catalogs", copied there from the
    // program's data when it is not there yet; empty when there is none.
    std::wstring PrepareDemoCatalog() const;
    bool TryOpenCatalog(const std::wstring& path, bool reportUnreadable);
    void ProcessPendingEvents() const;
    std::int64_t Now() const;
    std::wstring GetDataSubfolder(const std::wstring& name) const;

    SAppEnvironment m_env;
    CVQCommandLineInfo m_cmdInfo;
    CVQSettingsFilePtr m_regSettings;
    std::shared_ptr<CVQAppSettings> m_settings;
    std::shared_ptr<CHtmlHelpHlpr> m_help;
    std::wstring m_crashReportFolder;
    std::vector<std::shared_ptr<CVQAppModelI>> m_models;
    std::shared_ptr<CVQUIEngine> m_engine;
    std::shared_ptr<CRKGetPasswordDlgImpl> m_passwordPrompt;
    std::unique_ptr<VQAppCore::CPluginsManager> m_plugins;
    std::unique_ptr<QBUI::CMainFrame> m_frame;
    bool m_firstStart = false;
    // Whether the help document was found (none ships yet).
    bool m_helpShown = false;
    bool m_logOpen = false;
    bool m_started = false;
    bool m_settingsLoaded = false;
};

// The running application object; null when none.
CVQApp* GetApp();

// The engine's registries belong to the process: the first call fills them
// (InitServiceObjects) and answers its result; later calls answer that result again and
// only hand the archive accessors their prompt. Tests that make catalogues before an
// application starts call it too.
bool RegisterCoreObjectsOnce(const CRKGetPasswordPtr& passwordPrompt);
