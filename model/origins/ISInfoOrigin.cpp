/*
 * Finds the origin of an item by walking up its parents to the nearest stored record, then
 * rebuilds the origin from that record through the origin factory. CVQError does not leave the
 * search or the rebuild; both answer false instead.
 */
#include "model/origins/ISInfoOrigin.h"

#include "model/item/ISParentChain.h"
#include "model/origins/CVQInfOriginFactory.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"

namespace {

constexpr const wchar_t* kOriginAttr = L"SDAInfOr";

bool GetOriginAttr(const CVQISPtr& item, CVQISAttributePtr& attr)
{
    // The item is not tested here, so callers must pass one that is not null.
    return item->GetAttribute(kOriginAttr, attr) && attr && !attr->IsNull();
}

} // namespace

bool HasISInfoOrigin(const CVQISPtr& item)
{
    CVQISAttributePtr attr;
    return item && GetOriginAttr(item, attr);
}

bool FindISInfoOriginOwner(const CVQISPtr& item, CVQISPtr& owner)
{
    try {
        CISChainGuard guard;
        for (CVQISPtr current = item; current; current = GetISParent(current)) {
            // The visit comes before the attribute is read, so a looping parent chain ends in the
            // handler below instead of running forever.
            guard.Visit(current->GetID());
            if (HasISInfoOrigin(current)) {
                owner = current;
                return true;
            }
        }
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"FindISInfoOriginOwner", e);
    }
    return false;
}

bool GetISInfoOrigin(const CVQISPtr& item, CVQInfOriginPtr& origin)
{
    try {
        CVQISPtr owner;
        CVQISAttributePtr attr;
        if (!FindISInfoOriginOwner(item, owner) || !GetOriginAttr(owner, attr))
            return false;
        CVQInfOriginPtr made;
        // attr stays in scope during the call because the factory reads straight from its data.
        if (FAILED(CVQInfOriginFactory::Instance().CreateFromBuffer(attr->GetData(), attr->GetDataSize(), made)))
            return false;
        origin = std::move(made);
        return true;
    } catch (const CVQError&) {
        return false;
    }
}
