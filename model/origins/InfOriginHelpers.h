#pragma once
// Comparing origins and making the origin of a path.

#include "model/origins/CVQInfOriginI.h"

#include <string>

// Flag bits of CompareInfOrigins.
inline constexpr DWORD kCmpOriginSerial = 1;
inline constexpr DWORD kCmpOriginLabel = 2;
inline constexpr DWORD kCmpOriginDriveKind = 4;
inline constexpr DWORD kCmpOriginRoot = 8;

// The tests selected by flags, in the order label, serial, drive kind (equal or both
// optical), drive root of the root paths; texts compare ignoring case. Flags 0: true.
// Two file-system origins with serial 0 (a volume whose serial could not be read; network
// shares aside) pass the serial test only with the same drive root.
bool CompareInfOrigins(const CVQInfOriginI& a, const CVQInfOriginI& b, DWORD flags);

// The origin of the volume that holds path, of the kind of the scan space that reads the
// path (the file-system space for every path). E_FAIL when it cannot be made.
HRESULT CreateInfOriginForPath(const std::wstring& path, CVQInfOriginPtr& origin);
