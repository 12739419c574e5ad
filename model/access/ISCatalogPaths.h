#pragma once
// Catalogue paths: the names items have inside the catalogue, separated by backslashes
// ("\D\A\B\X" for the item X in folder B of folder A of disc D; the catalogue root's own
// name is never part of it). Stored and exchanged texts keep the backslash; what the
// user reads (list columns, reports, copied locations) is built with kShownCatalogSeparator.

#include "model/item/CVQISI.h"

#include <string>

inline constexpr wchar_t kCatalogPathSeparator = L'\\';
inline constexpr wchar_t kShownCatalogSeparator = L'/';

// The catalogue path of the folder that holds the item, beginning and ending with the
// separator ("\" for an item directly below the root, "" for the root). A CVQError (a
// failing load, a damaged chain) ends the walk with what was built so far. Names are
// joined as they stand: a name that holds the separator is not told apart.
std::wstring GetISCatalogLocation(const CVQISPtr& item, wchar_t separator = kCatalogPathSeparator);
// GetISCatalogLocation followed by the item's display name; "" for a root item.
std::wstring GetISCatalogPath(const CVQISPtr& item, wchar_t separator = kCatalogPathSeparator);
// The path parts of the items below ancestor down to item, joined by backslashes; true
// and "" when item is ancestor; false when ancestor is not on the item's chain.
bool GetISRelativePath(const CVQISPtr& ancestor, const CVQISPtr& item, std::wstring& path);
// Follows the path's components (split at backslashes, blanks trimmed, empty ones
// skipped) from the start item down by child name (ignoring case); true with the last
// item; false at the first missing component or on a CVQError.
bool FindISByCatalogPath(CVQCatModuleISI& module, ULONGLONG startId, const std::wstring& path,
                         CVQISPtr* item = nullptr);
