#pragma once
// The scan command: adds a new entry for a drive, a folder or a set of folders. Execute
// opens a media-reading session in the catalogue, makes the drive ready, hands its run of
// the scanner (CScanRun) to the progress display and, when it succeeded, records the
// session, names the new entry and, for a scan of folders, keeps them with the entry
// (EntryFolders.h). All it
// writes is one operation within the catalogue's transaction: a run that did not succeed
// takes all of it back (the session's record too), leaving the catalogue as it was. A failed
// run (not a cancelled one) is followed by the warning and the catalogue-repair offer.
// Execute runs on the caller's thread; the command is made for one run and may run again.

#include "services/commands/scan/CScanRun.h"
#include "services/commands/scan/CVQCmdCallbackScanImpl.h"
#include "services/commands/scan/SScanCommandSeams.h"
#include "services/commands/scan/ScanCommandParams.h"

#include "catalog/sessions/CVQISMediaReaderCallbackI.h"

#include "core/uicontext/CVQCommandI.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CVQCommandScanImpl : public CVQCommandI, public std::enable_shared_from_this<CVQCommandScanImpl> {
public:
    // The warning after a failed run.
    static constexpr UINT kScanFailedTextId = 7116;

    // Hold the command in a shared pointer before calling anything.
    CVQCommandScanImpl(CVQCatalogPtr catalog, SScanCommandParams params, SScanCommandSeams seams);
    ~CVQCommandScanImpl() override = default;

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    // True when the scan ran to its end. A missing media-reading module or path, a drive
    // that is not ready, a cancelled or failed run: false. A missing progress display
    // (CVQRCError) reaches the caller.
    bool Execute(const CVQUICntxPtr& uiContext) override;

    // The new entry (update: the item the update ran under); 0 until a run succeeded.
    std::uint64_t GetResultISID() const { return m_resultId; }

protected:
    CVQCommandScanImpl(CVQCatalogPtr catalog, const SScanCommonParams& common, SScanCommandSeams seams);

    // What the command's run of the scanner needs.
    virtual SScanRunRequest MakeRunRequest(const std::shared_ptr<VQScan::CISScanner>& scanner,
                                           const CVQUICntxPtr& uiContext,
                                           const std::shared_ptr<CVQCmdCallbackI>& callback,
                                           const std::shared_ptr<VQScan::CActiveProfile>& configurator,
                                           const std::vector<CVQCatModuleClearDataPtr>& clearDataModules);
    // The mount point of the first path; empty when there is no path.
    virtual std::wstring GetRootPath();
    virtual void OnScanSucceeded();
    // A run succeeded (filesScanned: the scan status's count) and its session is about to
    // be closed: entries of the command's own.
    virtual void OnSessionEnding(CVQISMediaReaderCallbackI&, std::uint32_t /*filesScanned*/) {}

    // The request fields both commands fill alike.
    void FillCommonRequest(SScanRunRequest& request, const std::shared_ptr<VQScan::CISScanner>& scanner,
                           const CVQUICntxPtr& uiContext, const std::shared_ptr<CVQCmdCallbackI>& callback,
                           const std::shared_ptr<VQScan::CActiveProfile>& configurator) const;

    CVQCatalogPtr m_catalog;
    SScanCommandSeams m_seams;

private:
    // A scan of folders: the entry keeps them, for its updates (EntryFolders.h).
    void RememberEntryFolders();
    // Every loaded module of the catalogue, in load order, that keeps data of its own per item.
    std::vector<CVQCatModuleClearDataPtr> CollectClearDataModules() const;
    // The run through the progress display and what follows it; ends or abandons the
    // session. failed: the run failed (not cancelled), for the repair offer.
    bool RunScan(CScanRun& run, const CVQScanLogRTUIPtr& sink, CVQISMediaReaderCallbackI& session,
                 std::uint64_t sessionId, bool& sessionClosed, bool& failed);

    SScanCommonParams m_common;
    SScanCommandParams m_params;
    std::uint64_t m_resultId = 0;
};
