#pragma once
// The listing of a compiled help file (CHM): the unit record of every object as chmlib lists
// it. The CHM archive reader lists through a slot: the scan installs its extractor processes
// there, so that chmlib's listing runs outside the program; without a reader it lists in this
// process. Reading an object's bytes stays with the archive reader.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct SChmUnit {
    ULONGLONG start = 0;
    ULONGLONG length = 0;
    int space = 0; // 0 uncompressed, 1 compressed
    std::string path; // as stored, '/'-separated, at most kMaxChmPath bytes
    bool operator==(const SChmUnit&) const = default;
};

// The most objects a listing holds, and the longest path of one.
inline constexpr std::size_t kMaxChmUnits = 5000000;
inline constexpr std::size_t kMaxChmPath = 511;

// Lists the file with chmlib in this process. E_FAIL for a file that is no CHM file;
// HRESULT_FROM_WIN32(ERROR_INVALID_DATA) for one whose headers or directory are damaged (no
// directory header, a directory chunk size past 1 MiB, a listing that runs in a circle).
HRESULT ListChmUnitsHere(const std::wstring& path, std::vector<SChmUnit>& units);

// What lists a CHM file in place of chmlib in this process: the units, or the failure as
// above (a reader may also throw CVQError, which the archive's opener answers as its failure);
// S_FALSE leaves the file to this process.
using ChmListingReader = std::function<HRESULT(const std::wstring& path, std::vector<SChmUnit>& units)>;
// Puts reader in place (empty: chmlib in this process) and returns the one it replaces.
ChmListingReader SetChmListingReader(ChmListingReader reader);
