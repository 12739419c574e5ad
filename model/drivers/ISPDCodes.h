#pragma once
// The four-letter provider codes of the item-kind drivers and their pool names. A code is
// stored with every item's attribute group of that driver: the values never change.

#include "model/drivers/CVQISPDBaseImpl.h"

#include <sys/stat.h>

#include <cstdint>

inline constexpr std::uint32_t kISPDCodeVirtualFolder = MakeISPDCode("VDIR"); // "DrvVD"
inline constexpr std::uint32_t kISPDCodeFSFile = MakeISPDCode("FGEN");        // "DrvFSGenericFile"
inline constexpr std::uint32_t kISPDCodeFSDirectory = MakeISPDCode("DGEN");   // "DrvFSDirectory"
inline constexpr std::uint32_t kISPDCodeMp3 = MakeISPDCode("FMP3");           // "DrvMp3"
inline constexpr std::uint32_t kISPDCodeWebLink = MakeISPDCode("WLNK");       // "DrvWLnk"
inline constexpr std::uint32_t kISPDCodeCDARoot = MakeISPDCode("CDAR");       // "DrvCDARoot"
inline constexpr std::uint32_t kISPDCodeCDATrack = MakeISPDCode("CDAT");      // "DrvCDATrack"
inline constexpr std::uint32_t kISPDCodeWNet = MakeISPDCode("WNET");          // "DrvWNet"
inline constexpr std::uint32_t kISPDCode7Z = MakeISPDCode("AR7Z");            // "7Z"
inline constexpr std::uint32_t kISPDCode7ZElement = MakeISPDCode("EL7Z");     // "7ZE"
inline constexpr std::uint32_t kISPDCode7ZFolder = MakeISPDCode("FL7Z");      // "7ZF"
inline constexpr std::uint32_t kISPDCodeImage = MakeISPDCode("IMGG");         // "DrvImg"
inline constexpr std::uint32_t kISPDCodeVideo = MakeISPDCode("DVID");         // "DrvDSVid"
inline constexpr std::uint32_t kISPDCodeCHM = MakeISPDCode("ACHM");           // "DrvCHM"
inline constexpr std::uint32_t kISPDCodeCHMElement = MakeISPDCode("ECHM");    // "CHME"
inline constexpr std::uint32_t kISPDCodeCHMFolder = MakeISPDCode("FCHM");     // "CHMF"
inline constexpr std::uint32_t kISPDCodeFSLink = MakeISPDCode("FLNK");        // "DrvFSLink"
inline constexpr std::uint32_t kISPDCodeFSFifo = MakeISPDCode("FFIF");        // "DrvFSFifo"
inline constexpr std::uint32_t kISPDCodeFSSocket = MakeISPDCode("FSCK");      // "DrvFSSocket"
inline constexpr std::uint32_t kISPDCodeFSBlockDev = MakeISPDCode("FBLK");    // "DrvFSBlockDev"
inline constexpr std::uint32_t kISPDCodeFSCharDev = MakeISPDCode("FCHR");     // "DrvFSCharDev"

// Driver pool names.
inline constexpr const wchar_t* kISPDNameFSFile = L"DrvFSGenericFile";
inline constexpr const wchar_t* kISPDNameFSDirectory = L"DrvFSDirectory";
inline constexpr const wchar_t* kISPDNameWNet = L"DrvWNet";
inline constexpr const wchar_t* kISPDNameCDARoot = L"DrvCDARoot";
inline constexpr const wchar_t* kISPDNameCDATrack = L"DrvCDATrack";
inline constexpr const wchar_t* kISPDName7ZElement = L"7ZE";
inline constexpr const wchar_t* kISPDName7ZFolder = L"7ZF";
inline constexpr const wchar_t* kISPDNameCHMElement = L"CHME";
inline constexpr const wchar_t* kISPDNameCHMFolder = L"CHMF";
// File-system entries that hold no data of their own (beside "DrvFSGenericFile").
inline constexpr const wchar_t* kISPDNameFSLink = L"DrvFSLink";
inline constexpr const wchar_t* kISPDNameFSFifo = L"DrvFSFifo";
inline constexpr const wchar_t* kISPDNameFSSocket = L"DrvFSSocket";
inline constexpr const wchar_t* kISPDNameFSBlockDev = L"DrvFSBlockDev";
inline constexpr const wchar_t* kISPDNameFSCharDev = L"DrvFSCharDev";

// The driver of a file-system entry of that mode that holds no data of its own; null for a
// folder, a regular file and any other kind.
inline const wchar_t* FSNodeKindISPDName(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFLNK: return kISPDNameFSLink;
    case S_IFIFO: return kISPDNameFSFifo;
    case S_IFSOCK: return kISPDNameFSSocket;
    case S_IFBLK: return kISPDNameFSBlockDev;
    case S_IFCHR: return kISPDNameFSCharDev;
    default: return nullptr;
    }
}
