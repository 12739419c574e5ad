#pragma once
// The operation page of the inventory view's details pane: dialog template 11168, shown
// inside the pane's tab, with its texts from the language strings.

#include "uifw/widgets/dialogs/CRKDialog.h"

namespace QBUI::Inventory {

class CViewOperationImpl : public CRKDialog {
public:
    static constexpr UINT kTemplateId = 11168;

    explicit CViewOperationImpl(QWidget* parent);

protected:
    // The controls' texts and the caption; a failure ends the page (rejected).
    void OnInitDialog() override;
};

} // namespace QBUI::Inventory
