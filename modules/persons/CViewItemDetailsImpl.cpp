#include "modules/persons/CViewItemDetailsImpl.h"

#include <QMetaObject>

namespace QBUI::Persons {

CViewItemDetailsImpl::CViewItemDetailsImpl(QWidget* parent) : CMarkupPane(parent)
{
    LoadMarkup(kDisplayForm);
}

void CViewItemDetailsImpl::SetFormHandlers()
{
    // The clicked button belongs to the form shown: the other form replaces it once the
    // click is over.
    const auto show = [this](UINT form) {
        return [this, form] {
            QMetaObject::invokeMethod(this, [this, form] { LoadMarkup(form); }, Qt::QueuedConnection);
            return 0;
        };
    };
    AddClickHandler(L"BtnAddPerson", show(kEditForm));
    AddClickHandler(L"BtnSaveChanges", show(kDisplayForm));
    AddClickHandler(L"BtnCancelEdit", show(kDisplayForm));
}

} // namespace QBUI::Persons
