#pragma once
// What the update-file and update-folder dialogs share: the drive that holds the items'
// medium (proposed as the first drive whose volume matches the items' origin), whether it
// does match (the tip says so, and OK asks before an update from another medium), how
// thoroughly to update (the mode radios), what the update keeps of a rescanned item (the
// exclusions combo and its check-all button), the scan profile and the options of the
// settings group "CommonScan". OK stores the choices in the settings and writes them; the
// update command then reads them through CVQDlgUpdateI.
//
// The entry item is the nearest item at or above the first selected one that carries an
// origin; there must be one. Paths of catalogued items are moved onto the chosen drive by
// swapping their origin's mount point for the chosen one.

#include "dialogs/scan/base/CVQDlgScanBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QToolButton;
class QVBoxLayout;

namespace QBUI {

class CPropDescCheckCombo;

// What the update dialogs work with.
struct SUpdateDialogEnv : SScanBaseEnv {
    // Lets the user mark folders below the drive root, starting with those given; true with
    // the marked folders. Without it the folder dialog's folders come from the selection only.
    std::function<bool(QWidget* owner, const std::wstring& root, std::vector<std::wstring>& folders)> pickFolders;
    // The folders a disc entry keeps (below its medium's root; none: the whole medium):
    // S_OK, S_FALSE when it keeps none, or a failure. Empty: nothing is kept.
    std::function<HRESULT(std::uint64_t entryId, std::vector<std::wstring>& folders)> entryFolders;
};

class CVQDlgUpdateBase : public CVQDlgScanBaseT<CVQDlgUpdateI> {
    Q_OBJECT
public:
    static constexpr int kIdCheckAll = 618;
    static constexpr int kIdExclusions = 617;
    // The warning before an update from another medium; Cancel is its default.
    static constexpr UINT kIdsOtherMedium = 10070;

    ~CVQDlgUpdateBase() override;

    // CVQDlgUpdateI
    std::vector<SUpdateDlgEntry> GetEntries() const override { return m_targets; }
    std::vector<std::wstring> GetUpdatePaths() const override;
    std::vector<GUID> GetExcludedModules() const override { return m_excludedModules; }
    std::vector<std::wstring> GetKeptAttributes() const override { return m_keptAttributes; }
    int GetUpdateMode() const override { return m_mode; }
    // The entry item: new paths are added below it.
    std::uint64_t GetParentISID() const override;

    CVQISPtr GetEntryItem() const { return m_entry; }
    bool IsMediumMatching() const { return m_mediumMatches; }

    // Whether the drive of path holds the medium the items were catalogued from (the
    // volume's serial, label and drive kind); false for an empty path or no medium.
    bool MatchesMedium(const std::wstring& path) const;
    // The item's physical path with its origin's mount point swapped for newRoot; false
    // when the item has no path on a medium.
    static bool GetRerootedPath(const CVQISPtr& item, const std::wstring& newRoot, std::wstring& path);

    // The drive list changed (a medium came or went): the drives, the medium check and
    // the drive information are shown again.
    void OnDrivesChanged();

protected:
    // items: the selected items; module: the catalogue's item module. The entry item is
    // found here (the internal error without one).
    CVQDlgUpdateBase(UINT templateId, SUpdateDialogEnv env, const CVQISCol& items, const CVQCatModuleISPtr& module,
                     QWidget* parent);

    void OnInitDialog() override;
    bool UpdateData(bool save) override;
    void InitValues(const CVQAppSettings& settings) override;
    bool PrepareAccept() override;
    void StoreValues(CVQAppSettings& settings) override;
    void ShowDriveInfo() override;

    // The mode radios (ids from firstId on, one per text).
    void AddModeRadios(int firstId, const std::vector<const char*>& texts);
    // The layout the derived dialogs add their rows to, above the modes.
    QVBoxLayout* ExtraRows() const { return m_extraRows; }

    // Hooks of the derived dialogs.
    // The mode from the settings (out of range: 0); the settings stored on OK.
    virtual int LoadModeSetting(const CVQAppSettings& settings) const = 0;
    virtual void StoreSettings(CVQAppSettings& settings) const = 0;
    // After the drives were filled and the settings read.
    virtual void OnInitTargets() {}
    // The chosen drive changed.
    virtual void OnDriveChanged() {}
    // What OK asks before the medium check; false keeps the dialog open.
    virtual bool ConfirmBeforeMedium() { return true; }
    // The update's targets; false (after telling the user) keeps the dialog open.
    virtual bool BuildTargets(std::vector<SUpdateDlgEntry>& targets) = 0;
    virtual void ShowValues() {}
    virtual void TakeValues() {}

    QWidget* Owner() { return this; }

    SUpdateDialogEnv m_env;
    CVQISCol m_items;
    CVQCatModuleISPtr m_module;
    CVQISPtr m_entry;
    bool m_mediumMatches = false;
    int m_mode = 0;

private:
    void OnDriveChosen();
    // A path typed instead of a drive chosen.
    void OnPathTyped();
    // Asks before an update from another medium; true to go on.
    bool ConfirmOtherMedium();

    std::vector<SUpdateDlgEntry> m_targets;
    std::vector<SUpdateDlgEntry> m_pendingTargets;
    std::vector<GUID> m_excludedModules;
    std::vector<std::wstring> m_keptAttributes;

    CPropDescCheckCombo* m_exclusions;
    QToolButton* m_checkAll;
    QButtonGroup* m_modes;
    QVBoxLayout* m_modeLayout;
    QVBoxLayout* m_extraRows;
};

} // namespace QBUI
