#include "model/displayfields/CVQISFieldTextGenHyperLinkImpl.h"

#include "model/helpers/ISAttrHelpers.h"

#include "core/text/CVQUrl.h"

namespace {

std::wstring EscapeHtml(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::wstring CVQISFieldTextGenHyperLinkImpl::GetText(const CVQISPtr& item)
{
    std::wstring url;
    if (!FindISStringAttr(item, L"WLnkURL", url))
        return {};
    // A display text: the address's password never shows, in the anchor's text or target.
    const std::wstring escaped = EscapeHtml(MaskUrlPassword(url));
    return L"<a href=\"" + escaped + L"\">" + escaped + L"</a>";
}
