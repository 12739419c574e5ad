#pragma once
// An item-kind driver: reads one kind of item (folder, file, archive member, track, ...)
// and owns that kind's attributes. The item keeps its drivers in attachment order; the
// scanning subsystem implements and calls them. As an attribute-information provider it
// makes the item's attribute group (CreateAttrGroup) and is named by GetName (the
// core-object name, such as "DrvVD" for virtual folders).

#include "model/CVQAttrInfoProviderI.h"

#include <memory>

class CVQISPDI : public CVQAttrInfoProviderI {
};

using CVQISPDPtr = std::shared_ptr<CVQISPDI>;
