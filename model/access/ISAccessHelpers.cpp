/*
 * Finds out how an item is reached by climbing from it towards the root and looking at the
 * accessor codes met on the way. WalkCodedItems does the climbing; the lookups differ in what
 * their visitor takes and when it stops. They turn a CVQError from the walk into false, so a
 * caller cannot tell a damaged chain from a missing code.
 */
#include "model/access/ISAccessHelpers.h"

#include "model/access/CAccessorFactory.h"
#include "model/collections/ISDriverLookups.h"
#include "model/item/ISParentChain.h"

#include "core/errors/VQError.h"

namespace {

// Calls visit(item, code) for each item on the chain that carries a code until it answers
// true; false when the chain ends. A CVQError (a failing load, a cycle) passes on.
template <typename Visit>
bool WalkCodedItems(const CVQISPtr& item, Visit visit)
{
    CISChainGuard guard;
    for (CVQISPtr current = item; current; current = GetISParent(current)) {
        // Reports the ID before the parent is fetched, so a cycle throws instead of looping for
        // ever.
        guard.Visit(current->GetID());
        const wchar_t* code = current->GetAccCode();
        if (code && *code && visit(current, std::wstring(code)))
            return true;
    }
    return false;
}

} // namespace

bool FindISAccessorCode(const CVQISPtr& item, std::wstring& code)
{
    try {
        return WalkCodedItems(item, [&](const CVQISPtr&, const std::wstring& found) {
            code = found;
            return true;
        });
    } catch (const CVQError&) {
        return false;
    }
}

bool FindISAccessorOwner(const CVQISPtr& item, CVQISPtr& owner)
{
    try {
        return WalkCodedItems(item, [&](const CVQISPtr& found, const std::wstring&) {
            owner = found;
            return true;
        });
    } catch (const CVQError&) {
        return false;
    }
}

bool CreateISAccessor(const CVQISPtr& item, VQAcc::CAccessorPtr& accessor)
{
    std::wstring code;
    // The code may come from an ancestor, yet the accessor is made for the item itself.
    return FindISAccessorCode(item, code) && VQAcc::CAccessorFactory::Instance().CreateAccessor(code, item, accessor);
}

bool HasDirectAccessorUpChain(const CVQISPtr& item, bool climb)
{
    try {
        bool direct = false;
        WalkCodedItems(item, [&](const CVQISPtr& current, const std::wstring& code) {
            VQAcc::CAccessorPtr accessor;
            if (!VQAcc::CAccessorFactory::Instance().CreateAccessor(code, current, accessor))
                return true; // a refusal ends the walk: not direct
            direct = accessor->IsDirectMedium();
            // With climb, a code whose medium is not direct sends the walk on, so an archive
            // member can still get true from the disk's code further up.
            return direct || !climb;
        });
        return direct;
    } catch (const CVQError&) {
        return false;
    }
}

bool IsISDirectFile(const CVQISPtr& item)
{
    CVQISPDPtr storageDriver;
    // A container or a missing driver is refused here, before an accessor is made.
    if (!FindISPDOfLevel(item, kISPDLevelStorage, storageDriver) || storageDriver->IsContainer())
        return false;
    VQAcc::CAccessorPtr accessor;
    return CreateISAccessor(item, accessor) && accessor->IsDirectMedium();
}
