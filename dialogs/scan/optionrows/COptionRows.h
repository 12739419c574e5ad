#pragma once
// The option rows of a core object, from the tables of what each configurable object shows:
// its simple rows in table order, then its size rows. Object names compare exactly.

#include "dialogs/scan/optionrows/CPropItemBaseImpl.h"

namespace QBUI::COProps {

// Empties rows and appends the rows of the context's object; false when a std::exception
// stopped it (rows then holds what was made before).
bool CreatePagePropItems(const SRowBuildContext& context, CPropItemArray& rows);

} // namespace QBUI::COProps
