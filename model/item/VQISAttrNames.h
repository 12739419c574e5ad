#pragma once
// Names of the item attributes that the item model itself reads.

// The item's own part of its path below its parent (a file or folder name).
inline constexpr const wchar_t* kISAttrPathPart = L"SDARPart";
// The alias shown instead of the item's name when set.
inline constexpr const wchar_t* kISAttrAlias = L"SDAAls";
// The categories the item is assigned to (the collection's buffer form).
inline constexpr const wchar_t* kISAttrCategories = L"SDACtg";
