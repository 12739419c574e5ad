/*
 * Fills the controller's message map with the main window's general commands, pairing handlers
 * with update handlers that decide whether the command is enabled. Both read the frame's
 * SCommonCommandEnv anew through CommonEnv() when they run, so what the frame supplies later
 * counts without registering again. The web, support and mail commands all end in OpenAddress,
 * while options and language both change the shared settings object and write it with
 * SaveAppSettings. Longer handlers run inside GuardedCommand or GuardedCommandAny, which is why
 * they can use ThrowIfFailed freely.
 */
#include "app/shell/common/CCmdCtrlCmn.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/common/CReportPresenterQt.h"
#include "app/shell/common/VQCommonCommandEnv.h"
#include "app/shell/common/VQDesktopOpen.h"
#include "app/shell/common/VQGuardedCommand.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/menus/VQFrameMenus.h"
#include "app/shell/tips/VQDayTip.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/files/VQFileHelpers.h"
#include "core/resources/CLangManager.h"
#include "core/resources/VQResources.h"
#include "core/text/VQUrlHelpers.h"
#include "catalog/vfolders/UserItems.h"
#include "services/commands/links/LinkListFile.h"
#include "services/reports/CVQCommandISReportGenerate.h"
#include "services/reports/engine/CRptEngineImpl.h"
#include "services/settings/CVQAppSettings.h"
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/wndhelpers/CFileDlgFilter.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QFileDialog>

#include <optional>

namespace QBUI {

namespace {

// Text and pattern of a file filter are separate resources, and AddFilter takes one of each, so
// the ids must stay paired.
constexpr UINT kLinkFilesText = 5211;
constexpr UINT kLinkFilesPattern = 5212;
constexpr UINT kAllFilesText = 5201;
constexpr UINT kAllFilesPattern = 5202;
constexpr UINT kReportFailedText = 7130;

// Subject and body of the mail links, by command: "Report a Problem", "Suggest a Feature",
// "General Feedback".
struct SMailTexts {
    UINT subject;
    UINT body;
};
// Indexed by command id minus kCmdMailFirst, so the order must follow the ids: 209 gives element
// 1, the pair 10047 and 10048. Widening the mail range needs a further entry here, since OnMail
// indexes without a bounds check of its own.
constexpr SMailTexts kMailTexts[] = {{10049, 10050}, {10047, 10048}, {10051, 10052}};

void Enable(CCmdUI& cmdUI, bool on)
{
    cmdUI.Enable(on);
}

} // namespace

// The models are looked up once and kept for the controller's life. The handlers are registered
// last, when the members they reach through the captured this are in place.
CCmdCtrlCmn::CCmdCtrlCmn(SCatalogUIEnv env)
    : m_env(std::move(env)),
      m_catalogModel(FindAppModel<CVQAppModelCatalogImpl>()),
      m_viewModel(FindAppModel<CVQAppModelISViewImpl>())
{
    AddHandlers();
}

CCmdCtrlCmn::~CCmdCtrlCmn() = default;

const SCommonCommandEnv& CCmdCtrlCmn::CommonEnv() const
{
    // A static empty environment lets a reference be returned when there is no frame. Its unset
    // callbacks and pointers then make the update handlers disable the commands that depend on
    // them.
    static const SCommonCommandEnv none;
    return m_env.frame ? m_env.frame->GetCommonCommandEnv() : none;
}

void CCmdCtrlCmn::AddHandlers()
{
    CMsgMap& map = GetMsgMap();
    map.AddCommand(kCmdOptions, [this] { GuardedCommandAny(L"CCmdCtrlCmn::OnOptions", [this] { OnOptions(); }); });
    map.AddUpdate(kCmdOptions, [this](CCmdUI& ui) { Enable(ui, static_cast<bool>(CommonEnv().runOptions)); });
    map.AddCommand(kCmdImportLinks, [this] { GuardedCommand(L"CCmdCtrlCmn::OnImportLinks", [this] { OnImportLinks(); }); });
    map.AddUpdate(kCmdImportLinks, [this](CCmdUI& ui) { Enable(ui, CanImportLinks()); });
    // These two ids get a handler that does nothing and no update handler, so nothing here
    // switches them on or off.
    map.AddCommand(kCmdDropDown, [] {});
    map.AddCommand(kCmdLanguageMenu, [] {});
    map.AddCommand(kCmdReport, [this] { GuardedCommand(L"CCmdCtrlCmn::OnReport", [this] { OnReport(); }); });
    // A report needs both the dialog callback and an open catalogue. The catalogue is asked for at
    // each update, so the command follows its opening and closing.
    map.AddUpdate(kCmdReport, [this](CCmdUI& ui) {
        Enable(ui, CommonEnv().reportDialog && m_catalogModel && m_catalogModel->GetCatalog());
    });
    // The callback or object is tested again on execution, here and in the similar handlers below,
    // so a command that arrives while its service is absent does nothing.
    map.AddCommand(kCmdHelpContents, [this] {
        if (const auto& help = CommonEnv().help)
            help->DisplayContents();
    });
    map.AddUpdate(kCmdHelpContents, [this](CCmdUI& ui) { Enable(ui, static_cast<bool>(CommonEnv().help)); });
    map.AddCommand(kCmdAbout, [this] {
        if (const auto& about = CommonEnv().aboutBox)
            about(m_env.Window());
    });
    map.AddUpdate(kCmdAbout, [this](CCmdUI& ui) { Enable(ui, static_cast<bool>(CommonEnv().aboutBox)); });
    map.AddCommand(kCmdWebSite, [this] {
        GuardedCommandAny(L"CCmdCtrlCmn::OnWebSite",
                          [this] { OpenAddress(qbwin::WideToUtf8(CommonEnv().addresses.web)); });
    });
    map.AddUpdate(kCmdWebSite, [this](CCmdUI& ui) { Enable(ui, !CommonEnv().addresses.web.empty()); });
    map.AddCommand(kCmdSupportSite, [this] {
        GuardedCommandAny(L"CCmdCtrlCmn::OnSupportSite",
                          [this] { OpenAddress(qbwin::WideToUtf8(CommonEnv().addresses.support)); });
    });
    map.AddUpdate(kCmdSupportSite, [this](CCmdUI& ui) { Enable(ui, !CommonEnv().addresses.support.empty()); });
    map.AddCommand(kCmdDayTip, [this] {
        if (const auto& settings = CommonEnv().settings)
            ShowDayTip(*settings, 0, CommonEnv().dayTipLinks, m_env.Window());
    });
    map.AddUpdate(kCmdDayTip, [this](CCmdUI& ui) { Enable(ui, static_cast<bool>(CommonEnv().settings)); });
    map.AddCommand(kCmdCheckForUpdate, [this] {
        if (const auto& check = CommonEnv().checkForUpdate)
            check(true);
    });
    map.AddUpdate(kCmdCheckForUpdate,
                  [this](CCmdUI& ui) { Enable(ui, static_cast<bool>(CommonEnv().checkForUpdate)); });
    // No guard is needed around this call, because OnMail puts its own around building and opening
    // the link.
    map.AddCommandRange(kCmdMailFirst, kCmdMailLast, [this](UINT id) { OnMail(id); });
    map.AddUpdateRange(kCmdMailFirst, kCmdMailLast,
                       [this](CCmdUI& ui) { Enable(ui, !CommonEnv().addresses.mail.empty()); });
    map.AddCommandRange(kCmdLanguageFirst, kCmdLanguageLast, [this](UINT id) {
        GuardedCommandAny(L"CCmdCtrlCmn::OnLanguage", [this, id] { OnLanguage(id); });
    });
    map.AddUpdateRange(kCmdLanguageFirst, kCmdLanguageLast, [](CCmdUI& ui) { Enable(ui, true); });
}

// The settings are checked before the dialog runs, so the user does not edit values that could not
// be stored. Declining the dialog ends the command with nothing saved and no theme applied. After
// acceptance the save comes first: if it fails, the exception skips the theme change.
void CCmdCtrlCmn::OnOptions()
{
    const SCommonCommandEnv& env = CommonEnv();
    VQVerify(static_cast<bool>(env.runOptions));
    VQVerifyNotNull(env.settings.get());
    if (!env.runOptions(m_env.Window()))
        return;
    ThrowIfFailed(SaveAppSettings(*env.settings, env.settingsPlaces));
    if (m_env.engine)
        m_env.engine->ApplyTheme(nullptr, {env.settings->m_strSkinResourcePath, env.settings->m_strSkinIniFileName});
    // The frame is told only after the engine has the new theme, so whatever it refreshes finds
    // the new one in place.
    if (m_env.frame)
        m_env.frame->OnThemeChanged();
}

// True only when the current item loads, is not null and is a virtual folder. A missing view model
// or a failed load simply disables the import, without an error.
bool CCmdCtrlCmn::CanImportLinks() const
{
    CVQISPtr current;
    return m_viewModel && SUCCEEDED(m_viewModel->LoadCurrentIS(current)) && current && IsVirtualFolderIS(current);
}

void CCmdCtrlCmn::OnImportLinks()
{
    VQVerifyNotNull(m_viewModel.get());
    CVQISPtr parent;
    ThrowIfFailed(m_viewModel->LoadCurrentIS(parent));
    VQVerifyNotNull(parent.get());

    CFileDlgFilter filter;
    filter.Reset(CFileDlgFilter::kSeparatorBar);
    VQVerify(filter.AddFilter(kLinkFilesText, kLinkFilesPattern) && filter.AddFilter(kAllFilesText, kAllFilesPattern));
    QFileDialog dialog(m_env.Window());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filter.ToNameFilters());
    std::wstring path;
    if (!ExecFileDialogForPath(dialog, path))
        return;

    std::shared_ptr<CVQFileI> file;
    ThrowIfFailed(OpenFSFileForRead(path, file));
    // The whole list is read before the first link is created, so a file that cannot be read adds
    // nothing to the catalogue.
    std::vector<std::pair<std::wstring, std::wstring>> links;
    ThrowIfFailed(ReadLinkListFile(file, links));
    // The links made before a failure stay.
    for (auto& [address, description] : links) {
        // Changes the address in place, hence the non-const loop reference. An empty description
        // is passed on as no value rather than as an empty text.
        UrlApplyScheme(address);
        ThrowIfFailed(CreateWebLinkIS(address, description.empty() ? std::nullopt : std::optional(description), parent));
    }
}

void CCmdCtrlCmn::OnReport()
{
    VQVerifyNotNull(m_catalogModel.get());
    const std::shared_ptr<CVQCatalog> catalog = m_catalogModel->GetCatalog();
    VQVerifyNotNull(catalog.get());
    const SCommonCommandEnv& env = CommonEnv();
    VQVerify(static_cast<bool>(env.reportDialog));
    // A presenter supplied by the environment takes precedence; otherwise the Qt preview window is
    // used, with the main window as its parent.
    ISReport::CReportPresenterPtr presenter = env.reportPresenter;
    if (!presenter)
        presenter = std::make_shared<CReportPresenterQt>(m_env.Window());
    CVQCommandISReportGenerate command(catalog, std::make_shared<ISReport::CRptEngineImpl>(presenter), env.reportDialog);
    if (command.Generate(reinterpret_cast<std::uintptr_t>(m_env.Window())))
        return;
    // What went wrong is in the last-error object; the command itself shows nothing.
    const CVQError error = CVQErrorGlobal::Snapshot();
    std::wstring text = LoadResStringOrThrow(kReportFailedText);
    if (!error.GetDescription().empty())
        text += L"\n\n" + error.GetDescription();
    ShowAppWarning(text);
}

// Opens a web or mail address given as UTF-8. A launcher in the environment replaces the desktop
// opening entirely, and its false answer is shown as a warning.
void CCmdCtrlCmn::OpenAddress(const std::string& address) const
{
    // An empty address: the command is disabled; nothing to open.
    if (address.empty())
        return;
    const VQLauncher& launcher = CommonEnv().launcher;
    // The address is one argument of the opener, never a command line.
    if (!launcher) {
        OpenOnDesktopWatched(qbwin::Utf8ToWide(address), m_env.Window());
        return;
    }
    if (!launcher({"xdg-open", address}))
        ShowAppWarning(DesktopOpenFailureText(qbwin::Utf8ToWide(address), kOpenerNotStarted, {}));
}

void CCmdCtrlCmn::OnMail(UINT id) const
{
    const SMailTexts& texts = kMailTexts[id - kCmdMailFirst];
    const std::wstring& address = CommonEnv().addresses.mail;
    if (address.empty())
        return;
    GuardedCommandAny(L"CCmdCtrlCmn::OnMail",
                      [this, &texts, &address] { OpenAddress(BuildMailUrl(address, texts.subject, texts.body)); });
}

// The language is switched first, so that the frame reloads its texts in the new one. The choice
// is stored as the language's langId, not as the menu position, and is saved last: if saving
// fails, the new language is already showing.
void CCmdCtrlCmn::OnLanguage(UINT id)
{
    MLHlpr::CLangManager& languages = GetAppLangManager();
    languages.SetLanguageByIndex(id);
    MLHlpr::SLangInfo info;
    VQVerify(languages.GetLangInfoByIndex(id, info));
    // The bars of the frame's present state: without a catalogue those of the start page.
    if (m_env.frame)
        m_env.frame->ReloadUITexts(m_env.frame->IsCatalogOpen());
    const SCommonCommandEnv& env = CommonEnv();
    VQVerifyNotNull(env.settings.get());
    env.settings->m_dwLangID = info.langId;
    ThrowIfFailed(SaveAppSettings(*env.settings, env.settingsPlaces));
}

} // namespace QBUI
