#pragma once
// What the module handlers of one import share: the file's category ids mapped to the
// catalogue's categories, so that the items' category lists ("SDACtg") keep naming the same
// categories; the file's item ids mapped to the catalogue's, so that bookmarks and notes
// find the items made for them.

#include "services/exchange/xml/CImportIDMap.h"

#include "platform/win/WinTypes.h"

#include <unordered_map>

struct SCatalogXMLImportState {
    // File id -> catalogue id of every category read with an id.
    std::unordered_map<LONGLONG, LONGLONG> categoryIds;
    // True once a categories section was read whose every category had an id: only then
    // can the items' category lists be mapped.
    bool categoryIdsKnown = false;
    // The one warning for category lists that could not be mapped was logged.
    bool unmappedCategoriesLogged = false;
    // File id -> catalogue id of every item read (of every items section).
    CImportIDMap itemIds;
};
