#pragma once
// The factory of the persons view (kind 12): the persons view model, controller and view
// (CLendingViewFactory); no view for a catalogue without a persons module.

#include "modules/common/CLendingViewFactory.h"
#include "modules/persons/CCmdCtrlPersons.h"
#include "modules/persons/CViewImpl.h"
#include "modules/persons/CViewModelImpl.h"

namespace QBUI::Persons {

class CViewFactoryImpl : public CLendingViewFactory<CViewModelImpl, CCmdCtrlPersons, CViewImpl> {
public:
    using CLendingViewFactory::CLendingViewFactory;
};

} // namespace QBUI::Persons
