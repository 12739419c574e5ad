#pragma once
// Version words of the catalogue engine, its modules and data sources (major << 8 | minor).

#include "core/files/VQFileHelpers.h"

inline constexpr WORD kVerCatEngine = MakeVersionWord(2, 0);
inline constexpr WORD kVerCatEngine12 = MakeVersionWord(1, 2);
inline constexpr WORD kVerCatEngine11 = MakeVersionWord(1, 1);
inline constexpr WORD kVerISBase = MakeVersionWord(2, 1);        // items data source and module
inline constexpr WORD kVerISCtg = MakeVersionWord(2, 0);         // categories module and factory
inline constexpr WORD kVerISAttrSrchFactory = MakeVersionWord(2, 0);
inline constexpr WORD kVerAppStgFactory = MakeVersionWord(2, 0); // its data source
inline constexpr WORD kVerAppStgModule = MakeVersionWord(1, 0);
inline constexpr WORD kVerISNotes = MakeVersionWord(1, 1);       // notes module and factory
inline constexpr WORD kVerISPreview = MakeVersionWord(1, 1);     // stored-preview factory and module
inline constexpr WORD kVerMediaReaderFactory = MakeVersionWord(1, 0);
inline constexpr WORD kVerFullTextFactory = MakeVersionWord(1, 0);
inline constexpr WORD kVerBkmFoldersFactory = MakeVersionWord(1, 0);
inline constexpr WORD kVerDataWorkspace = MakeVersionWord(2, 0);
inline constexpr WORD kVerScanProfileStream = MakeVersionWord(1, 0);
