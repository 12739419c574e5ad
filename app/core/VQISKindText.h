#pragma once
// The kind text of an item for the item views: what it is as the user names it.

#include "model/item/CVQISI.h"

#include <string>

// Below the disc collection: the name of the drive kind of the item's own origin (a scanned
// medium), else its type name. Below the bookmark folders: the bookmark text. Anything
// else, and any error: empty.
std::wstring GetISKindText(const CVQISPtr& item);

// The language string of the bookmark kind.
inline constexpr UINT kStrBookmarkKind = 5006;
