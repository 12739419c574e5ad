/*
 * Builds percent-encoded mailto URLs for product support and opens one when a dialog link is
 * clicked. The click goes through BuildSupportMailUrl to the BuildMailUrl overloads, which take
 * the address from GetSupportMailAddress and the texts from string resources. The address that was
 * set is shared process-wide under a mutex, so it can be set and read from different threads.
 */
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"

#include <mutex>

std::string PercentEncode(const std::wstring& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string utf8 = qbwin::WideToUtf8(text);
    std::string out;
    // At worst each byte becomes three characters.
    out.reserve(utf8.size() * 3);
    for (const unsigned char c : utf8) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits give the first digit, the low four the second: é is C3 A9 in
            // UTF-8 and comes out as %C3%A9.
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::wstring GetAppTitleText()
{
    return LoadStringFromCommonRC(101) + L" " + LoadStringFromCommonRC(106);
}

namespace {

std::mutex g_supportMailMutex;
std::wstring g_supportMail;

} // namespace

void SetSupportMailAddress(std::wstring address)
{
    std::lock_guard lock(g_supportMailMutex);
    g_supportMail = std::move(address);
}

std::wstring GetSupportMailAddress()
{
    {
        // The lock covers only the copy of the set address; the fallback string is loaded after it
        // is released.
        std::lock_guard lock(g_supportMailMutex);
        if (!g_supportMail.empty())
            return g_supportMail;
    }
    try {
        return LoadStringFromCommonRC(104);
    } catch (const CVQRCError&) {
        return {};
    }
}

std::wstring GetAppWindowTitle()
{
    return LoadStringFromCommonRC(101);
}

std::string BuildMailUrl(UINT subjectId, UINT bodyId)
{
    const std::wstring address = GetSupportMailAddress();
    if (address.empty())
        throw CVQRCError();
    return BuildMailUrl(address, subjectId, bodyId);
}

std::string BuildMailUrl(const std::wstring& address, UINT subjectId, UINT bodyId)
{
    std::string url = "mailto:" + qbwin::WideToUtf8(address);
    // Encoding comes after formatting, so a blank in the title becomes %20 and an & in it cannot
    // end the subject early.
    url += "?subject=" + PercentEncode(FormatStringID(subjectId, GetAppTitleText()));
    url += "&body=" + PercentEncode(LoadResStringOrThrow(bodyId));
    return url;
}

std::string BuildSupportMailUrl()
{
    return BuildMailUrl(10062, 10063);
}

namespace VQAppHlpr {

CTaskDialogSupportMailHyperLink::CTaskDialogSupportMailHyperLink(QWidget* owner, VQLauncher launcher)
    : QBUI::CTaskDialog(owner), m_launcher(std::move(launcher))
{
}

void CTaskDialogSupportMailHyperLink::OnHyperlinkClicked(const QString& /*href*/)
{
    // The URL is built in full before the launcher is called, so a failure here starts nothing.
    std::string url;
    try {
        url = BuildSupportMailUrl();
    } catch (const CVQRCError&) {
        return;
    } catch (const CVQError&) {
        return;
    }
    // The address is one argument of the opener, never a command line.
    if (m_launcher)
        m_launcher({"xdg-open", url});
}

} // namespace VQAppHlpr
