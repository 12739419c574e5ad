#pragma once
// What the scan and update commands ask of their dialogs, the scan and update dialogs
// (dialog templates 11142, 11165 and 11166) and the scan progress. The dialogs are made by
// the factories of SScanDialogSeams; until the program has them, the commands that need
// them stay disabled (CanRunScanUI, CanRunUpdateUI).

#include "services/commands/scan/CAudioCDMatchChooserI.h"
#include "services/commands/scan/CScanProgressDisplayI.h"

#include "scan/profiles/CProfile.h"

#include "model/collections/CVQISCol.h"
#include "model/item/CVQCatModuleISI.h"
#include "model/item/CVQISI.h"
#include "model/item/SISKey.h"

#include "platform/win/Guid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QBUI {

// What every scan and update dialog gives after the user confirmed it.
class CVQDlgScanBaseI {
public:
    virtual ~CVQDlgScanBaseI() = default;
    // Shows the dialog modally: 1 (OK) when the user confirmed it.
    virtual int DoModal() = 0;
    virtual std::wstring GetScanPath() const = 0;
    virtual std::wstring GetScanSoundPath() const = 0;
    virtual bool IsEjectMedia() const = 0;       // "EjectMediaOnScan"
    virtual bool IsAutoSaveCatalog() const = 0;  // "AutoSaveCatalog"
    virtual bool IsSuppressWarnings() const = 0; // "SuppressWarnings"
    virtual bool IsLogScanning() const = 0;      // "LogScanning"
    virtual bool IsPlaySound() const = 0;        // "PlaySoundOnScanComplete"
    virtual std::shared_ptr<VQScan::CProfile> GetProfile() const = 0;
    // The dialog asks to be shown again after a successful run.
    virtual bool IsShowAgain() const { return false; }
};

// The scan dialog (11142).
class CVQDlgScanI : public CVQDlgScanBaseI {
public:
    // The restriction choice that puts every chosen folder under a disc entry.
    static constexpr int kRestrictSelectedFolders = 2;

    virtual std::wstring GetEntryName() const = 0;   // empty: the name comes from the drive
    virtual int GetRestriction() const = 0;          // "ScanRestriction"
    virtual CVQISPtr GetTargetIS() const = 0;        // the item the new entry goes under
    virtual std::vector<std::wstring> GetScanPaths() const = 0;
};

// One item the update dialog rescans: its path, the catalogued item (0 when the path is new
// in the catalogue) and the item it goes under.
struct SUpdateDlgEntry {
    std::wstring path;
    std::uint64_t itemId = 0;
    std::uint64_t parentId = 0;
};

// The update-file (11166) and update-folder (11165) dialogs.
class CVQDlgUpdateI : public CVQDlgScanBaseI {
public:
    virtual std::vector<SUpdateDlgEntry> GetEntries() const = 0;
    virtual std::vector<std::wstring> GetUpdatePaths() const = 0;
    virtual std::vector<GUID> GetExcludedModules() const = 0;
    // The attributes a rescanned item keeps (alias, description, categories: by name).
    virtual std::vector<std::wstring> GetKeptAttributes() const { return {}; }
    // "UpdateModeFile" / "UpdateModeFolder": 0, 1 or 2.
    virtual int GetUpdateMode() const = 0;
    virtual std::uint64_t GetParentISID() const = 0;
    // The folders the entry (GetParentISID) is to keep for its next update when the run
    // succeeds: true with the folders below the medium's root (none: the whole medium);
    // false when the dialog was not about the entry as a whole.
    virtual bool GetEntryFolders(std::vector<std::wstring>& /*folders*/) const { return false; }
};

using CVQDlgScanPtr = std::shared_ptr<CVQDlgScanI>;
using CVQDlgUpdatePtr = std::shared_ptr<CVQDlgUpdateI>;

// The dialogs and views of the scan commands that the program does not have yet.
struct SScanDialogSeams {
    std::function<CVQDlgScanPtr()> scanDialog;
    // Both made with the selected items and the catalogue's item module.
    std::function<CVQDlgUpdatePtr(const CVQISCol& items, const CVQCatModuleISPtr& module)> updateFileDialog;
    std::function<CVQDlgUpdatePtr(const CVQISCol& items, const CVQCatModuleISPtr& module)> updateFolderDialog;
    // The scan progress that runs the scanner on its worker.
    CScanProgressDisplayPtr progress;
    // The choice among several CDDB discs; null keeps the current choice.
    CAudioCDMatchChooserPtr discMatch;
    // Selects the item in the active catalogue list; false when it could not.
    std::function<bool(const SISKey& key)> selectInCatalogList;
};

} // namespace QBUI
