#pragma once
// The update command: rescans catalogued items. It runs as the scan command does, with the
// update's request: the entries and options, and the catalogue modules whose data about an
// item is reset before it is rescanned (every such module but the excluded ones). It names
// nothing. After a successful run it keeps an account of what changed (GetAccount) and
// records it in its scan session, one entry per item added, read again, removed from
// (its parent) or kept although gone.

#include "services/commands/scan/CVQCommandScanImpl.h"

#include "services/settings/CVQAppSettings.h"

// What an update changed, as the user is told and the scan log keeps it.
struct SUpdateAccount {
    std::vector<std::uint64_t> added;   // the topmost items added (what is below came with them)
    std::vector<std::uint64_t> removed; // the items removed (with what was below them)
    std::vector<std::uint64_t> changed; // the files read again because they changed
    std::vector<std::uint64_t> kept;    // gone from the medium, kept for notes or categories
    bool everything = false;            // every item was read again, changed or not
    std::uint32_t read = 0;             // then: how many
};

class CVQCommandUpdateImpl : public CVQCommandScanImpl {
public:
    // The texts of the account.
    static constexpr UINT kDoneTextId = 46107;
    static constexpr UINT kAddedTextId = 46108;   // %1: how many
    static constexpr UINT kRemovedTextId = 46109; // %1: how many
    static constexpr UINT kChangedTextId = 46110; // %1: how many
    static constexpr UINT kKeptTextId = 46111;    // %1: how many
    static constexpr UINT kNothingTextId = 46112;
    static constexpr UINT kEverythingTextId = 46113; // %1: how many items were read

    CVQCommandUpdateImpl(CVQCatalogPtr catalog, SUpdateCommandParams params, SScanCommandSeams seams);
    // Without the update dialog: the kept attributes and the excluded modules come from the
    // settings' "UpdateCleanerExclusions" (the lists of the parameters are replaced).
    CVQCommandUpdateImpl(CVQCatalogPtr catalog, SUpdateCommandParams params, const CVQAppSettings& settings,
                         SScanCommandSeams seams);

    // What the last run deleted, added and changed, in the scanner's order.
    const std::vector<std::uint64_t>& GetDeleted() const { return *m_deleted; }
    const std::vector<std::uint64_t>& GetAdded() const { return *m_added; }
    const std::vector<std::uint64_t>& GetChanged() const { return *m_changed; }
    // The items gone from the medium that were kept for their notes or categories.
    const std::vector<std::uint64_t>& GetKept() const { return *m_kept; }
    // What the last successful run changed (empty before one).
    const SUpdateAccount& GetAccount() const { return m_account; }
    // The account in words: a line per kind of change, or that nothing changed.
    std::wstring DescribeAccount() const;

protected:
    SScanRunRequest MakeRunRequest(const std::shared_ptr<VQScan::CISScanner>& scanner, const CVQUICntxPtr& uiContext,
                                   const std::shared_ptr<CVQCmdCallbackI>& callback,
                                   const std::shared_ptr<VQScan::CActiveProfile>& configurator,
                                   const std::vector<CVQCatModuleClearDataPtr>& clearDataModules) override;
    std::wstring GetRootPath() override;
    void OnScanSucceeded() override {}
    // Makes the account and records it as the session's entries.
    void OnSessionEnding(CVQISMediaReaderCallbackI& session, std::uint32_t filesScanned) override;

private:
    SUpdateCommandParams m_update;
    std::shared_ptr<std::vector<std::uint64_t>> m_deleted = std::make_shared<std::vector<std::uint64_t>>();
    std::shared_ptr<std::vector<std::uint64_t>> m_added = std::make_shared<std::vector<std::uint64_t>>();
    std::shared_ptr<std::vector<std::uint64_t>> m_changed = std::make_shared<std::vector<std::uint64_t>>();
    std::shared_ptr<std::vector<std::uint64_t>> m_kept = std::make_shared<std::vector<std::uint64_t>>();
    std::shared_ptr<std::vector<std::uint64_t>> m_removedFrom = std::make_shared<std::vector<std::uint64_t>>();
    SUpdateAccount m_account;
    std::uint32_t m_filesRead = 0;
};
