/*
 * Makes an independent copy of a profile under a name the collection does not use yet.
 * DuplicateProfile takes the name from MakeCopyProfileName, which tries candidates against
 * ProfileNameExists. The copy is not added to the collection, so a second call before that gives
 * the same name again.
 */
#include "scan/profiles/ProfileDuplication.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/text/VQStrHelpers.h"

#include <algorithm>

namespace VQScan {

namespace {

constexpr UINT kIdsCopyPrefix = 10037;
constexpr int kLastCopyNumber = 99;

} // namespace

bool ProfileNameExists(const CProfilesManager& collection, const std::wstring& name)
{
    // The default profile has no record in the collection, so its name is compared separately.
    if (const auto& defaultProfile = collection.GetDefaultProfile();
        defaultProfile && EqualsNoCase(defaultProfile->GetName(), name))
        return true;
    SProfileInfo info;
    for (std::size_t i = 0; i < collection.GetProfileCount(); ++i) {
        collection.GetProfileInfoAt(i, info);
        if (EqualsNoCase(info.name, name))
            return true;
    }
    return false;
}

std::wstring MakeCopyProfileName(const CProfilesManager& collection, const CProfile& source)
{
    std::wstring prefix;
    if (!LoadResString(kIdsCopyPrefix, prefix))
        return {};
    // An existing prefix is taken off first so that prefixes do not pile up. If the prefix were
    // "Copy of ", both "Fast" and "Copy of Fast" would give "Copy of Fast", then "Copy of Fast
    // (2)" if that is taken.
    std::wstring name = source.GetName();
    if (name.size() >= prefix.size() && EqualsNoCase(std::wstring_view(name).substr(0, prefix.size()), prefix))
        name.erase(0, prefix.size());
    std::wstring candidate = prefix + name;
    std::erase_if(candidate, [](wchar_t c) { return c == L'<' || c == L'>'; });
    if (!ProfileNameExists(collection, candidate))
        return candidate;
    for (int n = 2; n <= kLastCopyNumber; ++n) {
        std::wstring numbered = candidate + L" (" + std::to_wstring(n) + L")";
        if (!ProfileNameExists(collection, numbered))
            return numbered;
    }
    return {};
}

std::shared_ptr<CProfile> DuplicateProfile(const CProfilesManager& collection, const CProfile& source)
{
    auto copy = std::make_shared<CProfile>();
    const GUID guid = qbwin::CreateGuid();
    const std::wstring name = MakeCopyProfileName(collection, source);
    VQVerify(!name.empty());
    copy->SetGUID(guid);
    copy->SetName(name);
    copy->SetDescription({});
    // CopyFrom brings only the lists, so the GUID, name and description set above stay.
    copy->CopyFrom(source);
    return copy;
}

} // namespace VQScan
