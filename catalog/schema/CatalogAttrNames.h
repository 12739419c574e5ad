/*
 * Compile-time lists of attribute keys, one for each use, in which both the spelling and the
 * position of a key matter to the readers. Each array states its length: an extra key without a
 * new length does not compile, while a missing one leaves a null pointer at the end. Keys recur
 * across lists and must be spelled alike in each.
 */
#pragma once
// The attribute-key lists that components read in a fixed order (display fields, search
// fields, the attributes each driver and provider declares).

#include <array>

namespace CatAttrNames {

inline constexpr std::array<const wchar_t*, 10> kDisplayFields{L"FileSize", L"ModDate", L"SDADesc", L"WLnkURL",
                                                              L"MpArt",    L"MpAlb",   L"MpTitle", L"MpGnr",
                                                              L"MpBtr",    L"ImgBPP"};
// IS_PREVIEW_BODY is the field name under which a text preview is indexed (kFieldPreviewBody), so
// the two must change together.
inline constexpr std::array<const wchar_t*, 11> kSearchFields{L"SDAAls",  L"SDADesc", L"IS_NOTE_BODY", L"IS_PREVIEW_BODY",
                                                             L"IS_CTG",  L"MpTitle", L"MpArt",        L"MpAlb",
                                                             L"MpCmt",   L"MpGnr",   L"MpYr"};
inline constexpr std::array<const wchar_t*, 2> kSpaceNamesByOrigin{L"ISPDSpaceFS", L"ISPDSpaceWNet"};
inline constexpr std::array<const wchar_t*, 1> kWebLinkDriver{L"WLnkURL"};
inline constexpr std::array<const wchar_t*, 8> kScanDataProvider{L"SDAAls",   L"SDADesc",  L"SDACtg",      L"SDAIcon",
                                                                 L"SDARPart", L"SDAInfOr", L"SDAScanDate", L"SDACRC"};
// MpChan, MpBtr and MpSPS are the keys the MP3 list uses too, so audio properties share names
// across both kinds of file.
inline constexpr std::array<const wchar_t*, 10> kVideoDriver{L"ImgX",  L"ImgY",   L"MpChan", L"MpBtr",     L"MpSPS",
                                                            L"VidLen", L"VidBtr", L"VidFR",  L"VidACName", L"VidVCName"};
inline constexpr std::array<const wchar_t*, 3> kImageDriver{L"ImgX", L"ImgY", L"ImgBPP"};
inline constexpr std::array<const wchar_t*, 9> kAudioCDTrackDriver{L"MpTr",  L"MpTitle", L"MpArt", L"MpAlb", L"MpYr",
                                                                  L"MpCmt", L"MpGnr",   L"MpBtr", L"MpLen"};
inline constexpr std::array<const wchar_t*, 6> kNetworkAndCHMDrivers{L"FileSize", L"PackedSz", L"CrtDate",
                                                                    L"ModDate",  L"RdOnly",   L"AHidden"};
// Holds the same keys in the same order as the list above, but is a separate array: a change to
// one does not reach the other.
inline constexpr std::array<const wchar_t*, 6> k7ZipDrivers{L"FileSize", L"PackedSz", L"CrtDate",
                                                           L"ModDate",  L"RdOnly",   L"AHidden"};
// The first nine keys are those of the audio CD list, in the same order; MpChan and MpSPS follow.
inline constexpr std::array<const wchar_t*, 11> kMp3Driver{L"MpTr",  L"MpTitle", L"MpArt", L"MpAlb", L"MpYr",  L"MpCmt",
                                                          L"MpGnr", L"MpBtr",   L"MpLen", L"MpChan", L"MpSPS"};
inline constexpr std::array<const wchar_t*, 5> kFSFileDriver{L"FileSize", L"CrtDate", L"ModDate", L"RdOnly",
                                                            L"AHidden"};
// The file list without FileSize.
inline constexpr std::array<const wchar_t*, 4> kFSFolderDriver{L"CrtDate", L"ModDate", L"RdOnly", L"AHidden"};

} // namespace CatAttrNames
