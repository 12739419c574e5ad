/*
 * Turns a session entry's HRESULT into the text shown in the scan log: KindOf reduces the code to
 * a kind, and a fixed table then gives the id of the string to load.
 */
#include "catalog/sessions/OperationResultText.h"

#include "catalog/sessions/CSession.h"
#include "core/resources/VQResources.h"

#include <map>

namespace VQReadISMedia {

namespace {

// Codes that should read the same share one kind, as 0x80004005 and 0x80041703 do, and each kind
// has its own row in kStrings.
enum EResultKind {
    kOther = 1,
    kReadFailed = 2,
    kCRCMismatch = 3,
    kNoHandler = 4,
    kAdded = 5,
    kChanged = 6,
    kRemovedBelow = 7,
    kKept = 8,
};

EResultKind KindOf(HRESULT result)
{
    // HRESULT is signed, so the code is compared as unsigned to match labels such as 0x80004005u.
    switch (static_cast<std::uint32_t>(result)) {
    case 0x80004005u:
    case 0x80041703u: return kReadFailed;
    case 0x80040154u: return kNoHandler;
    case static_cast<std::uint32_t>(kResultCRCMismatch): return kCRCMismatch;
    case static_cast<std::uint32_t>(kResultUpdateAdded): return kAdded;
    case static_cast<std::uint32_t>(kResultUpdateChanged): return kChanged;
    case static_cast<std::uint32_t>(kResultUpdateRemovedBelow): return kRemovedBelow;
    case static_cast<std::uint32_t>(kResultUpdateKept): return kKept;
    // S_OK also ends here, so it gets string 7142 like an unlisted failure.
    default: return kOther;
    }
}

} // namespace

void GetOperationResultText(std::wstring& text, HRESULT result)
{
    static const std::map<EResultKind, UINT> kStrings = {
        {kOther, 7142},   {kReadFailed, 7143}, {kCRCMismatch, 7144},  {kNoHandler, 7146},
        {kAdded, 46103}, {kChanged, 46104},   {kRemovedBelow, 46105}, {kKept, 46106}};
    constexpr UINT kUnknownKind = 7145;
    const auto it = kStrings.find(KindOf(result));
    text = LoadResStringOrThrow(it == kStrings.end() ? kUnknownKind : it->second);
}

} // namespace VQReadISMedia
