/*
 * Brings the program up, runs its event loop and takes it down again. InitInstance calls StartUp,
 * whose steps build on each other: settings and resources first, then language and log, the
 * engine, the models, the theme, the main frame and at last the first catalogue. ExitInstance
 * saves and releases all this, and the destructor calls it too. The member m_started links the two
 * halves: it is set at the end of a complete start, and only then does the exit write the settings
 * and the recent files. Update checks run in between, on request or from a posted message.
 */
#include "app/shell/application/CVQApp.h"
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"

#include "app/models/CVQAppModelCatSearchImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/CVQAppModelItemNotesImpl.h"
#include "app/models/CVQAppModelItemPreviewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/application/CDlgSoftUpdateCheckResult.h"
#include "app/shell/application/CGuardedApplication.h"
#include "app/shell/application/VQUpdateCheck.h"
#include "app/shell/catalog/CCatalogRepairOfferShellImpl.h"
#include "app/shell/catalog/CCatalogSaveDecisionShellImpl.h"
#include "app/shell/catalog/VQCatalogUI.h"
#include "app/shell/common/VQCommonCommandEnv.h"
#include "app/shell/edit/CClipboardBackendQtImpl.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/menus/VQFrameMenus.h"
#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/themes/VQSkinFiles.h"
#include "app/shell/tips/VQDayTip.h"
#include "core/desktop/CClipboardHlpr.h"
#include "core/desktop/CFileTypeReg.h"
#include "core/desktop/CHtmlHelpHlpr.h"
#include "core/desktop/VQEnvironment.h"
#include "core/errors/VQError.h"
#include "core/files/VQPathHelpers.h"
#include "core/log/CRKLog.h"
#include "core/log/RKLogEnterFunction.h"
#include "core/resources/VQResources.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "core/text/VQPathText.h"
#include "model/access/CAccessorFactory.h"
#include "platform/ui/events/WidgetMsg.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/win/CrashLog.h"
#include "platform/win/CrashReport.h"
#include "platform/win/StrConv.h"
#include "services/startup/ServicesStartup.h"
#include "services/update/CSystemImpl.h"
#include "uifw/recent/CRecentFileListEx.h"
#include "uifw/widgets/dialogs/CHelpWindow.h"
#include "uifw/widgets/dialogs/VQDialogHelp.h"
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/executor/CGuiExecutorQtImpl.h"
#include "uifw/widgets/password/CRKGetPasswordDlgImpl.h"
#include "uifw/widgets/splash/VQSplash.h"
#include "uifw/widgets/wait/CDlgLongOpWait.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"
#include "uifw/widgets/wndhelpers/VQWindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <unistd.h>

#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Not owned. The constructor sets it, and the destructor clears it only while it still points to
// the object being destroyed.
CVQApp* g_app = nullptr;

// Strings: the product name, its web site and version (common); the help file, the update
// check's texts, the catalogue type's description and extension (language).
constexpr UINT kAppNameString = 101;
constexpr UINT kVersionString = 106;
constexpr UINT kHelpFileString = 32001;
constexpr UINT kUpdateFailedString = 7151;
constexpr UINT kUpdateUnknownString = 7152;
constexpr UINT kUpdateLatestString = 7153;
constexpr UINT kUpdateNotSetString = 7155;
constexpr UINT kUpdateWaitString = 41397;
constexpr UINT kCatalogTypeString = 5203;
constexpr UINT kCatalogExtensionString = 5204;

constexpr UINT kSplashBitmap = 111;
constexpr UINT kHelpCommand = 57670;
constexpr WORD kVersionWord = 0x0200;
constexpr int kCatalogIconIndex = 1;
// Sent to the update service by CheckForUpdate, together with the version string.
constexpr const wchar_t* kProductCode = L"QUILBK";
constexpr const wchar_t* kLogFileName = L"quillbrook.log";
constexpr const wchar_t* kCrashReportFolder = L"bt_report";

std::wstring CurrentFolder()
{
    // getcwd writes a terminated path into the buffer, or fails when path and terminator need more
    // than 4096 bytes; the answer is then empty. The resize cuts the buffer at the terminator, so
    // "/home" leaves 5 characters.
    std::string buffer(4096, '\0');
    if (!::getcwd(buffer.data(), buffer.size()))
        return {};
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return qbwin::Utf8ToWide(buffer);
}

// The model of the list whose type GUID is `type`, asked for its class.
template <typename T>
bool FindModelByType(const std::vector<std::shared_ptr<CVQAppModelI>>& models, const GUID& type,
                     std::shared_ptr<T>& out)
{
    // The first model with the GUID decides: if it is not a T, out becomes null and the answer is
    // false, without a look at later models. When no model has the GUID, out keeps its old value.
    for (const auto& model : models) {
        if (model->GetTypeGUID() == type) {
            out = std::dynamic_pointer_cast<T>(model);
            return out != nullptr;
        }
    }
    return false;
}

} // namespace

CVQApp* GetApp()
{
    return g_app;
}

bool RegisterCoreObjectsOnce(const CRKGetPasswordPtr& passwordPrompt)
{
    // The first call installs the prompt with the registries; a later one replaces it.
    bool first = false;
    // The initialiser of a static runs once per process, so first turns true only in the call that
    // does the registration. A result of false is kept as well: later calls answer false without
    // another attempt. If the initialiser throws, nothing is kept and the next call runs it again.
    static const bool registered = [&] {
        first = true;
        return InitServiceObjects(passwordPrompt);
    }();
    if (registered && !first)
        VQAcc::CAccessorFactory::Instance().SetPasswordPrompt(passwordPrompt);
    return registered;
}

CVQApp::CVQApp(SAppEnvironment environment) : m_env(std::move(environment))
{
    // Filled in here so that Now can call the clock without a test. The default counts seconds
    // since the Unix epoch.
    if (!m_env.clock)
        m_env.clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    if (!m_env.launcher)
        m_env.launcher = LaunchDetached;
    g_app = this;
}

CVQApp::~CVQApp()
{
    // Covers an owner that never called ExitInstance. After an earlier call this one returns at
    // once, because m_regSettings is already gone.
    ExitInstance();
    if (g_app == this)
        g_app = nullptr;
}

bool CVQApp::InitInstance(const std::vector<std::wstring>& args)
{
    try {
        StartUp(args);
    } catch (const CVQError& error) {
        // An error can come before OpenLog has run, for example while the resources load; there is
        // no log to write to then.
        if (m_logOpen)
            CRKLog::Instance().LogVQError(L"CVQApp::InitInstance", error);
        CVQErrorGlobal::Store(error);
        // Taken down first so that the splash does not cover the error box.
        HideSplash();
        ShowInternalError();
        m_started = false;
    } catch (const std::exception&) {
        HideSplash();
        ShowInternalError();
        m_started = false;
    } catch (...) {
        m_started = false;
    }
    // The splash goes last, whether the main window came or not.
    HideSplash(m_frame.get());
    return m_started;
}

void CVQApp::StartUp(const std::vector<std::wstring>& args)
{
    // The user's settings store and a record of defaults.
    m_regSettings = std::make_shared<CVQSettingsFileRegImpl>(HKEY_CURRENT_USER, kRegistryKey);
    m_settings = std::make_shared<CVQAppSettings>();
    // Decided once, before this start records that the first one is done.
    bool completed = false;
    // A missing value and a stored false both count as a first start. The member keeps the answer
    // because ApplySkin sets the stored value to true, and OpenFirstCatalog still has to know
    // afterwards whether to offer the demo.
    m_firstStart = !(m_regSettings->GetBool(kFirstStartValue, completed) && completed);

    // Must come before the crash report set-up, which reads the application name from the
    // resources, and before SelectLanguage, which searches the languages loaded here.
    LoadResources();
    ConfigureCrashReports();

    // The next two steps read the language id, the log level and the log size from these settings.
    LoadAppSettings(*m_settings, m_env.settingsPlaces);
    m_settingsLoaded = true;
    SelectLanguage();
    OpenLog();
    // The log opened since then travels with crash reports too.
    if (!m_crashReportFolder.empty())
        BT_SetReportFilePath(m_crashReportFolder.c_str());
    RKLogEnterFunction scope(CRKLog::Instance(), L"CVQApp::InitInstance");

    m_cmdInfo = CVQCommandLineInfo();
    m_cmdInfo.Parse(args);

    CGuiExecutorPtr executor = m_env.executor ? m_env.executor : std::make_shared<CGuiExecutorQtImpl>();
    // Stored back so that CreateModels hands the item view model the same executor as the engine
    // got.
    m_env.executor = executor;
    m_engine = std::make_shared<CVQUIEngine>(executor);
    m_engine->Init(m_regSettings);
    m_engine->SetAppSettings(m_settings);

    if (m_cmdInfo.m_bShowSplash)
        ShowSplash(kSplashBitmap);
    ProcessPendingEvents();

    RegisterFileType();
    CreateCoreObjects();
    ProcessPendingEvents();
    CreateModels();
    ReadRecentList();
    CreatePlugins();
    ApplySkin();
    ProcessPendingEvents();

    // Needs the models, since ConnectModels verifies that they are there, and the theme that
    // ApplySkin gave the engine. On failure the return leaves m_started unset, and InitInstance
    // reports that to its caller.
    if (!CreateMainFrame())
        return;
    OpenFirstCatalog();
    m_started = true;
}

void CVQApp::LoadResources()
{
    // The folder has to be set before the modules are loaded. An empty data folder leaves the
    // resource folder as it was.
    if (!m_env.dataFolder.empty()) {
        std::wstring rcdll = m_env.dataFolder;
        PathAppendStr(rcdll, L"rcdll");
        SetRCDllFolder(rcdll);
    }
    LoadResourceModules();
    GetLangManager().LoadLanguages(GetRCDllFolder(), kFirstLanguageCommand);
    // A window without a title of its own shows the application's name: the product's.
    QCoreApplication::setApplicationName(QString::fromStdWString(::GetAppWindowTitle()));
}

// An empty m_crashReportFolder means that no folder could be had; StartUp tests for that before it
// sets the report path a second time, once the log is open.
void CVQApp::ConfigureCrashReports()
{
    BT_InstallSehFilter();
    BT_SetSupportEMail(m_env.addresses.mail.c_str());
    BT_SetAppName(LoadStringFromCommonRC(kAppNameString).c_str());
    BT_SetSupportURL(m_env.addresses.web.c_str());
    // Reports go to the per-user data folder's "bt_report", when it can be had.
    if (GetUserAppDataFolder(LoadStringFromCommonRC(kAppNameString), kCrashReportFolder, m_crashReportFolder))
        BT_SetReportFilePath(m_crashReportFolder.c_str());
    else
        m_crashReportFolder.clear();
}

void CVQApp::SelectLanguage()
{
    MLHlpr::SLangInfo info;
    // The language of the settings is tried first, then id 1033. The second lookup runs only when
    // the first fails, so info belongs to the one that succeeded. If neither is installed, the
    // current language stays.
    if (GetLangManager().GetLangInfoByLangID(m_settings->m_dwLangID, info) || GetLangManager().GetLangInfoByLangID(1033, info))
        GetLangManager().SetLanguageByIndex(info.index);
}

void CVQApp::OpenLog()
{
    std::wstring folder;
    // Without a per-user folder the log goes to the system's temporary directory.
    if (!GetUserAppDataFolder(LoadStringFromCommonRC(kAppNameString), L"", folder))
        folder = qbwin::Utf8ToWide(std::filesystem::temp_directory_path().string());
    OpenApplicationLog(kLogFileName, folder);
    CRKLog& log = CRKLog::Instance();
    BT_SetLogLevel(log.GetHandle(), static_cast<DWORD>(m_settings->m_nLogLevel));
    BT_SetLogSizeInEntries(log.GetHandle(), m_settings->m_dwMaxLogEntries);
    // From here on the error handling of InitInstance may write to the log. Level and size limit
    // are already in force, so they apply to the first entry below.
    m_logOpen = true;
    log.LogEntry(RKLOG_LEVEL_INFO, L"Starting application...");
}

void CVQApp::RegisterFileType()
{
    // A failed registration costs only the desktop's association; start-up goes on.
    CFileTypeReg registration(LoadStringFromCommonRC(kAppNameString), kVersionWord, m_env.executablePath,
                              m_env.launcher);
    // Extension and description are language strings, so SelectLanguage has to have run before
    // this.
    if (!registration.Register(LoadResStringOrThrow(kCatalogExtensionString), LoadResStringOrThrow(kCatalogTypeString),
                               kCatalogIconIndex))
        CRKLog::Instance().LogEntry(RKLOG_LEVEL_WARNING, L"The catalogue file type could not be registered");
}

void CVQApp::CreateCoreObjects()
{
    m_passwordPrompt = std::make_shared<CRKGetPasswordDlgImpl>();
    // A second application object in the same process finds the registration done and only
    // replaces the prompt. The exception ends the start: InitInstance catches it and shows the
    // error box.
    if (!RegisterCoreObjectsOnce(m_passwordPrompt))
        throw CVQError(E_FAIL, L"The program's core objects could not be registered");
    // The extractors that decode the scanned files, with the wall time of the settings.
    InstallExtractorPool(*m_settings);
}

void CVQApp::CreateModels()
{
    // The order counts: GetCatalogModel takes position 0 and GetISViewModel position 1, while the
    // other three are found by their GUID. A new model belongs at the end, or those two lookups
    // fail.
    m_models = {
        std::make_shared<CVQAppModelCatalogImpl>(m_settings),
        std::make_shared<CVQAppModelISViewImpl>(m_env.executor),
        std::make_shared<CVQAppModelItemNotesImpl>(),
        std::make_shared<CVQAppModelItemPreviewImpl>(),
        std::make_shared<CVQAppModelCatSearchImpl>(m_settings, m_env.settingsPlaces),
    };
    // Publishes the list that the engine-event processor reads through GetAppModels, so engine
    // events reach the models in this order as well.
    SetAppModels(m_models);
}

void CVQApp::ReadRecentList()
{
    std::shared_ptr<CVQSettingsFileI> recent;
    if (m_regSettings->OpenSubSettings(kRecentKey, true, true, recent) && recent)
        m_engine->GetRecentFileList().ReadEntries(*recent);
}

void CVQApp::CreatePlugins()
{
    m_plugins = std::make_unique<VQAppCore::CPluginsManager>(m_regSettings, m_env.pluginFolder);
    m_plugins->Init();
}

// Picks the skin in steps: the one in the settings if its file can be read, else on a first start
// the default from the styles folder, else an empty SAppSkin. The engine is given the result in
// each case.
void CVQApp::ApplySkin()
{
    QBUI::SAppSkin skin;
    QBUI::SSkinRecord record;
    bool loaded = false;
    // Reading serves only as a test that the file is usable; the record itself is not used
    // afterwards.
    if (!m_settings->m_strSkinResourcePath.empty() && ReadSkinFile(m_settings->m_strSkinResourcePath, record)) {
        skin = {m_settings->m_strSkinResourcePath, m_settings->m_strSkinIniFileName};
        loaded = true;
    }
    if (m_firstStart) {
        if (!loaded) {
            std::wstring path = QBUI::GetStylesFolder();
            PathAppendStr(path, kDefaultSkinFile);
            if (QBUI::ReadSkinFile(path, record)) {
                skin = {path, kDefaultSkinScheme};
                m_settings->m_strSkinResourcePath = path;
                m_settings->m_strSkinIniFileName = kDefaultSkinScheme;
            }
        }
        // The user's own language, when it is installed.
        const DWORD langId = FindLocaleLanguage(m_env.userLocale, GetLangManager().GetLanguages());
        MLHlpr::SLangInfo info;
        // An id of 0 means that no installed language matches the user's locale; the choice made
        // by SelectLanguage then stays.
        if (langId && GetLangManager().GetLangInfoByLangID(langId, info)) {
            GetLangManager().SetLanguageByIndex(info.index);
            m_settings->m_dwLangID = langId;
        }
        // Saved before the first start is marked as done: if saving throws, the mark is not
        // written and the next start counts as the first again.
        SaveAppSettings(*m_settings, m_env.settingsPlaces);
        m_regSettings->SetBool(kFirstStartValue, true);
        m_regSettings->Flush();
    }
    // The frame applies the engine's theme when it is made.
    m_engine->ApplyTheme(nullptr, skin);
}

bool CVQApp::CreateMainFrame()
{
    // Runs before the frame exists; a missing model therefore stops the start before a window is
    // made.
    ConnectModels();
    m_frame = std::make_unique<QBUI::CMainFrame>(m_engine, m_regSettings);
    if (!m_frame->Create()) {
        // Leaves m_frame null, which tells the later steps, such as hiding the splash, that there
        // is no window.
        m_frame.reset();
        return false;
    }
    SetAppMainWindow(m_frame.get());
    // Carries a plain pointer to the frame and is copied into the repair offer and the handlers
    // below. ExitInstance therefore takes the repair offer back before it destroys the frame.
    const QBUI::SCatalogUIEnv env{m_frame.get(), m_engine};
    std::shared_ptr<CVQAppModelCatalogImpl> catalog;
    VQVerify(GetCatalogModel(catalog));
    catalog->SetRepairOffer(std::make_shared<QBUI::CCatalogRepairOfferShellImpl>(env));
    catalog->SetSaveDecision(std::make_shared<QBUI::CCatalogSaveDecisionShellImpl>(m_frame.get()));
    // Passes false, so a check started by the frame through this callback stays silent unless
    // there is a newer version.
    m_frame->SetUpdateCheck([this] { CheckForUpdate(false); });
    m_frame->SetSaveHandler([env] { return QBUI::SaveCatalogUI(env) == S_OK; });
    m_frame->SetAfterCommandHandler([env] { QBUI::RecoverLostCatalogUI(env); });
    // Help is opened by the dialogs and the help commands, not by a command of its own.
    m_frame->GetFrameMsgMap().AddCommand(kHelpCommand, [] {});

    m_help = std::make_shared<CHtmlHelpHlpr>(m_env.launcher);
    // The help document shows in a window of the program, at the anchor of its topic.
    m_help->SetViewer(
        [](const std::string& uri) { return CHelpWindow::ShowPage(QUrl(QString::fromStdString(uri))); });
    // Without its document (a build that did not install it) help stays off: F1 shows nothing.
    std::wstring helpFile;
    // Both the file name string and the file itself are needed. This must be settled before
    // ConnectCommands, which passes the help object on only when m_helpShown is set.
    if (LoadResString(kHelpFileString, helpFile) && PathExistsEx(GetDataSubfolder(helpFile))) {
        m_help->Initialize(GetDataSubfolder(helpFile), m_frame.get());
        SetDialogHelp(m_help);
        m_helpShown = true;
    }
    ConnectCommands();
    // The window libraries fill their seams over what the application set.
    if (m_env.installWindows)
        m_env.installWindows(*m_frame);

    // Shows the window, and so comes after its commands and handlers are connected.
    RestorePlacement();
    m_frame->repaint();
    ProcessPendingEvents();
    return true;
}

void CVQApp::ConnectCommands()
{
    CClipboardHlpr::SetBackend(std::make_shared<QBUI::CClipboardBackendQtImpl>());
    QBUI::SCommonCommandEnv& commands = m_frame->GetCommonCommandEnv();
    commands.settings = m_settings;
    commands.settingsPlaces = m_env.settingsPlaces;
    commands.launcher = m_env.linkLauncher;
    commands.addresses = m_env.addresses;
    commands.help = m_helpShown ? m_help : nullptr;
    // The error boxes' "let us know" link writes to the build's support mail (none: no link).
    SetSupportMailAddress(m_env.addresses.mail);
    commands.checkForUpdate = [this](bool manual) { CheckForUpdate(manual); };
    // The tips' links run the frame's commands; their help links only while a help
    // document is there.
    QPointer<QBUI::CMainFrame> frame = m_frame.get();
    // The guarded pointer turns null when the frame is destroyed, and a link followed after that
    // does nothing. The command is posted, so it runs from the event loop and not inside the click
    // on the link.
    commands.dayTipLinks = {[frame](UINT command) {
                                if (frame)
                                    QBUI::PostWidgetMsg(frame, {WM_COMMAND, command, 0});
                            },
                            m_helpShown ? m_help : nullptr};
}

void CVQApp::ConnectModels()
{
    std::shared_ptr<CVQAppModelCatalogImpl> catalog;
    VQVerify(GetCatalogModel(catalog));
    catalog->SetCatalogDocInfo(m_engine->GetCatalogDocInfo());
    // Until the user picks a folder, catalogues go where the first start put the demo.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // For a documents folder of "/home/user/Documents" this is that path, a slash and
    // kDemoFolderName. Without a documents folder no default is set.
    if (!documents.isEmpty())
        m_engine->GetCatalogDocInfo()->SetDefaultFolder(documents.toStdWString() + L"/" + kDemoFolderName);
    std::shared_ptr<CVQAppModelItemNotesImpl> notes;
    std::shared_ptr<CVQAppModelItemPreviewImpl> preview;
    std::shared_ptr<CVQAppModelCatSearchImpl> search;
    // The notes and preview models are fetched only to verify that they are in the list; the
    // search model is also used, to load its saved state.
    VQVerify(GetItemNotesModel(notes));
    VQVerify(GetItemPreviewModel(preview));
    VQVerify(GetCatSearchModel(search));
    search->LoadFromSettings();
}

void CVQApp::RestorePlacement()
{
    CVQSettingsFilePtr ui;
    // A saved placement wins. If the key or the value cannot be read, the window is laid out
    // afresh below.
    if (OpenUISettingsKey(ui) && LoadWindowPlacement(*ui, kPlacementValue, m_frame.get())) {
        m_frame->show();
        return;
    }
    // Maximised; restored (or on a desktop that cannot maximise) it takes most of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The size is 85 percent of the free area and the margin 7.5 percent on each side, which
        // adds up to the whole. A free area of 1000 by 800 at (0, 40) gives a window of 850 by 680
        // at (75, 100).
        m_frame->setGeometry(QRect(QPoint(), area.size() * 0.85).translated(area.topLeft() + QPoint(area.width(), area.height()) * 0.075));
    }
    // Comes after setGeometry, so the rectangle above is what the window returns to when it is
    // restored.
    m_frame->showMaximized();
}

// Tries up to three catalogues, each only if the ones before it did not open: the command line's
// file, the demo on a first start, and the last one used if the settings ask for it. If none
// opens, the start page is shown.
void CVQApp::OpenFirstCatalog()
{
    bool opened = false;
    const std::wstring commandLineFile = m_cmdInfo.GetFilePath(CurrentFolder());
    // Only a file named on the command line is opened with reportUnreadable set; the other two
    // candidates pass false.
    if (!commandLineFile.empty())
        opened = TryOpenCatalog(commandLineFile, true);
    if (!opened && m_firstStart) {
        const std::wstring demo = PrepareDemoCatalog();
        if (!demo.empty())
            opened = TryOpenCatalog(demo, false);
    }
    if (!opened && m_settings->m_bLoadLastCatalog && !m_settings->m_strLastCatalogPath.empty())
        opened = TryOpenCatalog(m_settings->m_strLastCatalogPath, false);
    m_frame->UpdateTitle();
    if (!opened)
        m_frame->ShowStartPage(true);
    if (m_settings->m_bDayTipShowAtStartUp) {
        HideSplash(m_frame.get());
        QBUI::ShowDayTip(*m_settings, 1, m_frame->GetCommonCommandEnv().dayTipLinks, m_frame.get());
    }
    ScheduleUpdateCheck();
}

std::wstring CVQApp::PrepareDemoCatalog() const
{
    std::wstring demo;
    if (!GetDocumentsFolder(kDemoFolderName, demo))
        return {};
    PathAppendStr(demo, kDemoCatalogName);
    const fs::path target(qbwin::WideToUtf8(demo));
    std::error_code error;
    // A demo already in place is used as it is, so changes the user made to it survive another
    // first start.
    if (fs::exists(target, error))
        return demo;
    std::vector<fs::path> shipped;
    if (!m_env.dataFolder.empty())
        shipped.push_back(fs::path(qbwin::WideToUtf8(m_env.dataFolder)) / "demo" / "demo.vqdb");
    shipped.push_back(fs::path(qbwin::WideToUtf8(GetProgramDataSubfolder(kShippedDemoFolder))) / "demo.vqdb");
    if (!m_env.executableFolder.empty())
        shipped.push_back(fs::path(qbwin::WideToUtf8(m_env.executableFolder)) / "demo" / "demo.vqdb");
    // The first shipped file that exists decides. If it cannot be copied the search ends with an
    // empty path, and the places after it are not tried.
    for (const fs::path& source : shipped) {
        if (!fs::is_regular_file(source, error))
            continue;
        // A copy of the user's own, written whole or not at all.
        const fs::path partial = target.string() + ".part";
        // The copy is made under a second name in the target's folder and then renamed, so an
        // interrupted copy never stands under the catalogue's real name.
        if (fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error)) {
            // copy_file carries over the permissions of the source, so a read-only shipped file
            // would give the user a read-only catalogue. An error here does not count: the rename
            // below overwrites it with its own result.
            fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
            fs::rename(partial, target, error);
            if (!error)
                return demo;
        }
        // Reached when the copy or the rename failed; removes what may be left of the partial
        // file.
        fs::remove(partial, error);
        CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING, L"The demo catalogue could not be copied",
                                   qbwin::Utf8ToWide(target.string()));
        return {};
    }
    return {};
}

bool CVQApp::TryOpenCatalog(const std::wstring& path, bool reportUnreadable)
{
    // Only S_OK counts as opened. Any other result, success codes included, lets OpenFirstCatalog
    // go on to its next candidate.
    return QBUI::OpenCatalogUI({m_frame.get(), m_engine}, path, reportUnreadable, [this] { HideSplash(m_frame.get()); }) == S_OK;
}

int CVQApp::ExitInstance()
{
    // A null store means that nothing was started or that the exit has already run, so a repeated
    // call does nothing.
    if (!m_regSettings)
        return 0;
    try {
        // After a start that broke off, the settings in memory may be incomplete, so they are not
        // written over the saved ones.
        if (m_started)
            SaveAppSettings(*m_settings, m_env.settingsPlaces);
        if (m_engine) {
            std::shared_ptr<CVQSettingsFileI> recent;
            if (m_started && m_regSettings->OpenSubSettings(kRecentKey, recent) && recent)
                m_engine->GetRecentFileList().WriteEntries(*recent);
            // From here the order matters: plugins are cleared while models, frame and engine
            // still exist, and the models get OnAppExit before both lists let go of them.
            m_engine->ResetNavigationContext();
            if (m_plugins)
                m_plugins->Clear();
            std::shared_ptr<CVQAppModelCatalogImpl> catalog;
            if (GetCatalogModel(catalog))
                catalog->SetRepairOffer(nullptr);
            for (const auto& model : m_models)
                model->OnAppExit();
            m_models.clear();
            ClearAppModels();
            // These process-wide settings refer to objects of this application, so they are reset
            // before the frame and the engine are destroyed.
            SetDialogHelp(nullptr);
            SetSupportMailAddress(L"");
            CClipboardHlpr::SetBackend(nullptr);
            SetAppMainWindow(nullptr);
            m_frame.reset();
            m_engine.reset();
            m_plugins.reset();
        }
        m_regSettings->Flush();
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQApp::ExitInstance", error);
    }
    // Done even after an error above, so that the destructor's call finds nothing left to do.
    m_regSettings.reset();
    m_started = false;
    CRKLog::Instance().LogEntry(RKLOG_LEVEL_INFO, L"Exiting application...");
    return 0;
}

int CVQApp::Run()
{
    const int code = QApplication::exec();
    // The failure flag wins over the loop's own code: if another exit request with code 0 follows
    // a failed handler, the program still ends with kExitFailure.
    return CGuardedApplication::HasEventLoopFailed() ? kExitFailure : code;
}

MLHlpr::CLangManager& CVQApp::GetLangManager()
{
    return QBUI::GetAppLangManager();
}

std::size_t CVQApp::GetModelCount() const
{
    return m_models.size();
}

std::shared_ptr<CVQAppModelI> CVQApp::GetModel(std::size_t position) const
{
    // Valid positions run from 0 to GetModelCount() - 1; with five models, position 5 throws.
    // After ExitInstance the list is empty and each position throws.
    if (position >= m_models.size())
        throw CVQError(E_INVALIDARG, L"No application model at that position");
    return m_models[position];
}

bool CVQApp::GetCatalogModel(std::shared_ptr<CVQAppModelCatalogImpl>& model) const
{
    // Gives null and false while the list is empty, that is before CreateModels and after
    // ExitInstance.
    model = m_models.empty() ? nullptr : std::dynamic_pointer_cast<CVQAppModelCatalogImpl>(m_models[0]);
    return model != nullptr;
}

bool CVQApp::GetISViewModel(std::shared_ptr<CVQAppModelISViewImpl>& model) const
{
    model = m_models.size() < 2 ? nullptr : std::dynamic_pointer_cast<CVQAppModelISViewImpl>(m_models[1]);
    return model != nullptr;
}

bool CVQApp::GetItemNotesModel(std::shared_ptr<CVQAppModelItemNotesImpl>& model) const
{
    return FindModelByType(m_models, GUID_AppModelItemNotes, model);
}

bool CVQApp::GetItemPreviewModel(std::shared_ptr<CVQAppModelItemPreviewImpl>& model) const
{
    return FindModelByType(m_models, GUID_AppModelItemPreview, model);
}

bool CVQApp::GetCatSearchModel(std::shared_ptr<CVQAppModelCatSearchImpl>& model) const
{
    return FindModelByType(m_models, GUID_AppModelCatSearch, model);
}

bool CVQApp::IsAnyModelModified() const
{
    for (const auto& model : m_models) {
        if (model->IsModified())
            return true;
    }
    return false;
}

bool CVQApp::OpenUISettingsKey(CVQSettingsFilePtr& key) const
{
    // Answers false after ExitInstance has released the store, and also when the key opens without
    // yielding an object.
    return m_regSettings && m_regSettings->OpenSubSettings(kUIKey, key) && key;
}

std::wstring CVQApp::GetAppTitleText()
{
    return LoadStringFromCommonRC(kAppNameString) + L" " + LoadStringFromCommonRC(kVersionString);
}

void CVQApp::ScheduleUpdateCheck()
{
    // Posted, not called, so the check and its wait dialog do not run inside start-up.
    if (m_frame && IsUpdateCheckDue(*m_settings, Now()))
        QBUI::PostWidgetMsg(m_frame.get(), {QBUI::CMainFrame::kMsgCheckForUpdate, 0, 0});
}

// With manual set the user hears of each handled outcome: failure, unknown product state or
// already up to date. Without it these pass silently, and only a newer version brings up a dialog.
void CVQApp::CheckForUpdate(bool manual)
{
    try {
        std::shared_ptr<RKSoftUpdate::CSystemI> service =
            m_env.updateService ? m_env.updateService() : std::make_shared<RKSoftUpdate::CSystemImpl>();
        VQVerifyNotNull(service.get());
        const std::wstring version = LoadStringFromCommonRC(kVersionString);
        RKSoftUpdate::CUpdateInfoPtr info;
        // The lambda fills info by reference while the wait dialog is up; info is read only after
        // the call has returned.
        const HRESULT hr = RunWithWaitDialog(
            LoadResStringOrThrow(kUpdateWaitString),
            [&] { return service->Check(kProductCode, version, 1, info); }, m_frame.get());
        // A successful result without an info object is treated as a failure too. The date of the
        // last check stays unchanged, so the next start may check again.
        if (FAILED(hr) || !info) {
            // A build without an update address has no server to blame.
            if (manual)
                ShowAppWarning(LoadResStringOrThrow(hr == RKSoftUpdate::VQ_E_UPDATE_CHECK_NOT_SET ? kUpdateNotSetString
                                                                                             : kUpdateFailedString));
            return;
        }
        switch (info->GetStatus()) {
        case 0:
        case 1:
            // No date is recorded for these two statuses, as they do not settle whether the
            // program is up to date.
            if (manual)
                ShowAppWarning(LoadResStringOrThrow(kUpdateUnknownString));
            break;
        case 2:
            if (manual)
                ShowAppMessage(LoadResStringOrThrow(kUpdateLatestString), QBUI::kMbOk | QBUI::kMbIconInformation);
            // Changes the settings in memory only; ExitInstance writes them out.
            // ScheduleUpdateCheck passes these settings to IsUpdateCheckDue at the next start.
            m_settings->m_tLastSoftwareUpdateDate = Now();
            break;
        case RKSoftUpdate::kUpdateStatusNewer: {
            CDlgSoftUpdateCheckResult dialog(LoadStringFromCommonRC(kAppNameString), m_env.addresses.web, info,
                                             m_env.launcher,
                                             m_frame.get());
            // Returns when the dialog is closed, so the date below is the time of closing. The
            // dialog lives on the stack and gives its pictures back at the end of this block.
            DoModal(dialog);
            m_settings->m_tLastSoftwareUpdateDate = Now();
            break;
        }
        default:
            break;
        }
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQApp::CheckForUpdate", error);
    } catch (const CVQRCError&) {
        CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, L"CVQApp::CheckForUpdate: a resource is missing");
    }
}

int CVQApp::DoModal(QDialog& dialog) const
{
    // A runModal function in the environment takes the place of exec, so a caller can answer the
    // dialog without a user.
    return m_env.runModal ? m_env.runModal(dialog) : dialog.exec();
}

void CVQApp::ProcessPendingEvents() const
{
    // Lets the splash paint while start-up goes on; input waits for the main window.
    if (IsSplashShown())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::int64_t CVQApp::Now() const
{
    return m_env.clock();
}

std::wstring CVQApp::GetDataSubfolder(const std::wstring& name) const
{
    return GetProgramDataSubfolder(name);
}
