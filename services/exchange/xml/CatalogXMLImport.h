#pragma once
// Reading an exchange file (the format: CatalogXMLFormat.h) into the open catalogue.

#include "catalog/catalog/CVQCatalog.h"

#include <string>

// Adds the file's categories to the category tree and its items below the catalogue's root
// item, streaming the file through the SAX reader (no DTD, entity or network is ever
// loaded). The work runs in one savepoint of the catalogue's transaction; nothing is saved.
// S_OK after the whole file; otherwise the error that stopped it (its text in
// CVQErrorGlobal), with no item of the file attached: categories made so far remain.
HRESULT ImportCatalogXML(const std::wstring& path, const CVQCatalogPtr& catalog);
