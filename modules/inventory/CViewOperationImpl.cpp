#include "modules/inventory/CViewOperationImpl.h"

#include "core/errors/VQError.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"

namespace QBUI::Inventory {

CViewOperationImpl::CViewOperationImpl(QWidget* parent) : CRKDialog(kTemplateId, parent)
{
    // A page of the tab, not a window of its own.
    setWindowFlags(Qt::Widget);
}

void CViewOperationImpl::OnInitDialog()
{
    try {
        CRKDialog::OnInitDialog();
        LocalizeDialogControls(this);
        SetCaptionFromTemplate();
    } catch (const CVQError&) {
        reject();
    }
}

} // namespace QBUI::Inventory
