#pragma once
// Folders the user adds under a catalogue item, announced at once to every module of the
// catalogue that is told of new items (so that a search finds the folder straight away).

#include "catalog/catalog/CVQCatEventsISScanI.h"
#include "model/item/CVQISI.h"

#include <string>
#include <vector>

class CVQCatalog;

// The icon of a folder the user adds.
inline constexpr WORD kUserVirtualFolderIcon = 128;

// The loaded modules of the catalogue that answer CVQCatEventsISScanI, in load order.
std::vector<CVQCatEventsISScanPtr> GetCatEventsISScanModules(const CVQCatalog& catalog);

// Has the item model announce the items the user makes (virtual folders, web links) to
// those modules of the catalogue that owns the items module. Calling it again changes nothing.
void InstallISScannedAnnouncer();

// A virtual folder of that name below the parent, announced to the modules. E_FAIL for a
// name that IsValidObjectName refuses (nothing is added); the items module's code when the
// folder cannot be added (the modules are not told).
HRESULT AddVirtualFolderIS(const std::wstring& name, const CVQISPtr& parent, CVQISPtr* item = nullptr);
