#pragma once
// Questions about an item's drivers (in the order they were attached): which drivers it
// has, which is its container or storage-level driver, its type text.

#include "model/item/CVQISI.h"

#include <string>

// A driver of that registered name (case-sensitive).
bool ItemHasDriver(const CVQISPtr& item, const wchar_t* name);
// The first driver that is a container.
bool FindContainerISPD(const CVQISPtr& item, CVQISPDPtr* driver = nullptr);
// The first driver of that level.
bool FindISPDOfLevel(const CVQISPtr& item, LONG level, CVQISPDPtr& driver);
// Whether the driver of that level is a container; the driver is handed out whenever one
// was found.
bool IsContainerAtLevel(const CVQISPtr& item, LONG level, CVQISPDPtr* driver = nullptr);
// The type text of the driver of the highest level (the first of equal levels); empty
// for an item without drivers.
std::wstring GetISTypeName(const CVQISPtr& item);
