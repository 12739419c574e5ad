#pragma once
// The names of an item: its path part (the name of its element on the medium) and its
// display name (the alias when there is one).

#include "model/item/CVQISI.h"

#include <string>
#include <string_view>

// "SDARPart"; when empty (a scan root) the root name of the item's origin; empty when the
// item has neither. Never throws CVQError.
std::wstring GetISPathPart(const CVQISPtr& item);
// "SDAAls" when not null and not empty, else GetISPathPart; never throws CVQError.
std::wstring GetISDisplayName(const CVQISPtr& item);
// From the extension dot to the end; empty when the name has none.
std::wstring GetPathExtension(std::wstring_view path);
