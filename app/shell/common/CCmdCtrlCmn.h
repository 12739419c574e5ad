#pragma once
// The command controller of the main window's commands that do not act on the open
// catalogue's items: options (181), web links imported from a text file below the current
// virtual folder (185), reports (187), the about box (202), the web site (203) and its
// support page (205), the tip of the day (206), the update check (207), the three mail
// links (208-210), the user-interface language (301-400) and the help document's contents
// (201). 186 and 281 only open drop-downs.
//
// A command whose dialog the application has not given (SCommonCommandEnv) is disabled.
// A failed report and a failed import are shown; other errors end a command quietly
// (logged). GUI thread.

#include "app/shell/frameapi/CMainFrameI.h"
#include "uifw/mvc/CController.h"

#include <string>

class CVQAppModelCatalogImpl;
class CVQAppModelISViewImpl;

namespace QBUI {

struct SCommonCommandEnv;

class CCmdCtrlCmn : public RKMVC::CController {
public:
    static constexpr UINT kCmdOptions = 181;
    static constexpr UINT kCmdImportLinks = 185;
    static constexpr UINT kCmdDropDown = 186;
    static constexpr UINT kCmdReport = 187;
    static constexpr UINT kCmdHelpContents = 201;
    static constexpr UINT kCmdAbout = 202;
    static constexpr UINT kCmdWebSite = 203;
    static constexpr UINT kCmdSupportSite = 205;
    static constexpr UINT kCmdDayTip = 206;
    static constexpr UINT kCmdCheckForUpdate = 207;
    static constexpr UINT kCmdMailFirst = 208;
    static constexpr UINT kCmdMailLast = 210;
    static constexpr UINT kCmdLanguageMenu = 281;
    static constexpr UINT kCmdLanguageFirst = 301;
    static constexpr UINT kCmdLanguageLast = 400;

    // The models are taken from the application's model list.
    explicit CCmdCtrlCmn(SCatalogUIEnv env);
    ~CCmdCtrlCmn() override;

    // Never cloned: the controller serves the main frame only.
    RKMVC::CControllerPtr Clone() override { return nullptr; }

private:
    // The frame's environment of the common commands (an empty one without a frame).
    const SCommonCommandEnv& CommonEnv() const;
    void AddHandlers();
    void OnOptions();
    void OnImportLinks();
    bool CanImportLinks() const;
    void OnReport();
    void OpenAddress(const std::string& address) const;
    void OnMail(UINT id) const;
    void OnLanguage(UINT id);

    SCatalogUIEnv m_env;
    std::shared_ptr<CVQAppModelCatalogImpl> m_catalogModel;
    std::shared_ptr<CVQAppModelISViewImpl> m_viewModel;
};

} // namespace QBUI
