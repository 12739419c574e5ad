#pragma once
// Walks up an item's parent chain (from the item itself) to its accessor code and
// accessor. A damaged chain (a cycle) ends a walk as a failure.

#include "model/access/CAccessorI.h"
#include "model/item/CVQISI.h"

#include <string>

// The first non-empty accessor code on the chain.
bool FindISAccessorCode(const CVQISPtr& item, std::wstring& code);
// The first item on the chain that carries a code.
bool FindISAccessorOwner(const CVQISPtr& item, CVQISPtr& owner);
// The accessor of the item's code, made for the item.
bool CreateISAccessor(const CVQISPtr& item, VQAcc::CAccessorPtr& accessor);
// At each item that carries a code: an accessor for that item and code, asked whether its
// medium is direct; true ends the walk. Without climb the first code decides.
bool HasDirectAccessorUpChain(const CVQISPtr& item, bool climb);
// The item's storage-level driver exists and is no container, and its accessor reaches
// a direct medium.
bool IsISDirectFile(const CVQISPtr& item);
