#pragma once
// The result of an update check that found a newer version: a tip with the product name and
// the new version over the server's short text, the release notes as a list with an icon
// per kind of note, and buttons that open the download page or the product's web site in
// the browser and close the dialog. Everything the server sent is shown as text, never as
// markup of its own (note lines are escaped before they go into the list's markup); a link
// opens only when it is an http or https address (IsWebLink), and only through the
// desktop's opener with the address as one argument.

#include "core/desktop/VQLaunch.h"
#include "services/update/CUpdateInfoI.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <array>
#include <cstdint>
#include <string>

class QPushButton;

namespace XTPExt {
class CListBoxMarkup;
class CStaticDlgTip;
} // namespace XTPExt

class CDlgSoftUpdateCheckResult : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 40003;
    static constexpr UINT kTipIcon = 40001;
    // Pictures of the notes: "+" added, "*" or "-" changed, "!" important.
    static constexpr UINT kAddedBitmap = 40002;
    static constexpr UINT kChangedBitmap = 40003;
    static constexpr UINT kImportantBitmap = 40004;
    static constexpr UINT kNotesList = 41392;
    static constexpr UINT kTip = 41393;
    static constexpr UINT kDownloadButton = 41394;
    static constexpr UINT kWebSiteButton = 41395;
    // "%1 %2 is available."
    static constexpr UINT kTitleText = 41396;

    // The markup image ids of the added, changed and important pictures.
    using CNoteIcons = std::array<std::uint32_t, 3>;

    // appName: common string 101; webSite: the product's web address. Throws CVQRCError when
    // a picture is missing from the resources.
    CDlgSoftUpdateCheckResult(std::wstring appName, std::wstring webSite, RKSoftUpdate::CUpdateInfoPtr info,
                              VQLauncher launcher = LaunchDetached, QWidget* parent = nullptr);
    ~CDlgSoftUpdateCheckResult() override;

    // One note line as a list item's markup: a leading "+", "*", "-" or "!" chooses the
    // picture and is dropped, any other first character stays and the item has none; the
    // text is trimmed and escaped.
    static std::wstring FormatNoteLine(const std::wstring& line, const CNoteIcons& icons);

    // Opens the address in the browser when it is a web link; false otherwise (nothing
    // started).
    bool OpenLink(const std::wstring& address);
    const std::wstring& GetDownloadLink() const { return m_download; }
    const std::wstring& GetWebSite() const { return m_webSite; }
    const CNoteIcons& GetNoteIcons() const { return m_icons; }

protected:
    void OnInitDialog() override;

private:
    void FillNoteList();

    std::wstring m_appName;
    std::wstring m_webSite;
    std::wstring m_download;
    RKSoftUpdate::CUpdateInfoPtr m_info;
    VQLauncher m_launcher;
    CNoteIcons m_icons{};
    XTPExt::CStaticDlgTip* m_tip;
    XTPExt::CListBoxMarkup* m_notes;
    QPushButton* m_downloadButton;
    QPushButton* m_webSiteButton;
};
