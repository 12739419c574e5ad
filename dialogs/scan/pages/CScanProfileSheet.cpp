/*
 * Sets the caption of the profile sheet and, on confirmation, applies its initialised pages until
 * one refuses.
 */
#include "dialogs/scan/pages/CScanProfileSheet.h"

#include "core/resources/VQResources.h"

namespace QBUI {

CScanProfileSheet::CScanProfileSheet(QWidget* parent) : CRKPropertySheet(parent)
{
    std::wstring caption;
    if (LoadResString(kCaptionId, caption))
        setWindowTitle(QString::fromStdWString(caption));
    setSizeGripEnabled(false);
}

void CScanProfileSheet::accept()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<CVQPropPageScanProfileBase*>(GetPage(i));
        if (!page || !page->IsInitialised())
            continue;
        // Pages after the refusing one are not asked, while those before it have already been
        // applied.
        if (!page->OnApply()) {
            SetActivePage(i);
            return;
        }
    }
    CRKPropertySheet::accept();
}

} // namespace QBUI
