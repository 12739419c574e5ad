#pragma once
// Adding the items the user makes (virtual folders and web links, made by the item model:
// model/vfolders/ISVirtualItems.h) below a parent of a catalogue.
//
// An added item is announced at once to the modules of the catalogue that owns the items
// module and are told of scanned items (so that a search finds it straight away), as if it
// had been scanned. An item that was made but could not be added below its parent is
// deleted again and not announced, so that no parentless item is left in the catalogue.

#include "catalog/module/CVQCatEventsISScanI.h"
#include "model/item/CVQISI.h"
#include "model/vfolders/ISVirtualItems.h"

#include <optional>
#include <string>
#include <vector>

class CVQCatalog;

// The icon of a folder the user adds.
inline constexpr WORD kUserVirtualFolderIcon = 128;

// The loaded modules of the catalogue that answer CVQCatEventsISScanI, in load order.
std::vector<CVQCatEventsISScanPtr> GetCatEventsISScanModules(const CVQCatalog& catalog);

// A virtual folder made in the parent's items module (CreateVirtualFolderIS), added below
// the parent and announced. E_FAIL for a name that IsValidObjectName refuses (nothing is
// made); the items module's code when the folder cannot be added (E_FAIL when the parent
// takes no child).
HRESULT AddVirtualFolder(const std::wstring& name, const CVQISPtr& parent, CVQISPtr* item = nullptr,
                         WORD iconIndex = kVirtualFolderIcon);
// The same with the icon of a folder the user adds.
HRESULT AddVirtualFolderIS(const std::wstring& name, const CVQISPtr& parent, CVQISPtr* item = nullptr);
// A web link made in the parent's items module (MakeWebLinkIS: E_FAIL for a URL it refuses,
// before anything is made), added below the parent and announced as a folder is.
HRESULT CreateWebLinkIS(const std::wstring& url, const std::optional<std::wstring>& description,
                        const CVQISPtr& parent, CVQISPtr* item = nullptr);
