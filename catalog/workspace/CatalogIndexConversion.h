#pragma once
// Adding a module table's first index (from its descriptor) to an older catalogue file, as the
// converters of the notes and preview data sources do. A file without the table gets table
// and index when its module meets it; a file that has the index is left as it is.

#include "catalog/workspace/CDWSFilesLayoutI.h"

// S_OK when nothing was to be done, else the creation's answer; a CVQError on the way is
// answered as its code.
HRESULT CreateFirstIndexIfMissing(const std::shared_ptr<CDWSFilesLayoutI>& layout, const wchar_t* table,
                                  const wchar_t* indexName);
