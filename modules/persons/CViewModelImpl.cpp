/*
 * Wraps each record of the catalogue's persons module in a shared row and signals the new list.
 */
#include "modules/persons/CViewModelImpl.h"

#include "modules/common/LendingModules.h"

namespace QBUI::Persons {

void CViewModelImpl::Load()
{
    m_module = LoadLendingModule<CVQCatModulePersonsI>(GUID_CM_Persons, IID_CVQCatModulePersonsI);
    std::vector<CVQPersonRecordPtr> records;
    ThrowIfFailed(m_module->GetPersons(records));
    std::vector<CUIPersonPtr> rows;
    rows.reserve(records.size());
    for (CVQPersonRecordPtr& record : records)
        rows.push_back(std::make_shared<CUIPerson>(std::move(record)));
    // Reached only when nothing above threw; slots run after the swap.
    m_rows = std::move(rows);
    m_changed();
}

} // namespace QBUI::Persons
