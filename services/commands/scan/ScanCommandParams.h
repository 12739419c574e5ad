#pragma once
// What the scan and update dialogs hand to the scan and update commands.

#include "scan/profiles/CProfile.h"
#include "scan/scanner/CISScanner.h"

#include "platform/win/Guid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The part both commands share.
struct SScanCommonParams {
    std::uintptr_t parentWindow = 0; // owns the drive preparation prompt
    std::shared_ptr<VQScan::CProfile> profile;
    bool suppressWarnings = false; // scan errors are answered "skip" without asking
    bool logScanning = false;      // the scan writes the scan log
};

struct SScanCommandParams : SScanCommonParams {
    std::wstring entryName; // empty: the name comes from the drive
    std::vector<std::wstring> paths; // at least one
    std::uint64_t parentId = 0;      // the item the new entry goes under
    // The scan dialog chose selected folders: every path goes under a disc entry.
    bool foldersUnderDiscEntry = false;
};

struct SUpdateCommandParams : SScanCommonParams {
    std::vector<VQScan::SUpdateEntry> entries; // passed to the scanner unchanged
    LONG options = 0;                          // the scanner's update flags (4: rescan unchanged items)
    std::vector<std::wstring> paths;           // the first names the drive
    std::vector<GUID> excludedModules;         // modules whose per-item data the update keeps
    std::vector<std::wstring> keptAttributes;  // attributes a rescanned item keeps
    std::uint64_t parentId = 0;
};
