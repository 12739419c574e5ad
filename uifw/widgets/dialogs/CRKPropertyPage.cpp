/*
 * Gives a property page its support object, its title and its initialisation at the first show. In
 * a wizard, becoming active makes the page pass its button flags back to the sheet.
 */
#include "uifw/widgets/dialogs/CRKPropertyPage.h"

#include "uifw/resources/VQResourceManager.h"
#include "uifw/widgets/dialogs/CRKPropertySheet.h"

CRKPropertyPage::CRKPropertyPage(UINT templateId, QWidget* parent)
    : CRKPropertyPage(templateId, CDialogSupport::FeatureHelp, parent)
{
}

CRKPropertyPage::CRKPropertyPage(UINT templateId, int features, QWidget* parent)
    : QWidget(parent), m_support(new CDialogSupport(this, templateId, features))
{
    m_support->SetDataExchange([this](bool save) { return UpdateData(save); });
    std::wstring title;
    if (LoadUIString(templateId, title))
        m_title = QString::fromStdWString(title);
}

bool CRKPropertyPage::OnSetActive()
{
    // The sheet pointer is null until AddPage sets it, so a page used without a sheet passes here
    // as well.
    if (m_sheet && m_sheet->IsWizard())
        m_sheet->SetWizardButtons(GetWizardButtons());
    return true;
}

void CRKPropertyPage::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
        // The exchange follows OnInitDialog here, so an override of that need not send the members
        // to the controls itself.
        UpdateData(false);
    }
    QWidget::showEvent(event);
}

namespace XTPExt {

CXTPPropertyPageEx::CXTPPropertyPageEx(UINT templateId, QWidget* parent)
    : CRKPropertyPage(templateId, CDialogSupport::FeatureRefresh | CDialogSupport::FeatureRelocalise | CDialogSupport::FeatureHelp, parent)
{
}

} // namespace XTPExt
