#pragma once
// A run of the scanner as the scan and update commands make it (SScanRunRequest, CScanRun),
// and the display that runs it while it shows its progress: the scan progress window runs
// it on its worker, CScanProgressHeadlessImpl without windows. The window library fills the
// commands' seam with its display.

#include "services/commands/scan/CVQScanLogRTUI.h"
#include "services/commands/scan/ScanRunEnd.h"

#include "scan/profiles/CActiveProfile.h"
#include "scan/scanner/CISScanner.h"
#include "scan/base/CScanStat.h"

#include "catalog/module/CVQCatModuleClearDataI.h"
#include "catalog/catalog/CVQCatalog.h"

#include "model/events/CVQCmdCallbackI.h"

#include "core/uicontext/CVQUICntxI.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRKLog;

// What one scan or update needs.
struct SScanRunRequest {
    bool update = false;
    std::shared_ptr<VQScan::CScanStat> status;
    std::shared_ptr<CVQCmdCallbackI> callback; // the scanner's questions go here
    CVQCatalogPtr catalog;
    CVQUICntxPtr uiContext;
    std::shared_ptr<VQScan::CISScanner> scanner;
    std::shared_ptr<VQScan::CActiveProfile> configurator;
    bool logScanning = false;
    CRKLog* log = nullptr; // the scan log; written only when logScanning is set
    std::uint64_t parentId = 0;

    // Scan.
    std::vector<std::wstring> paths;
    bool foldersUnderDiscEntry = false;

    // Update.
    std::vector<VQScan::SUpdateEntry> entries;
    LONG options = 0;
    std::vector<std::wstring> keptAttributes;
    std::shared_ptr<std::vector<std::uint64_t>> deleted;
    std::shared_ptr<std::vector<std::uint64_t>> added;
    std::shared_ptr<std::vector<std::uint64_t>> changed;
    std::vector<CVQCatModuleClearDataPtr> clearDataModules;
    // Items gone from the medium that carry notes or categories: kept without asking when
    // the update keeps notes or categories; the ids of the items kept.
    bool keepNotes = false;
    bool keepCategories = false;
    std::shared_ptr<std::vector<std::uint64_t>> kept;
    // For each id of deleted, the id of the item it was removed from.
    std::shared_ptr<std::vector<std::uint64_t>> removedFrom;
};

class CScanRun;

class CScanProgressDisplayI {
public:
    virtual ~CScanProgressDisplayI() = default;
    // Runs run to its end (on the calling thread, or on a worker it waits for) while it shows
    // the run's progress and sink's lines; answers how the run ended, the worker's error
    // with it. Throws CVQRCError when the display cannot be made (its template is missing).
    virtual SScanRunEnd Show(CScanRun& run, const CVQScanLogRTUIPtr& sink) = 0;
};

using CScanProgressDisplayPtr = std::shared_ptr<CScanProgressDisplayI>;
