#pragma once
// The details pane of the persons view: a markup pane that shows the display form (markup
// 11177) when made and switches to the edit form (11178) and back through the buttons named
// "BtnAddPerson", "BtnSaveChanges" and "BtnCancelEdit" (SetFormHandlers). Nothing is
// stored: the forms hold no input field.

#include "uifw/widgets/markup/CMarkupPane.h"

namespace QBUI::Persons {

class CViewItemDetailsImpl : public XTPExt::CMarkupPane {
public:
    static constexpr UINT kDisplayForm = 11177;
    static constexpr UINT kEditForm = 11178;

    // Shows the display form.
    explicit CViewItemDetailsImpl(QWidget* parent);

    // "BtnAddPerson" shows the edit form, "BtnSaveChanges" and "BtnCancelEdit" the display
    // form; the handlers stay bound whichever form is shown.
    void SetFormHandlers();
};

} // namespace QBUI::Persons
