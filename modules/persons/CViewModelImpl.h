#pragma once
// The persons view's model over the open catalogue's persons module: one row per person
// record. Loaded once, by the view's factory.

#include "modules/persons/CViewModelI.h"

namespace QBUI::Persons {

class CViewModelImpl : public CViewModelI {
public:
    // Reads the rows, then fires the changed signal. The internal error (CVQError E_FAIL)
    // when no catalogue is open, it has no persons module or the module does not answer its
    // interface; a failure of the module's GetPersons as its CVQError. The rows are left as
    // they were on any failure.
    void Load();

    const std::vector<CUIPersonPtr>& GetItems() const override { return m_rows; }

private:
    std::shared_ptr<CVQCatModulePersonsI> m_module;
    std::vector<CUIPersonPtr> m_rows;
};

} // namespace QBUI::Persons
