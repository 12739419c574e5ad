#pragma once
// Tests and walks over the item tree through the items module.

#include "model/collections/CVQISColEx.h"
#include "model/item/CVQISImpl.h"

#include <string>

bool IsSameIS(const CVQISPtr& a, const CVQISPtr& b);
// Stored (flag 0x200) and without a parent.
bool IsStoredRootIS(const CVQISPtr& item);
// Every child in order; a failing load throws CVQError.
CVQISColExPtr GetISChildrenCol(const CVQISPtr& item);
// The first child whose path part equals the name ignoring case; false also when a
// CVQError occurs.
bool FindISChildByName(const CVQISPtr& item, const std::wstring& name, CVQISPtr* child = nullptr);
// True when b is a or lies below a (asked of the items module by parent id); false also
// on an error or a damaged chain.
bool IsISAncestorOrSelf(const CVQISPtr& a, const CVQISPtr& b);
// The kind (1, 3, then 2) of the root item that the chain of the id ends at; E_FAIL when
// no root of these kinds is it; the code of a CVQError (a damaged chain included).
HRESULT GetISRootKind(ULONGLONG id, CVQCatModuleISI& module, UINT& kind);
// ORs the bits into the item's flags.
void SetISFlags(CVQISImpl& item, DWORD bits);
