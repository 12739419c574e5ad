#pragma once
// A task dialog whose links, whichever is clicked, write a mail to product support: the
// mail program is opened on a mailto address with a subject naming the application and
// its version and a prepared body, each percent-encoded. A missing string ends the click
// quietly.

#include "core/desktop/VQLaunch.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/win/WinTypes.h"

#include <string>

// The support address the mail links write to: the one the application set (the build's
// support mail), else common string 104; empty when neither is there.
void SetSupportMailAddress(std::wstring address);
std::wstring GetSupportMailAddress();

// "mailto:" and the support address (GetSupportMailAddress), then "?subject=" with language
// string 10062 formatted with the application title and "&body=" with language string
// 10063; subject and body percent-encoded as UTF-8. CVQRCError when a string or the address
// is missing.
std::string BuildSupportMailUrl();
// The same address with language string subjectId (formatted with the application title)
// as subject and language string bodyId as body.
std::string BuildMailUrl(UINT subjectId, UINT bodyId);
// A mail to the given address with those subject and body.
std::string BuildMailUrl(const std::wstring& address, UINT subjectId, UINT bodyId);

// Each byte of the text's UTF-8 form that is not a letter, a digit or one of "-._~" as
// %XX (upper-case hex).
std::string PercentEncode(const std::wstring& text);

// The application name (common string 101), a blank and the version text (common string
// 106): the About box and the subject of a problem report.
std::wstring GetAppTitleText();
// The title of every window and box of the program that names no document: the
// application name alone (common string 101).
std::wstring GetAppWindowTitle();

namespace VQAppHlpr {

class CTaskDialogSupportMailHyperLink : public QBUI::CTaskDialog {
public:
    // launcher: starts the opener; tests pass their own.
    explicit CTaskDialogSupportMailHyperLink(QWidget* owner, VQLauncher launcher = LaunchDetached);

protected:
    void OnHyperlinkClicked(const QString& href) override;

private:
    VQLauncher m_launcher;
};

} // namespace VQAppHlpr
