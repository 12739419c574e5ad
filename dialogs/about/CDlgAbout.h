#pragma once
// The about box (command 202): the program's title as caption, a bold heading naming it,
// the licence and credits texts kept as custom resources 5351 and 5352, and a link to the
// product's web site. The texts are shown as plain text; the link opens through the
// caller's opener, and only when it is an http or https address.

#include "uifw/widgets/dialogs/CRKDialog.h"

#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;

namespace QBUI {

class CDlgAbout : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11102;
    static constexpr UINT kLicenceText = 5350;
    static constexpr UINT kLicenceResource = 5351;
    static constexpr UINT kCreditsText = 5352;
    static constexpr UINT kWebSiteLink = 5353;
    static constexpr UINT kHeadingText = 10003;

    using CLinkOpener = std::function<void(const std::wstring& address)>;

    // webSite: the product's web address (may be empty: no link shown). Throws CVQRCError
    // when a custom text resource is missing.
    CDlgAbout(std::wstring webSite, CLinkOpener openLink, QWidget* parent = nullptr);

    // Opens the web site when it is an http or https address; false otherwise.
    bool OpenWebSite();

protected:
    void OnInitDialog() override;

private:
    void InitTexts();

    std::wstring m_webSite;
    CLinkOpener m_openLink;
    QPlainTextEdit* m_licence;
    QLabel* m_credits;
    QLabel* m_link;
    QLabel* m_heading;
};

} // namespace QBUI
