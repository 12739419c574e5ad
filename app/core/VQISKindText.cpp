/*
 * Chooses the kind text by the root the item lies under, then, for discs, by whether the item has
 * an origin of its own. Failed checks and lookups raise CVQError, which ends in the empty text.
 */
#include "app/core/VQISKindText.h"

#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "model/collections/ISDriverLookups.h"
#include "model/helpers/ISTreeHelpers.h"
#include "model/origins/ISInfoOrigin.h"

namespace {

constexpr UINT kRootDiscs = 1;
constexpr UINT kRootBookmarks = 3;

} // namespace

std::wstring GetISKindText(const CVQISPtr& item)
{
    try {
        VQVerifyNotNull(item);
        CVQCatModuleISPtr module = item->GetModule();
        VQVerifyNotNull(module);
        UINT kind = 0;
        ThrowIfFailed(GetISRootKind(item->GetID(), *module, kind));
        if (kind == kRootDiscs) {
            // Having no origin is an ordinary case and gives the type name. Once an origin is
            // reported, failing to fetch it is an error and leaves the text empty.
            if (!HasISInfoOrigin(item))
                return GetISTypeName(item);
            CVQInfOriginPtr origin;
            VQVerify(GetISInfoOrigin(item, origin) && origin);
            return GetDriveKindName(origin->GetDriveKind());
        }
        if (kind == kRootBookmarks)
            return LoadResStringOrThrow(kStrBookmarkKind);
    } catch (const CVQError&) {
        // A kind that cannot be told is shown as none: the column stays empty for that row.
    }
    return {};
}
