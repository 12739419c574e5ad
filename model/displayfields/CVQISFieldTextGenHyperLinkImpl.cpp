#include "model/displayfields/CVQISFieldTextGenHyperLinkImpl.h"

#include "model/helpers/ISAttrHelpers.h"

#include "core/text/CVQUrl.h"
#include "core/text/VQHtmlText.h"

std::wstring CVQISFieldTextGenHyperLinkImpl::GetText(const CVQISPtr& item)
{
    std::wstring url;
    if (!FindISStringAttr(item, L"WLnkURL", url))
        return {};
    // A display text: the address's password never shows, in the anchor's text or target.
    const std::wstring escaped = EscapeHtmlText(MaskUrlPassword(url));
    return L"<a href=\"" + escaped + L"\">" + escaped + L"</a>";
}
