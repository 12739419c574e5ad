#pragma once
// The list pane of the persons view: one report record per person of the view model, with
// the three cells of the persons columns. Filled once, when the view is placed.

#include "modules/common/CLendingRowsPane.h"
#include "modules/persons/CViewModelI.h"
#include "modules/persons/PersonsColumns.h"

namespace QBUI::Persons {

using CReportRecordPersonsList = CLendingReportRecord<CUIPerson>;

class CViewItemListImpl : public CLendingRowsPane<CUIPerson, CViewModelI> {
public:
    CViewItemListImpl(std::shared_ptr<CViewModelI> viewModel, CAppThemeInfoBase* theme, QWidget* parent)
        : CLendingRowsPane(std::move(viewModel), kPersonsColumns, kPersonsPreset, kPersonsColumnCells, theme, parent)
    {
    }
};

} // namespace QBUI::Persons
