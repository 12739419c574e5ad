#pragma once
// The scan spaces of the program, for the start-up sequence, and the table of their names.

#include <cstddef>

// Registers the five spaces in the space pool in their order (file system, network, 7z,
// audio CD, CHM); a refused registration is the internal error.
void RegisterScanSpaces();

// The names of the five scan spaces, the constants the spaces are made with: archives,
// file system, network, audio CD, CHM files. Constant from before any code runs; the end of
// the table lies right behind the fifth entry, and no entry is empty.
inline constexpr std::size_t kISPDSpaceCount = 5;
extern const wchar_t* const ISPDSpaceNames[kISPDSpaceCount];
