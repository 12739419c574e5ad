#include "model/helpers/ISNameHelpers.h"

#include "model/helpers/ISAttrHelpers.h"
#include "model/item/VQISAttrNames.h"
#include "model/origins/ISInfoOrigin.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"

std::wstring GetISPathPart(const CVQISPtr& item)
{
    std::wstring part;
    try {
        part = GetISStringAttr(item, kISAttrPathPart);
        if (part.empty()) {
            CVQInfOriginPtr origin;
            VQVerify(GetISInfoOrigin(item, origin));
            origin->GetRootName(part);
        }
    } catch (const CVQError&) {
    }
    return part;
}

std::wstring GetISDisplayName(const CVQISPtr& item)
{
    try {
        std::wstring alias;
        if (FindISStringAttr(item, kISAttrAlias, alias) && !alias.empty())
            return alias;
    } catch (const CVQError&) {
    }
    return GetISPathPart(item);
}

std::wstring GetPathExtension(std::wstring_view path)
{
    const std::ptrdiff_t pos = PathGetExtensionPos(path);
    return pos < 0 ? std::wstring() : std::wstring(path.substr(static_cast<std::size_t>(pos)));
}
