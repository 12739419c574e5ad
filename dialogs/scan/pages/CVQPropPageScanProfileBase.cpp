/*
 * Gives the pages of the profile editor sheet their shared start. The constructor stores profile
 * and context and enters the page in the context's list; the first display localises the controls,
 * sets the page text and then hands over to the derived page's OnInitPage. A page that has changed
 * the shared profile calls ReloadPagesExcept, so that the others read it again.
 */
#include "dialogs/scan/pages/CVQPropPageScanProfileBase.h"

#include "app/shell/themes/CAppThemeInfoBase.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"
#include "uifw/widgets/propgrid/VQPropGridPages.h"

namespace QBUI {

namespace {

constexpr UINT kIdsConfigPagePrefix = 1556;

} // namespace

void CVQPropPageScanProfileContext::ReloadPagesExcept(const CVQPropPageScanProfileBase* page) const
{
    for (CVQPropPageScanProfileBase* other : m_pages)
        if (other != page)
            other->ReloadFromProfile();
}

CVQPropPageScanProfileBase::CVQPropPageScanProfileBase(UINT templateId, std::shared_ptr<VQScan::CProfile> profile,
                                                       CVQPropPageScanProfileContextPtr context)
    : XTPExt::CXTPPropertyPageEx(templateId), m_profile(std::move(profile)), m_context(std::move(context))
{
    // The members are checked because the parameters were moved from and are empty by now.
    VQVerifyNotNull(m_profile);
    VQVerifyNotNull(m_context);
    // The context keeps a bare pointer and offers no way to remove it, so ReloadPagesExcept must
    // not run after a page of the sheet was destroyed.
    m_context->AddPage(this);
}

void CVQPropPageScanProfileBase::OnInitDialog()
{
    LocalizeDialogControls(this);
    SetPageTextFromTemplateString(*this);
    // Set before OnInitPage, so IsInitialised already answers true while the derived page fills
    // its controls.
    m_initialised = true;
    OnInitPage();
}

QBUI::CPropertyGridWnd* CVQPropPageScanProfileBase::CreatePropertyGridOverPlaceholder()
{
    QBUI::CPropertyGridWnd* grid = nullptr;
    try {
        grid = QBUI::CreatePageGridOnPlaceholder(this);
    } catch (const CVQError&) {
        throw CVQError(E_FAIL, kInternalErrorText);
    }
    if (CAppThemeInfoBase* theme = m_context->GetTheme())
        theme->ApplyToPropertyGrid(*grid);
    return grid;
}

CVQCOConfigUIBaseImpl::CVQCOConfigUIBaseImpl(UINT templateId, const std::wstring& displayName,
                                             std::shared_ptr<VQScan::CProfile> profile,
                                             CVQPropPageScanProfileContextPtr context)
    : CVQPropPageScanProfileBase(templateId, std::move(profile), std::move(context))
{
    std::wstring prefix;
    LoadResString(kIdsConfigPagePrefix, prefix);
    SetTitle(QString::fromStdWString(prefix + displayName));
}

void SetPageTextFromTemplateString(CRKPropertyPage& page)
{
    SetCaptionFromTemplate(&page, page.GetTemplateId());
}

} // namespace QBUI
