#pragma once
// Items that stand for nothing on a medium and are made by the user: virtual folders and
// web links. Both carry the accessor code "AccVirt" (no physical path, no file).
//
// The items are made here in an items module, not yet attached: the catalogue adds them
// below their parent and announces them (catalog/vfolders/UserItems.h). An item that was
// made but whose attributes cannot be set is deleted again.

#include "model/item/CVQISI.h"
#include "model/item/CVQISImpl.h"

#include <cstddef>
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
// S_OK and a new web link, not yet attached. The URL is split and stored rebuilt (a text
// without a scheme gets "http"); its alias is the host, else the path, else "Web link". A
// URL that cannot be split or is longer than kMaxWebLinkURL is refused (E_FAIL) before
// anything is made.
HRESULT MakeWebLinkIS(const std::wstring& url, const std::optional<std::wstring>& description,
                      const CVQCatModuleISPtr& module, CVQISPtr& item);

// Makes the item object a virtual folder of that name and icon: accessor code, driver and
// attributes (its other groups stay). E_FAIL for a name that IsValidObjectName refuses; the
// code of any other failure. For a repair that keeps an item it cannot read under the name
// made from what it could.
HRESULT MakeVirtualFolderOf(CVQISImpl& item, const std::wstring& name, WORD iconIndex);

bool IsVirtualFolderIS(const CVQISPtr& item);
bool IsWebLinkIS(const CVQISPtr& item);
