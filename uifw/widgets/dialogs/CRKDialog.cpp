/*
 * Ties a dialog to its support object and to the virtual UpdateData: members go to the controls
 * just before the first show and come back when the dialog is accepted.
 */
#include "uifw/widgets/dialogs/CRKDialog.h"

#include "uifw/widgets/dialogs/VQDialogTexts.h"

CRKDialog::CRKDialog(UINT templateId, QWidget* parent)
    : QDialog(parent),
      m_support(new CDialogSupport(this, templateId,
                                   CDialogSupport::FeatureRefresh | CDialogSupport::FeatureRelocalise | CDialogSupport::FeatureHelp))
{
    m_support->SetDataExchange([this](bool save) { return UpdateData(save); });
}

void CRKDialog::OnInitDialog()
{
    UpdateData(false);
}

bool CRKDialog::UpdateData(bool)
{
    return true;
}

void CRKDialog::accept()
{
    if (UpdateData(true))
        QDialog::accept();
}

bool CRKDialog::SetCaptionFromTemplate()
{
    return ::SetCaptionFromTemplate(this, GetTemplateId());
}

void CRKDialog::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        // Set before the call, so that a show event arising inside OnInitDialog does not
        // initialise a second time.
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}
