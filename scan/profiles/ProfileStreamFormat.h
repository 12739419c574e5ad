#pragma once
// The profile stream (the content of one profile file or storage element), little-endian:
//   "PROF" signature 0x464F5250, format version 0x0100, GUID, name, description, two
//   reserved 32-bit zeros, the default block, the number of further blocks, the blocks.
// A block: space name, entry count, entries (name, 16-bit version, enabled byte, property
// set). Strings and property sets are those of the typed archive.
//
// Streams come from other people's files: counts are capped, so a damaged or hostile
// stream is refused before it can make the reader allocate or loop for what it claims.

#include "platform/win/WinTypes.h"

namespace VQScan {

inline constexpr DWORD kProfileSignature = 0x464F5250;
inline constexpr WORD kProfileFormatVersion = 0x0100;

// Far above what any program writes (a few dozen core objects, five spaces, a dozen
// options each). Entries and properties are counted over the whole stream.
inline constexpr DWORD kMaxProfileSpaceBlocks = 1024;
inline constexpr DWORD kMaxProfileEntries = 4096;
inline constexpr DWORD kMaxProfileProperties = 65536;

} // namespace VQScan
