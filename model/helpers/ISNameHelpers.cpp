#include "model/helpers/ISNameHelpers.h"

#include "model/helpers/ISAttrHelpers.h"
#include "model/item/VQISAttrNames.h"
#include "model/origins/ISInfoOrigin.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"

std::wstring GetISPathPart(const CVQISPtr& item)
{
    // No path part (a root of the catalogue, a value of another type) is an empty name; an
    // empty one is a medium's root, named by where it was read from, when that is known.
    std::wstring part;
    if (!FindISStringAttr(item, kISAttrPathPart, part) || !part.empty())
        return part;
    CVQInfOriginPtr origin;
    if (GetISInfoOrigin(item, origin) && origin)
        origin->GetRootName(part);
    return part;
}

std::wstring GetISDisplayName(const CVQISPtr& item)
{
    std::wstring alias;
    if (FindISStringAttr(item, kISAttrAlias, alias) && !alias.empty())
        return alias;
    return GetISPathPart(item);
}

std::wstring GetPathExtension(std::wstring_view path)
{
    const std::ptrdiff_t pos = PathGetExtensionPos(path);
    return pos < 0 ? std::wstring() : std::wstring(path.substr(static_cast<std::size_t>(pos)));
}
