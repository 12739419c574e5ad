/*
 * Holds the rules behind the new-profile wizard: which page follows which, how an answer becomes
 * service entries in the profile, and how ticked file types turn into text. The page functions and
 * the list builders depend on their arguments alone, while the object functions write straight
 * into the profile they are given. ApplyItemKindsLevel works through SwitchKind, which calls
 * SetObjectEnabled for each object of one kind. IsObjectEnabled, SetObjectEnabled and
 * SetObjectOption end by selecting the empty space name, the default list.
 */
#include "dialogs/scan/wizard/ProfileWizardSteps.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/errors/VQError.h"
#include "model/coreobjects/CCoreObjectsCol.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "scan/profiles/ProfileServiceEntry.h"
#include "uifw/routing/VQHandlerGuard.h"

#include <set>

namespace QBUI::ProfWiz {

namespace {

constexpr const wchar_t* kArchiveDriver = L"7Z";

// Cuts the text at each separator and drops empty pieces, so doubled separators do no harm. For
// ".7z,.zip" the dot at 0 gives nothing, 1 to 3 gives "7z", the dot at 4 gives nothing, and the
// rest gives "zip"; start then becomes 9, past the size of 8, and the loop ends.
std::set<std::wstring> SplitArchiveList(std::wstring_view text)
{
    std::set<std::wstring> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(L",.* ", start);
        const std::size_t stop = end == std::wstring_view::npos ? text.size() : end;
        if (stop > start)
            pieces.emplace(text.substr(start, stop - start));
        start = stop + 1;
    }
    return pieces;
}

} // namespace

// Level 2, like any level other than 0 and 1, walks all five pages in order. The level is
// consulted on the first two pages only, because the later ones are reached at the full level
// alone.
UINT NextPage(UINT page, int level)
{
    switch (page) {
    case kPageItemKinds:
        return level == 0 ? kPageReview : kPageFormats;
    case kPageFormats:
        return level == 1 ? kPageReview : kPageServices;
    case kPageServices:
        return kPageFullText;
    case kPageFullText:
        return kPageReview;
    default:
        return 0;
    }
}

// Must mirror NextPage: the review page has three possible predecessors, so the level decides
// which one the user came from.
UINT BackPage(UINT page, int level)
{
    switch (page) {
    case kPageFormats:
        return kPageItemKinds;
    case kPageServices:
        return kPageFormats;
    case kPageFullText:
        return kPageServices;
    case kPageReview:
        return level == 0 ? kPageItemKinds : level == 1 ? kPageFormats : kPageFullText;
    default:
        return 0;
    }
}

bool IsObjectEnabled(VQScan::CProfile& profile, std::wstring_view object, std::wstring_view space)
{
    CVQCoreObjectPtr found;
    if (!FindCoreObjectByName(std::wstring(object), &found) || !found)
        throw CVQError(E_FAIL, kInternalErrorText);
    bool switchable = false;
    // A missing property counts the same as a false one: the object cannot be switched, and the
    // profile is not even asked.
    if (!found->GetProps()->GetValueBool(kCOPropSwitchable, switchable) || !switchable)
        return true;
    // The lookup below takes no space argument, so the space is selected first. Afterwards the
    // default list is selected, not whatever the caller had selected before.
    profile.SelectSpace(space);
    VQScan::SServiceEntry entry;
    const bool enabled = !profile.FindServiceEntry(object, entry) || entry.enabled;
    profile.SelectSpace({});
    return enabled;
}

void SetObjectEnabled(VQScan::CProfile& profile, std::wstring_view object, std::wstring_view space, bool enabled)
{
    RunHandlerGuarded(L"ProfWiz::SetObjectEnabled", [&] {
        VQScan::SServiceEntry entry;
        VQScan::GetProfileServiceEntry(profile, space, object, true, entry);
        entry.enabled = enabled;
        profile.AddServiceEntry(space, entry);
    });
    // Stands outside the guarded block so that the selection is also reset after an error the
    // guard has absorbed.
    profile.SelectSpace({});
}

void SetObjectOption(VQScan::CProfile& profile, std::wstring_view object, std::wstring_view space, PropID option,
                     const std::wstring& value)
{
    VQScan::SServiceEntry entry;
    VQScan::GetProfileServiceEntry(profile, space, object, true, entry);
    // The value goes in through the entry's options pointer and no AddServiceEntry follows, which
    // is why the profile is marked as modified by hand here.
    entry.options->SetValue(option, PropValue(value));
    profile.SetModified();
    profile.SelectSpace({});
}

void SwitchKind(VQScan::CProfile& profile, LONG kind, bool enabled)
{
    const CCoreObjectsCol objects(CCoreObjectsCol::kSwitchable);
    for (std::size_t i = 0; i < objects.GetCount(); ++i) {
        CVQCoreObjectPtr object;
        LONG objectKind = 0;
        objects.GetAt(i, object, objectKind);
        if (objectKind != kind)
            continue;
        const std::wstring name = object->GetName();
        // The default list gets the flag and the entries of the single spaces are removed, so no
        // older setting for one space stays beside the new one.
        SetObjectEnabled(profile, name, {}, enabled);
        for (const wchar_t* space : kWizardSpaces)
            profile.RemoveServiceEntry(space, name);
    }
}

void ApplyItemKindsLevel(VQScan::CProfile& profile, int level)
{
    switch (level) {
    case 0:
        SwitchKind(profile, CCoreObjectsCol::kDriver, false);
        SwitchKind(profile, CCoreObjectsCol::kScanSvc, false);
        // These two calls must follow SwitchKind, which has just turned every switchable driver
        // off; the other way round they would be undone. Level 1 likewise turns all drivers on
        // before it takes the archive driver out.
        SetObjectEnabled(profile, L"DrvFSGenericFile", {}, true);
        SetObjectEnabled(profile, L"DrvFSDirectory", {}, true);
        break;
    case 1:
        SwitchKind(profile, CCoreObjectsCol::kDriver, true);
        SwitchKind(profile, CCoreObjectsCol::kScanSvc, false);
        SetObjectEnabled(profile, kArchiveDriver, {}, false);
        break;
    default:
        SwitchKind(profile, CCoreObjectsCol::kDriver, true);
        SwitchKind(profile, CCoreObjectsCol::kScanSvc, true);
        break;
    }
}

const std::vector<SArchiveType>& ArchiveTypes()
{
    static const std::vector<SArchiveType> types = {
        {L"7-Zip", L"7z"},          {L"Arj", L"arj"},   {L"BZip2", L"bz2"},      {L"Microsoft Cabinet", L"cab"},
        {L"CPIO", L"cpio"},         {L"Debian Package", L"deb"}, {L"GZip", L"gz"}, {L"ISO Image", L"iso"},
        {L"LZA", L"lzh"},           {L"RPM", L"rpm"},   {L"Tarball", L"tar"},    {L"WinRar", L"rar"},
        {L"Z", L"z"},               {L"Zip", L"zip"},
    };
    return types;
}

// A null pointer and an empty text differ: null ticks every type, an empty text ticks none. The
// result runs parallel to ArchiveTypes, one flag for each type at the same index.
std::vector<bool> CheckedArchiveTypes(const std::wstring* extensions)
{
    const std::vector<SArchiveType>& types = ArchiveTypes();
    if (!extensions)
        return std::vector<bool>(types.size(), true);
    const std::set<std::wstring> pieces = SplitArchiveList(*extensions);
    std::vector<bool> checked;
    for (const SArchiveType& type : types)
        checked.push_back(pieces.count(type.extension) != 0);
    return checked;
}

// Flags are matched to types by index, and a vector that is too short leaves the remaining types
// out. The output can be read back by CheckedArchiveTypes, which ignores the dots and commas added
// here.
std::wstring ArchiveExtensionList(const std::vector<bool>& checked)
{
    std::wstring list;
    const std::vector<SArchiveType>& types = ArchiveTypes();
    for (std::size_t i = 0; i < types.size() && i < checked.size(); ++i) {
        if (!checked[i])
            continue;
        if (!list.empty())
            list += L',';
        const std::wstring extension = types[i].extension;
        list += extension.front() == L'.' ? extension : L"." + extension;
    }
    return list;
}

// Unlike ArchiveExtensionList it adds no dot, so each extension has to bring its own: ".doc" gives
// "*.doc", but "doc" would give "*doc".
std::wstring DocumentMasks(const std::vector<std::wstring>& extensions, const std::vector<bool>& checked)
{
    std::wstring masks;
    for (std::size_t i = 0; i < extensions.size() && i < checked.size(); ++i) {
        if (!checked[i])
            continue;
        if (!masks.empty())
            masks += L',';
        masks += L"*" + extensions[i];
    }
    return masks;
}

} // namespace QBUI::ProfWiz
