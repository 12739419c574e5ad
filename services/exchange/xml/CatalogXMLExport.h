#pragma once
// Writing a catalogue to its exchange file (the format: CatalogXMLFormat.h).

#include "services/exchange/xml/CVQCatModExpXMLI.h"

#include "catalog/catalog/CVQCatalog.h"
#include "core/files/CVQFileI.h"

#include <string>

// Writes the catalogue's categories, items, bookmark folders and notes into a temporary
// file beside the target and renames it over the target once complete: a failure leaves
// no new file and an existing file as it was. HRESULT of the first failure (its text in CVQErrorGlobal).
HRESULT ExportCatalogXML(const std::wstring& path, const CVQCatalogPtr& catalog);

// The whole document into the file at its position: the root, then the categories
// module's section and, when that succeeded, the items module's, then the bookmark
// folders' and the notes' (each only when there are some).
HRESULT WriteCatalogXML(CVQFileI& file, const CVQCatalogPtr& catalog);

// One "catmodule" element with the exporter's module id and version, and its section.
HRESULT ExportCatalogXMLModule(DORAVOD::CXMLStreamWriter& writer, CVQCatModExpXMLI& exporter,
                               const CVQCatalogPtr& catalog);
