#pragma once
// The result of an update check that found a newer version: the product name and the new
// version, the server's short text and notes, and buttons that open the download page and
// the product's web site in the browser. Everything the server sent is shown as plain text,
// never as markup; a link opens only when it is an http or https address (IsWebLink), and
// only through the desktop's opener with the address as one argument.

#include "core/desktop/VQLaunch.h"
#include "services/update/CUpdateInfoI.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class CDlgSoftUpdateCheckResult : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 40003;
    // Controls: the heading ("%1 %2 is available."), the short text, the notes, the two links.
    static constexpr UINT kHeadingText = 40010;
    static constexpr UINT kSummaryText = 40011;
    static constexpr UINT kNotesText = 40012;
    static constexpr UINT kDownloadButton = 40013;
    static constexpr UINT kWebSiteButton = 40014;

    // appName and webSite: common strings 101 and 103.
    CDlgSoftUpdateCheckResult(std::wstring appName, std::wstring webSite, RKSoftUpdate::CUpdateInfoPtr info,
                              VQLauncher launcher = LaunchDetached, QWidget* parent = nullptr);

    // Opens the address in the browser when it is a web link; false otherwise (nothing
    // started).
    bool OpenLink(const std::wstring& address);
    const std::wstring& GetDownloadLink() const { return m_download; }
    const std::wstring& GetWebSite() const { return m_webSite; }

protected:
    void OnInitDialog() override;

private:
    std::wstring m_appName;
    std::wstring m_webSite;
    std::wstring m_download;
    RKSoftUpdate::CUpdateInfoPtr m_info;
    VQLauncher m_launcher;
    QLabel* m_heading;
    QLabel* m_summary;
    QPlainTextEdit* m_notes;
    QPushButton* m_downloadButton;
    QPushButton* m_webSiteButton;
};
