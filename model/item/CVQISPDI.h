#pragma once
// An item-kind driver: reads one kind of item (folder, file, archive member, track, ...)
// and owns that kind's attributes. The item keeps its drivers in attachment order; the
// scanning subsystem implements and calls them. As an attribute-information provider it
// makes the item's attribute group (CreateAttrGroup) and is named by GetName (the
// core-object name, such as "DrvVD" for virtual folders).
//
// A driver is also a core object (pooled, found by name and version): the core-object
// interface is its second base, after the provider interface. Both declare
// `const wchar_t* GetName() const` and `WORD GetVersion() const` with the same
// signatures, so a driver's one override of each answers for both bases.

#include "model/attrinfo/CVQAttrInfoProviderI.h"

#include <memory>

class CVQISPDI : public CVQAttrInfoProviderI {
};

using CVQISPDPtr = std::shared_ptr<CVQISPDI>;
