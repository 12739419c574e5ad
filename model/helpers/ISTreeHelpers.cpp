/*
 * Answers questions about an item's place in the tree. The child functions load item objects
 * through the module, while the ancestor and root walks climb by parent id without loading the
 * items on the way. The climbs stop at parent id 0, and a CISChainGuard is shown each id so that a
 * damaged chain ends them.
 */
#include "model/helpers/ISTreeHelpers.h"

#include "model/helpers/ISColHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/item/ISParentChain.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/text/VQStrHelpers.h"

bool IsSameIS(const CVQISPtr& a, const CVQISPtr& b)
{
    VQVerify(a && b);
    return a->GetID() == b->GetID();
}

bool IsStoredRootIS(const CVQISPtr& item)
{
    VQVerifyNotNull(item);
    return (item->GetFlags() & CVQISI::kFlagStored) != 0 && item->GetParentID() == 0;
}

CVQISColExPtr GetISChildrenCol(const CVQISPtr& item)
{
    VQVerifyNotNull(item);
    CVQCatModuleISPtr module = item->GetModule();
    VQVerifyNotNull(module);
    return CreateISColExFromIDs(*module, item->GetChildIDs());
}

bool FindISChildByName(const CVQISPtr& item, const std::wstring& name, CVQISPtr* child)
{
    try {
        const CVQISColExPtr children = GetISChildrenCol(item);
        for (const CVQISPtr& candidate : *children) {
            // Compares the path part, not the alias that a display name would prefer.
            if (EqualsNoCase(GetISPathPart(candidate), name)) {
                if (child)
                    *child = candidate;
                return true;
            }
        }
    } catch (const CVQError& e) {
        // A failed load is logged and answered as not found, with child left unwritten.
        CRKLog::Instance().LogVQError(L"FindISChildByName", e);
    }
    return false;
}

bool IsISAncestorOrSelf(const CVQISPtr& a, const CVQISPtr& b)
{
    try {
        VQVerify(a && b);
        const ULONGLONG target = a->GetID();
        ULONGLONG id = b->GetID();
        // Equal ids are answered before the module is needed.
        if (id == target)
            return true;
        CVQCatModuleISPtr module = b->GetModule();
        VQVerifyNotNull(module);
        CISChainGuard guard;
        while (id != 0) {
            guard.Visit(id);
            ULONGLONG parent = 0;
            ThrowIfFailed(module->GetParentIDOf(id, parent));
            if (parent == target)
                return true;
            // With the chain 9, 4, 1 and a = 4, the first step finds parent 4 and returns true;
            // with a = 7, id runs through 4 and 1 to 0 and the answer is false.
            id = parent;
        }
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"IsISAncestorOrSelf", e);
    }
    return false;
}

HRESULT GetISRootKind(ULONGLONG id, CVQCatModuleISI& module, UINT& kind)
{
    try {
        CISChainGuard guard;
        for (;;) {
            guard.Visit(id);
            ULONGLONG parent = 0;
            ThrowIfFailed(module.GetParentIDOf(id, parent));
            if (parent == 0)
                break;
            id = parent;
        }
        // Here id is the topmost one. A kind whose root cannot be had is passed over, and kind is
        // written only on a match.
        for (UINT candidate : {1u, 3u, 2u}) {
            CVQISPtr root;
            if (SUCCEEDED(module.GetRootIS(candidate, root)) && root && root->GetID() == id) {
                kind = candidate;
                return S_OK;
            }
        }
        return E_FAIL;
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

void SetISFlags(CVQISImpl& item, DWORD bits)
{
    item.SetISFlags(bits);
}
