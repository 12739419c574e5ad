#pragma once
// Catalogue paths: the names items have inside the catalogue, separated by backslashes
// ("\D\A\B\X" for the item X in folder B of folder A of disc D; the catalogue root's own
// name is never part of it).

#include "model/item/CVQISI.h"

#include <string>

// The catalogue path of the folder that holds the item, beginning and ending with a
// backslash ("\" for an item directly below the root, "" for the root). A CVQError (a
// failing load, a damaged chain) ends the walk with what was built so far.
std::wstring GetISCatalogLocation(const CVQISPtr& item);
// GetISCatalogLocation followed by the item's display name; "" for a root item.
std::wstring GetISCatalogPath(const CVQISPtr& item);
// The path parts of the items below ancestor down to item, joined by backslashes; true
// and "" when item is ancestor; false when ancestor is not on the item's chain.
bool GetISRelativePath(const CVQISPtr& ancestor, const CVQISPtr& item, std::wstring& path);
// Follows the path's components (split at backslashes, blanks trimmed, empty ones
// skipped) from the start item down by child name (ignoring case); true with the last
// item; false at the first missing component or on a CVQError.
bool FindISByCatalogPath(CVQCatModuleISI& module, ULONGLONG startId, const std::wstring& path,
                         CVQISPtr* item = nullptr);
