#pragma once
// What the new-profile wizard does to its profile, without a toolkit: the order of its pages
// by the level of item kinds asked on the first, the profile operations its pages use, and
// the archive types of the second page with their extension list.
//
// Level 0 (files and folders only) goes from the first page straight to the review, level 1
// (every kind of item, no scan services) asks the formats page only, level 2 asks the
// formats, the descriptions and previews, and the full-text pages.

#include "scan/profiles/CProfile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace QBUI::ProfWiz {

inline constexpr UINT kPageItemKinds = 11172;
inline constexpr UINT kPageFormats = 11173;
inline constexpr UINT kPageServices = 11174;
inline constexpr UINT kPageFullText = 11175;
inline constexpr UINT kPageReview = 11176;

// The page Next leads to from the page at that level; 0 from the review (Finish).
UINT NextPage(UINT page, int level);
// The page Back leads to; 0 from the first page.
UINT BackPage(UINT page, int level);

// The spaces whose lists the first page clears of every switchable object.
inline constexpr std::array<const wchar_t*, 5> kWizardSpaces = {L"ISPDSpace7Z", L"ISPDSpaceFS", L"ISPDSpaceWNet",
                                                                 L"ISPDSpaceCDA", L"ISPDSpaceCHM"};

// Whether the object takes part in scans of the space (empty: the default list): always for
// an object that cannot be switched, else the entry's flag (on without an entry). An object
// that is not registered is the internal error.
bool IsObjectEnabled(VQScan::CProfile& profile, std::wstring_view object, std::wstring_view space);
// The object's entry in the space, made from the registered object when missing, with the
// flag; errors change nothing.
void SetObjectEnabled(VQScan::CProfile& profile, std::wstring_view object, std::wstring_view space, bool enabled);
// A text option of the object's entry in the space (made when missing).
void SetObjectOption(VQScan::CProfile& profile, std::wstring_view object, std::wstring_view space, PropID option,
                     const std::wstring& value);
// Every switchable driver (kind 0) or scan service (kind 1) on or off in the default list,
// and out of the lists of the five spaces.
void SwitchKind(VQScan::CProfile& profile, LONG kind, bool enabled);
// The first page's answer written into the profile.
void ApplyItemKindsLevel(VQScan::CProfile& profile, int level);

struct SArchiveType {
    const wchar_t* format;
    const wchar_t* extension;
};
// The archive types of the formats page, in list order.
const std::vector<SArchiveType>& ArchiveTypes();
// Which archive types the archive driver's extension list names (split at "," "." "*" and
// blanks, compared with case); every type when the list is missing.
std::vector<bool> CheckedArchiveTypes(const std::wstring* extensions);
// The extension list of the ticked types: ".7z,.zip".
std::wstring ArchiveExtensionList(const std::vector<bool>& checked);
// The masks of the ticked document types: "*.doc,*.rtf".
std::wstring DocumentMasks(const std::vector<std::wstring>& extensions, const std::vector<bool>& checked);

} // namespace QBUI::ProfWiz
