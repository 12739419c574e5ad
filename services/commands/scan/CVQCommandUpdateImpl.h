#pragma once
// The update command: rescans catalogued items. It runs as the scan command does, with the
// update's request: the entries and options, and the catalogue modules whose data about an
// item is reset before it is rescanned (every such module but the excluded ones). It names
// nothing.

#include "services/commands/scan/CVQCommandScanImpl.h"

#include "services/settings/CVQAppSettings.h"

class CVQCommandUpdateImpl : public CVQCommandScanImpl {
public:
    CVQCommandUpdateImpl(CVQCatalogPtr catalog, SUpdateCommandParams params, SScanCommandSeams seams);
    // Without the update dialog: the kept attributes and the excluded modules come from the
    // settings' "UpdateCleanerExclusions" (the lists of the parameters are replaced).
    CVQCommandUpdateImpl(CVQCatalogPtr catalog, SUpdateCommandParams params, const CVQAppSettings& settings,
                         SScanCommandSeams seams);

    // What the last run deleted, added and changed, in the scanner's order.
    const std::vector<std::uint64_t>& GetDeleted() const { return *m_deleted; }
    const std::vector<std::uint64_t>& GetAdded() const { return *m_added; }
    const std::vector<std::uint64_t>& GetChanged() const { return *m_changed; }

protected:
    std::unique_ptr<CVQDlgScanProgressI>
    CreateProgressDialog(const std::shared_ptr<VQScan::CISScanner>& scanner, const CVQUICntxPtr& uiContext,
                         const CVQScanLogRTUIPtr& sink, const std::shared_ptr<CVQCmdCallbackI>& callback,
                         const std::shared_ptr<VQScan::CActiveProfile>& configurator,
                         const std::vector<CVQCatModuleClearDataPtr>& clearDataModules) override;
    std::wstring GetRootPath() override;
    void OnScanSucceeded() override {}

private:
    SUpdateCommandParams m_update;
    std::shared_ptr<std::vector<std::uint64_t>> m_deleted = std::make_shared<std::vector<std::uint64_t>>();
    std::shared_ptr<std::vector<std::uint64_t>> m_added = std::make_shared<std::vector<std::uint64_t>>();
    std::shared_ptr<std::vector<std::uint64_t>> m_changed = std::make_shared<std::vector<std::uint64_t>>();
};
