#include "app/shell/tips/VQDayTip.h"

#include "app/shell/tips/CDlgDayTipEx.h"
#include "app/shell/tips/VQTipsFile.h"
#include "core/desktop/CHtmlHelpHlpr.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "services/settings/CVQAppSettings.h"

namespace QBUI {

namespace {

// The topic number of a tag of decimal digits only; 0 when it is none.
DWORD HelpTopicOf(const std::wstring& tag)
{
    if (tag.empty() || tag.size() > 10)
        return 0;
    unsigned long long value = 0;
    for (wchar_t c : tag) {
        if (c < L'0' || c > L'9')
            return 0;
        value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    return value > 0xFFFFFFFFull ? 0 : static_cast<DWORD>(value);
}

} // namespace

void ShowDayTip(CVQAppSettings& settings, int atStartUp, const SDayTipLinks& links, QWidget* parent)
{
    (void)atStartUp;
    try {
        CDlgDayTipEx dialog(ReadTipsFile(GetRCDllFolder() + L"/tips.txt"), parent);
        dialog.SetNextTip(settings.m_dwDayTipNextTip);
        dialog.SetShowAtStartUp(settings.m_bDayTipShowAtStartUp);
        // A copy: a link may change the caller's links while the dialog runs.
        dialog.SetLinkHandler([links](const std::wstring& tag) { OnDayTipLink(tag, links); });
        dialog.exec();
        settings.m_bDayTipShowAtStartUp = dialog.GetShowAtStartUp();
        if (dialog.GetTipCount() > 0)
            settings.m_dwDayTipNextTip = dialog.GetNextTip();
    } catch (const CVQError&) {
        // Nothing to tell: the tip of the day is not worth a message.
    }
}

void OnDayTipLink(const std::wstring& tag, const SDayTipLinks& links)
{
    if (tag == L"homepage" || tag == L"mailsupport") {
        if (links.runCommand)
            links.runCommand(tag == L"homepage" ? kCommandHomePage : kCommandMailSupport);
    } else if (const DWORD topic = HelpTopicOf(tag); topic > 0 && links.help) {
        links.help->DisplayContext(topic);
    }
}

} // namespace QBUI
