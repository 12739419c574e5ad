/*
 * Builds an item's path on its medium from the root path of its origin and the path parts on its
 * parent chain. The climb runs from the item up to the owner of the origin and asks for a new
 * separator whenever it leaves the reach of one accessor. Parts are checked before they are
 * joined, so a damaged name ends in an error and not in a path elsewhere. The checked variant adds
 * the demand for a direct medium.
 */
#include "model/access/ISPhysicalPath.h"

#include "model/access/ISAccessHelpers.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/ISParentChain.h"
#include "model/item/VQISAttrNames.h"
#include "model/origins/ISInfoOrigin.h"
#include "model/origins/OriginPaths.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"

namespace {

std::wstring PathPartOf(const CVQISPtr& item)
{
    std::wstring part;
    FindISStringAttr(item, kISAttrPathPart, part);
    return part;
}

void VerifySafePart(const std::wstring& part, const std::wstring& separator, ULONGLONG id)
{
    if (!IsSafePathPart(part, separator))
        throw CVQError(E_FAIL, L"The catalogue is damaged: the name of item " + std::to_wstring(id) +
                                   L" leads out of its folder.");
}

} // namespace

// Compares whole parts with "." and "..", so "..." or "a..b" passes. A '/' is refused whatever the
// separator is, and so is a null character, which would cut the path short where it is read as a C
// string. An empty part passes.
bool IsSafePathPart(std::wstring_view part, std::wstring_view separator)
{
    if (part == L"." || part == L"..")
        return false;
    if (part.find(L'/') != std::wstring_view::npos || part.find(L'\0') != std::wstring_view::npos)
        return false;
    return separator.empty() || part.find(separator) == std::wstring_view::npos;
}

HRESULT GetISPhysicalPath(const CVQISPtr& item, VQAcc::CAccessorPtr* accessor, std::wstring& path)
{
    try {
        VQAcc::CAccessorPtr made;
        VQVerify(CreateISAccessor(item, made));
        std::wstring separator;
        if (!made->GetSeparator(separator))
            return E_FAIL;

        CVQISPtr owner;
        VQVerify(FindISInfoOriginOwner(item, owner));

        // Each part is joined to the one below it by the separator of the lower part's
        // accessor: a disk path keeps the disk's separator up to an archive file, the
        // members below it the archive's.
        std::wstring relative;
        std::wstring joint; // the separator of the part at the front of relative
        CISChainGuard guard;
        // Say the archive's separator is "|" and the disk's is "/". For m.txt in sub, which
        // carries the archive's code, in a.zip in docs, relative grows as "m.txt", "sub|m.txt",
        // "a.zip|sub|m.txt", "docs/a.zip|sub|m.txt".
        for (CVQISPtr current = item; current; current = GetISParent(current)) {
            guard.Visit(current->GetID());
            const std::wstring part = PathPartOf(current);
            VerifySafePart(part, separator, current->GetID());
            if (current->GetID() == item->GetID()) {
                relative = part;
                joint = separator;
            } else if (!part.empty()) {
                // An item with an empty part is skipped whole, so it adds no separator and joint
                // keeps its value.
                PathSetLeadingSeparator(relative, joint, 0);
                relative.insert(0, part);
                joint = separator;
            }
            // Comes after the owner's part was added and before its code is looked at, so an owner
            // at the top of the chain needs no parent.
            if (current->GetID() == owner->GetID())
                break;
            // Above the item that carries an accessor's code, its parent's accessor holds.
            const wchar_t* code = current->GetAccCode();
            if (code && *code) {
                const CVQISPtr parent = GetISParent(current);
                VQAcc::CAccessorPtr above;
                if (!parent || !CreateISAccessor(parent, above) || !above->GetSeparator(separator))
                    return E_FAIL;
            }
        }

        CVQInfOriginPtr origin;
        VQVerify(GetISInfoOrigin(item, origin));
        std::wstring result = origin->GetRootPath();
        // Without a relative part the root path is returned just as it is stored.
        if (!relative.empty())
            EnsureRootPathSeparator(result);
        result += relative;

        path = std::move(result);
        if (accessor)
            *accessor = std::move(made);
        return S_OK;
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

HRESULT GetISPhysicalPathChecked(const CVQISPtr& item, VQAcc::CAccessorPtr* accessor, std::wstring& path)
{
    VQAcc::CAccessorPtr made;
    HRESULT hr = GetISPhysicalPath(item, &made, path);
    if (FAILED(hr))
        return hr;
    // The path is already written at this point, so callers must go by the returned code and not
    // by the text.
    if (!made->IsDirectMedium())
        return E_FAIL;
    if (accessor)
        *accessor = std::move(made);
    return S_OK;
}
