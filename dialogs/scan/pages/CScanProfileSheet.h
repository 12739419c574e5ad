#pragma once
// The scan-profile editor sheet: the pages of one profile beside the navigator tree of their
// titles. OK applies the pages that were shown, in page order; a page that refuses keeps the
// sheet open on it. Cancel applies nothing.

#include "dialogs/scan/pages/CVQPropPageScanProfileBase.h"
#include "uifw/widgets/dialogs/CRKPropertySheet.h"

namespace QBUI {

class CScanProfileSheet : public CRKPropertySheet {
    Q_OBJECT
public:
    static constexpr UINT kCaptionId = 1541;

    explicit CScanProfileSheet(QWidget* parent = nullptr);

    void accept() override;
};

} // namespace QBUI
