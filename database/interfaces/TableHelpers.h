#pragma once
// Finding a table in a catalogue and creating one from its static descriptor.

#include "database/interfaces/CCatalogI.h"

namespace RKDB {

// True when a table of exactly that name (case included) exists; fills the schema when
// asked. A failing catalogue throws CVQError.
bool FindTable(CCatalogI& catalog, const std::wstring& table, std::shared_ptr<CTableSchemaI>* schema = nullptr);

// Columns up to the record with type -1, indexes (optional) up to the one with an empty
// name. Throws CVQError when the table cannot be made.
HRESULT CreateTableFromDescriptor(CCatalogI& catalog, const std::wstring& table, const SColumnDef* columns,
                                  const SIndexDef* indexes = nullptr);

} // namespace RKDB
