#pragma once
// The commands that item context menus may offer, in the static tables that command
// information reads, and the ids of the commands whose offer depends on the items.
// Every table here shares one group table: group 4 sorts first, then groups 1, 2 and 3.

#include "uifw/commands/CAppCommandsInfoImpl.h"

#include <memory>

namespace VQItemCmd {

enum : DWORD {
    kNewVirtualFolder = 132,
    kRename = 133,
    kAssignCategories = 134,
    kDelete = 135,
    kNewWebLink = 137,
    kScan = 161,
    kLocateInCatalog = 165,
    kUpdate = 169,
    kOpenFile = 211,
    kOpenFolder = 212,
    kOpenWebLinks = 213,
    kCopyFiles = 214,
    kShowInList = 215,
    kSaveStoredPreview = 216,
    kShowInNewList = 217,
    kAddToBkmFolder = 218,
    kRemoveFromBkmFolder = 219,
    kMoveToBkmFolder = 220,
    kAddToRememberedBkmFolder = 221,
    kShowListFolder = 2101,
    kNewVirtualFolderInListFolder = 2102,
    kShellMenu = 11101,
    // The selected items' aliases, original locations or catalogue locations to the clipboard.
    kCopyAliases = 802,
    kCopyOriginalLocations = 803,
    kCopyCatalogLocations = 804,
    kShowPreviewView = 917,
    kShowPropertiesView = 902,
};

// The groups: 1 opening and making, 2 editing, 3 views of the item, 4 the view's own.
enum : DWORD {
    kGroupOpen = 1,
    kGroupEdit = 2,
    kGroupItemViews = 3,
    kGroupView = 4,
};

} // namespace VQItemCmd

// The shared group table (ended by kAppCommandTableEnd), for providers built elsewhere.
const RKUIMFC::SAppCommandGroupInfo* GetItemCommandGroups();

// The catalogue items' commands (the catalogue model's first set).
std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> CreateItemCommandsInfo();
// The commands on items shown in a bookmark folder (the catalogue model's second set).
std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> CreateBookmarkCommandsInfo();
// The view commands of the bookmark-folder view and of the search-results view, which
// those views add to the item commands.
std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> CreateBkmFolderViewCommandsInfo();
std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> CreateSearchViewCommandsInfo();
