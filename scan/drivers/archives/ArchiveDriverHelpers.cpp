/*
 * Answers from a file name whether an archive is to be listed and what a lone compressed stream
 * holds, going by the last extension only. For a storage already open, it turns one folder's
 * elements into records or walks the whole tree through a callback, with one shared test for
 * internal names. Separately, it copies a member's properties to its item, converting the times on
 * the way. No state is kept between calls.
 */
#include "scan/drivers/archives/ArchiveDriverHelpers.h"

#include "scan/base/FSItemStatus.h"
#include "scan/queue/CScanCntxContainerStorageHolderImpl.h"

#include "model/helpers/ISAttrHelpers.h"

#include "database/archives/C7ZStorageImpl.h"
#include "database/archives/CArchiveReaderI.h"

#include "core/errors/VQError.h"
#include "core/text/VQStrHelpers.h"
#include "platform/win/TimeConv.h"

#include <algorithm>
#include <ctime>
#include <cwctype>
#include <deque>

namespace VQScan {

namespace {

bool IsTypeSeparator(wchar_t c) { return c == L',' || std::iswspace(c); }

// Converts character by character, so the length stays the same; CompressedStreamContentName
// relies on this when it cuts the extension off the original name.
std::wstring LowerCase(std::wstring_view text)
{
    std::wstring lower(text);
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return lower;
}

// The extension of the name without its dot, in lower case; empty when it has none.
std::wstring LowerExtension(const std::wstring& fileName)
{
    const std::size_t dot = fileName.rfind(L'.');
    // "readme" and "readme." both give an empty result, while ".gz" gives "gz".
    if (dot == std::wstring::npos || dot + 1 == fileName.size())
        return {};
    return LowerCase(std::wstring_view(fileName).substr(dot + 1));
}

// The type a profile's list names for an extension: a compressed tarball's short form
// counts as its compression.
std::wstring_view ListedTypeOf(std::wstring_view extension)
{
    if (extension == L"tgz")
        return L"gz";
    if (extension == L"tbz" || extension == L"tbz2")
        return L"bz2";
    if (extension == L"taz")
        return L"z";
    return extension;
}

bool IsUnnamedCompression(std::wstring_view extension)
{
    static constexpr std::wstring_view kUnnamed[] = {L"xz", L"txz", L"lzma", L"tlz", L"lz", L"zst", L"tzst"};
    return std::find(std::begin(kUnnamed), std::end(kUnnamed), extension) != std::end(kUnnamed);
}


bool IsInternalName(const std::wstring& name) { return name.empty() || name[0] == L'$' || name[0] == L'#'; }

// Windows attribute bits of an archive member.
constexpr DWORD kAttrReadOnly = 1;
constexpr DWORD kAttrHidden = 2;

} // namespace

bool ArchiveTypeListed(const std::wstring& typeList, const std::wstring& fileName)
{
    const std::wstring lower = LowerExtension(fileName);
    if (lower.empty())
        return false;
    // Comes before the list is read, so "a.xz" passes even with an empty list.
    if (IsUnnamedCompression(lower))
        return true;
    const std::wstring_view extension = ListedTypeOf(lower);
    std::size_t at = 0;
    while (at < typeList.size()) {
        while (at < typeList.size() && IsTypeSeparator(typeList[at]))
            ++at;
        std::size_t end = at;
        while (end < typeList.size() && !IsTypeSeparator(typeList[end]))
            ++end;
        // The word is empty only after trailing separators, as in "zip, ". For "a.tgz" and the
        // list "7z, GZ", "gz" is compared with "7z", then matches "GZ".
        if (end > at && EqualsNoCase(std::wstring_view(typeList).substr(at, end - at), extension))
            return true;
        at = end;
    }
    return false;
}

std::wstring CompressedStreamContentName(const std::wstring& fileName)
{
    static constexpr std::wstring_view kSuffixes[] = {L"gz", L"bz2", L"xz", L"lzma", L"lz", L"zst", L"z"};
    const std::wstring extension = LowerExtension(fileName);
    if (std::find(std::begin(kSuffixes), std::end(kSuffixes), extension) == std::end(kSuffixes))
        return {};
    // For "a.tar.XZ" this is 8 - 2 - 1 = 5, which keeps "a.tar" in its original case.
    const std::size_t stem = fileName.size() - extension.size() - 1;
    if (stem == 0)
        return {};
    return fileName.substr(0, stem);
}

void ListContainerElements(const std::shared_ptr<CVQStorageI>& folder, const VQAcc::CAccessorPtr& accessor,
                         const std::wstring& accessorCode, EArchiveNames names, NestedElementArray& nested)
{
    VQVerifyNotNull(folder);
    SElementInfoExList elements;
    folder->GetElementsInfo(0, elements);
    // One context for every member: they share the open folder.
    const auto context = std::make_shared<CScanCntxContainerStorageHolderImpl>(accessor, folder);
    // Cleared only after the elements are read, so an exception from that call leaves the caller's
    // list as it was.
    nested.clear();
    nested.reserve(elements.size());
    for (SElementInfoEx& element : elements) {
        if (names == EArchiveNames::WithoutInternal && IsInternalName(element.name))
            continue;
        SNestedElementInfo info;
        info.name = std::move(element.name);
        info.accessorCode = accessorCode;
        info.context = context;
        nested.push_back(std::move(info));
    }
}

void ForEachContainedFile(const std::shared_ptr<CVQStorageI>& folder, EArchiveNames names,
                          const std::function<bool(CVQStorageI& folder, const std::wstring& path,
                                                   const std::wstring& name)>& visit)
{
    std::deque<std::pair<std::shared_ptr<CVQStorageI>, std::wstring>> folders{{folder, std::wstring()}};
    for (; !folders.empty(); folders.pop_front()) {
        // These are references into the front entry. They stay valid while inner folders are
        // appended below, because a deque keeps its elements in place when it grows at the end; a
        // vector could move them. The entry is popped only after its elements are done.
        const auto& [at, path] = folders.front();
        SElementInfoExList elements;
        at->GetElementsInfo(0, elements);
        for (const SElementInfoEx& element : elements) {
            // An internal folder is never queued, so everything below it is left out too.
            if (names == EArchiveNames::WithoutInternal && IsInternalName(element.name))
                continue;
            const std::wstring elementPath = path.empty() ? element.name : path + L"\\" + element.name;
            if (element.kind == VQSTG_ELEM_STORAGE) {
                std::shared_ptr<CVQStorageI> inner;
                // A folder that does not open is passed over and the walk goes on.
                if (SUCCEEDED(at->CreateStorage(element.name, VQSTG_OPEN_EXISTING, inner)) && inner)
                    folders.emplace_back(std::move(inner), elementPath);
            } else if (!visit(*at, elementPath, element.name)) {
                return;
            }
        }
    }
}

bool ArchiveTimeToDate(const VARIANT& value, LONGLONG& date)
{
    FILETIME local{};
    SYSTEMTIME st{};
    if (value.vt == VT_FILETIME) {
        const FILETIME utc = qbwin::Int64ToFileTime(static_cast<std::int64_t>(value.ullVal));
        // The local time only serves as a check here: a value that cannot be converted is refused,
        // while the date itself is computed from the UTC value.
        if (!qbwin::FileTimeToLocalFileTime(utc, local) || !qbwin::FileTimeToSystemTime(local, st))
            return false;
        // The local time read back as an instant, as a file's own date is: without asking the
        // C library to look at the zone again for every member (mktime does, on every call).
        date = FSTimeToDateValue(static_cast<LONGLONG>(qbwin::FileTimeToTimeT(utc)));
        return true;
    } else if (value.vt == VT_DATE) {
        if (!qbwin::VariantTimeToSystemTime(value.date, st))
            return false;
    } else {
        return false;
    }
    std::tm tm = qbwin::SystemTimeToTm(st);
    // Lets mktime work out whether summer time applied on that day. In a zone at UTC+1 with summer
    // time, noon in July becomes 10:00 UTC; with 0 here it would become 11:00.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime reports failure as -1, so the second just before 1970 began in UTC is refused as
    // well.
    if (t == static_cast<std::time_t>(-1))
        return false;
    date = static_cast<LONGLONG>(t);
    return true;
}

void RetrieveArchiveElemProperties(const C7ZStorageImpl& folder, const std::wstring& name, CVQISImpl& item)
{
    int index = -1;
    VQVerify(folder.GetItemIndex(name, index) && index >= 0);
    const DWORD offered = folder.GetPropFlags();
    VARIANT value;
    // Every read overwrites the one shared value, so it must be used before the next read. The
    // callers test the offered flag first, so a property the format lacks is not asked for.
    const auto read = [&](int propId) {
        ThrowIfFailed(folder.GetItemProperty(index, propId, value));
        return value.vt != VT_EMPTY && value.vt != VT_NULL;
    };
    if ((offered & VQ_ARC_PROP_SIZE) && read(kpidSize))
        PutISUInt64Attr(item, L"FileSize", value.ullVal);
    if ((offered & VQ_ARC_PROP_PACKSIZE) && read(kpidPackSize))
        PutISUInt64Attr(item, L"PackedSz", value.ullVal);
    LONGLONG date = 0;
    if ((offered & VQ_ARC_PROP_CTIME) && read(kpidCTime) && ArchiveTimeToDate(value, date))
        PutISDateAttr(item, L"CrtDate", date);
    // The variable may still hold the creation date, but it is stored only when this conversion
    // succeeds, so it cannot pass for the modification date.
    if ((offered & VQ_ARC_PROP_MTIME) && read(kpidMTime) && ArchiveTimeToDate(value, date))
        PutISDateAttr(item, L"ModDate", date);
    if ((offered & VQ_ARC_PROP_ATTRIB) && read(kpidAttrib)) {
        // Both flags are written once attributes are present, even as false: a value of 1 gives
        // read-only true and hidden false.
        PutISBoolAttr(item, L"RdOnly", (value.ulVal & kAttrReadOnly) != 0);
        PutISBoolAttr(item, L"AHidden", (value.ulVal & kAttrHidden) != 0);
    }
}

} // namespace VQScan
