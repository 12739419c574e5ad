#pragma once
// What item commands ask of the items they act on: whether a selection can be updated
// (and whether as files or as folders), and whether an item has a preview stored in its
// catalogue.

#include "model/collections/CVQISCol.h"
#include "model/item/CVQISI.h"

// Every item is reached directly on its medium through the nearest accessor above it, all
// lie below the same scanned origin, and all are files or all are not; one item needs
// only the first. fileUpdate (set only on true) tells which update applies.
bool CanUpdateSelection(const CVQISCol& items, bool& fileUpdate);

// Whether the stored-preview module of the item's catalogue holds a preview of the item.
// A catalogue without that module fails the internal check (CVQError).
bool HasStoredPreview(const CVQISPtr& item);
