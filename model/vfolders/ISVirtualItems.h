#pragma once
// Items that stand for nothing on a medium and are made by the user: virtual folders and
// web links. Both carry the accessor code "AccVirt" (no physical path, no file).
//
// An item that the items module made but that could not be added below its parent is
// deleted again, so that no parentless item is left in the catalogue.

#include "model/item/CVQISI.h"

#include <functional>
#include <optional>
#include <string>

inline constexpr WORD kVirtualFolderIcon = 103;
inline constexpr WORD kWebLinkIcon = 124;
// The longest URL a web link keeps, in UTF-16 units.
inline constexpr std::size_t kMaxWebLinkURL = 2083;

// S_OK and the new item, not yet attached (the items module's root entries are made this
// way); E_FAIL for a name that IsValidObjectName refuses, before anything is made; the
// code of any other failure.
HRESULT CreateVirtualFolderIS(const std::wstring& name, WORD iconIndex, const CVQCatModuleISPtr& module,
                              CVQISPtr& item);
// A virtual folder made in the parent's items module and added below the parent.
HRESULT AddVirtualFolder(const std::wstring& name, const CVQISPtr& parent, CVQISPtr* item = nullptr,
                         WORD iconIndex = kVirtualFolderIcon);
// A web link below the parent. The URL is split and stored rebuilt (a text without a
// scheme gets "http"); its alias is the host, else the path, else "Web link". A URL that
// cannot be split or is longer than kMaxWebLinkURL is refused before anything is made.
HRESULT CreateWebLinkIS(const std::wstring& url, const std::optional<std::wstring>& description,
                        const CVQISPtr& parent, CVQISPtr* item = nullptr);

bool IsVirtualFolderIS(const CVQISPtr& item);
bool IsWebLinkIS(const CVQISPtr& item);

// The scanning side announces items made here to its scan-event modules as if they had
// been scanned. Called with the items module before the item is added; the function it
// answers (when not empty) is called with the item once it was added. Installed once at
// start-up; without one nothing is announced.
using ISScannedAnnouncer = std::function<std::function<void(const CVQISPtr&)>(const CVQCatModuleISPtr&)>;
void SetISScannedAnnouncer(ISScannedAnnouncer announcer);
