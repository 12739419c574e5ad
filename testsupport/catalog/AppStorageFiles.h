#pragma once
// Work that tests keep in a catalogue: small files in the application storage "test".

#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/catalog/CVQCatalog.h"

#include <string>

namespace cattest {

// The catalogue's application storage module, loaded when it is not yet.
std::shared_ptr<CVQCatModuleAppStgI> AppStorage(CVQCatalog& catalog);
// Creates (or empties) the file and writes the text; false when anything fails.
bool WriteFile(CVQCatalog& catalog, const std::wstring& name, const std::string& text);
// The file's text; "<none>" when it does not exist.
std::string ReadFile(CVQCatalog& catalog, const std::wstring& name);

} // namespace cattest
