/*
 * Converts between items and the texts that name their place in the catalogue. The path builders
 * climb the parent chain and put each name in front of what they have, while the lookup splits a
 * path and descends by child name. Climbs pass a chain guard, so a cycle ends in a logged
 * CVQError.
 */
#include "model/access/ISCatalogPaths.h"

#include "model/helpers/ISNameHelpers.h"
#include "model/item/ISParentChain.h"
#include "model/helpers/ISTreeHelpers.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/text/VQPathText.h"
#include "core/text/VQStrHelpers.h"

#include <vector>

std::wstring GetISCatalogLocation(const CVQISPtr& item, wchar_t separator)
{
    const std::wstring sep(1, separator);
    std::wstring result;
    try {
        CISChainGuard guard;
        bool first = true;
        // For X in folder A of disc D the result grows as "\", "A\", "\A\", "D\A\", "\D\A\". The
        // first pass skips the item's own name, and the topmost item adds the leading separator
        // but not its name, because it has no parent. An item with an empty name adds no
        // separator, which avoids doubled ones.
        for (CVQISPtr current = item; current;) {
            guard.Visit(current->GetID());
            const std::wstring name = GetISDisplayName(current);
            if (!first && !name.empty())
                PathSetLeadingSeparator(result, sep, 0);
            CVQISPtr parent = GetISParent(current);
            if (!first && parent)
                result.insert(0, name);
            current = std::move(parent);
            first = false;
        }
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"GetISCatalogLocation", e);
    }
    return result;
}

std::wstring GetISCatalogPath(const CVQISPtr& item, wchar_t separator)
{
    if (!item || item->GetParentID() == 0)
        return std::wstring();
    std::wstring path = GetISCatalogLocation(item, separator);
    EnsureTrailingSeparator(path, std::wstring(1, separator), 0);
    return path + GetISDisplayName(item);
}

bool GetISRelativePath(const CVQISPtr& ancestor, const CVQISPtr& item, std::wstring& path)
{
    try {
        VQVerify(ancestor && item);
        std::wstring result;
        CISChainGuard guard;
        for (CVQISPtr current = item; current; current = GetISParent(current)) {
            guard.Visit(current->GetID());
            // Compared before the part is added, so the ancestor's own name stays out. For X in B
            // in A below the ancestor the result grows as "X", "B\X", "A\B\X".
            if (current->GetID() == ancestor->GetID()) {
                path = std::move(result);
                return true;
            }
            const std::wstring part = GetISPathPart(current);
            result.insert(0, result.empty() ? part : part + L'\\');
        }
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"GetISRelativePath", e);
    }
    return false;
}

bool FindISByCatalogPath(CVQCatModuleISI& module, ULONGLONG startId, const std::wstring& path, CVQISPtr* item)
{
    try {
        std::vector<std::wstring> components;
        TokenizeToVector(path, L"\\", components);
        CVQISPtr current;
        ThrowIfFailed(module.GetIS(startId, current));
        // GetIS may succeed without handing out an item; the descent needs one.
        VQVerifyNotNull(current);
        for (const std::wstring& component : components) {
            CVQISPtr child;
            if (!FindISChildByName(current, component, &child))
                return false;
            current = std::move(child);
        }
        // Written after the last component matched, so a failed lookup leaves the caller's item
        // unchanged. A path without components yields the start item.
        if (item)
            *item = std::move(current);
        return true;
    } catch (const CVQError&) {
        return false;
    }
}
