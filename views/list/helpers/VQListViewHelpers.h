#pragma once
// Bringing up the item lists on a folder or an item: a catalogue folder list on a folder, a
// bookmark-folder list on a bookmark folder, a folder list at an item's folder then
// activated. They find, make and activate views through the view manager; a list that is
// made is bound to the catalogue, and one whose binding fails is closed again (the caller
// gets false). GUI thread only; none of them reports to the user.

#include "app/views/CAppViewISI.h"
#include "model/item/CVQISI.h"
#include "uifw/views/CAppViewI.h"

#include <memory>

class CVQCatalog;

namespace RKUIMFC {
class CAppViewManager;
}

namespace QBUI {

class CAppViewCatListImpl;

// The view as the catalogue folder list; empty for another view or none.
std::shared_ptr<CAppViewCatListImpl> QueryAppViewCatListImpl(const RKUIMFC::CAppViewPtr& view);

// The first folder list (a new one when forceNew or there is none) is handed the folder to
// open on its next reload (none: an empty item) and, with select, selects its first row; a
// new list is handed nothing without an item. False on any error.
bool OpenCatListViewForIS(RKUIMFC::CAppViewManager& manager, const std::shared_ptr<CVQCatalog>& catalog,
                          bool forceNew, const CVQISPtr& item, bool select, RKUIMFC::CAppViewPtr* view = nullptr);

// The first bookmark-folder list (a new one when there is none) lists the folder; it is
// not activated. False on an error.
bool OpenBkmFolderView(RKUIMFC::CAppViewManager& manager, const std::shared_ptr<CVQCatalog>& catalog,
                       const CVQISPtr& folder, RKUIMFC::CAppViewPtr* view = nullptr);

// OpenCatListViewForIS, then the list is activated (and takes the keyboard focus with
// focus); its item-view interface in itemView when asked. False on any error.
bool LocateISInCatListView(RKUIMFC::CAppViewManager& manager, const std::shared_ptr<CVQCatalog>& catalog,
                           bool forceNew, const CVQISPtr& item, bool select, bool focus,
                           CAppViewISPtr* itemView = nullptr);

} // namespace QBUI
