#pragma once
// The scan progress display as the scan and update commands use it: made from a request and
// the scan-log sink, run to its end (the window shows it modally and runs the scanner on its
// worker), then asked how the run ended. The shell fills the factory with its dialog; a
// headless one runs the scanner without windows (CScanProgressHeadlessImpl).

#include "services/commands/scan/CVQScanLogRTUI.h"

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

// What the progress display needs for one scan or update.
struct SScanProgressRequest {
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

class CVQDlgScanProgressI {
public:
    virtual ~CVQDlgScanProgressI() = default;
    // Runs the scan or update to its end.
    virtual void DoModal() = 0;
    virtual bool IsSucceeded() const = 0;
    // The user broke the run off.
    virtual bool IsCancelled() const = 0;
    // Scan: the new entry; update: the request's parent item.
    virtual std::uint64_t GetResultISID() const = 0;
    virtual const std::shared_ptr<VQScan::CScanStat>& GetScanStat() const = 0;
};

class CScanProgressFactoryI {
public:
    virtual ~CScanProgressFactoryI() = default;
    // Throws CVQRCError when the display cannot be made (its template is missing).
    virtual std::unique_ptr<CVQDlgScanProgressI> Create(const SScanProgressRequest& request,
                                                        const CVQScanLogRTUIPtr& sink) = 0;
};

using CScanProgressFactoryPtr = std::shared_ptr<CScanProgressFactoryI>;
