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

#include "app/shell/scan/VQScanDialogs.h"
#include "dialogs/scan/profiles/CScanProfilePickerBinder.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CVQAppSettings;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace qbdrv {
class CDriveDeviceI;
}
namespace RKUIMFC {
class CComboBoxDrivesList;
}
namespace XTPExt {
class CStaticDlgTip;
}

namespace QBUI {

class CPropDescCheckCombo;
class CScanProfileListI;

// What the update dialogs work with.
struct SUpdateDialogEnv {
    std::shared_ptr<CVQAppSettings> settings;
    // Writes the settings file; a failure keeps the dialog open.
    std::function<HRESULT(const CVQAppSettings&)> saveSettings;
    // The open catalogue's profiles: S_OK, S_FALSE (the catalogue holds none) or a failure.
    std::function<HRESULT(std::shared_ptr<VQScan::CProfilesManager>&)> loadProfiles;
    // Runs the profile manager with the profile to preselect (may be null).
    std::function<void(QWidget* owner, const std::shared_ptr<VQScan::CProfile>& selected)> manageProfiles;
    // Lets the user mark folders below the drive root, starting with those given; true with
    // the marked folders. Without it the folder dialog's folders come from the selection only.
    std::function<bool(QWidget* owner, const std::wstring& root, std::vector<std::wstring>& folders)> pickFolders;
    // The drives; null asks the machine.
    qbdrv::CDriveDeviceI* drives = nullptr;
};

class CVQDlgUpdateBase : public CRKDialog, public CVQDlgUpdateI {
    Q_OBJECT
public:
    static constexpr int kIdCheckAll = 618;
    static constexpr int kIdExclusions = 617;
    static constexpr int kIdProfile = 1507;
    static constexpr int kIdManageProfiles = 1509;
    static constexpr int kIdEject = 1511;
    static constexpr int kIdAutoSave = 1512;
    static constexpr int kIdPlaySound = 1513;
    static constexpr int kIdScanPath = 1514;
    static constexpr int kIdSuppressWarnings = 1519;
    static constexpr int kIdLogScanning = 1520;
    static constexpr int kIdDrives = 1525;
    static constexpr int kIdDriveTip = 10226;
    static constexpr int kIdProfileTip = 10227;
    // The warning before an update from another medium; Cancel is its default.
    static constexpr UINT kIdsOtherMedium = 10070;

    ~CVQDlgUpdateBase() override;

    // CVQDlgUpdateI
    int DoModal() override;
    std::wstring GetScanPath() const override { return m_scanPath; }
    std::wstring GetScanSoundPath() const override { return m_soundPath; }
    bool IsEjectMedia() const override { return m_eject; }
    bool IsAutoSaveCatalog() const override { return m_autoSave; }
    bool IsSuppressWarnings() const override { return m_suppressWarnings; }
    bool IsLogScanning() const override { return m_logScanning; }
    bool IsPlaySound() const override { return m_playSound; }
    std::shared_ptr<VQScan::CProfile> GetProfile() const override { return m_profile; }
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

    void accept() override;

protected:
    // items: the selected items; module: the catalogue's item module. The entry item is
    // found here (the internal error without one).
    CVQDlgUpdateBase(UINT templateId, SUpdateDialogEnv env, const CVQISCol& items, const CVQCatModuleISPtr& module,
                     QWidget* parent);

    void OnInitDialog() override;
    bool UpdateData(bool save) override;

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

    qbdrv::CDriveDeviceI& Drives() const;
    QWidget* Owner() { return this; }

    SUpdateDialogEnv m_env;
    CVQISCol m_items;
    CVQCatModuleISPtr m_module;
    CVQISPtr m_entry;
    std::wstring m_scanPath;
    bool m_mediumMatches = false;
    int m_mode = 0;

private:
    void OnDriveChosen();
    // A path typed instead of a drive chosen.
    void OnPathTyped();
    void OnManageProfiles();
    void OnLogScanningClicked();
    void ShowDriveInfo();
    // Asks before an update from another medium; true to go on.
    bool ConfirmOtherMedium();

    std::wstring m_soundPath;
    bool m_eject = false;
    bool m_autoSave = false;
    bool m_playSound = false;
    bool m_suppressWarnings = false;
    bool m_logScanning = false;
    bool m_failed = false;
    std::shared_ptr<VQScan::CProfile> m_profile;
    std::vector<SUpdateDlgEntry> m_targets;
    std::vector<GUID> m_excludedModules;
    std::vector<std::wstring> m_keptAttributes;

    RKUIMFC::CComboBoxDrivesList* m_drives;
    QLineEdit* m_pathEdit;
    XTPExt::CStaticDlgTip* m_driveTip;
    CPropDescCheckCombo* m_exclusions;
    QToolButton* m_checkAll;
    QComboBox* m_profileCombo;
    XTPExt::CStaticDlgTip* m_profileTip;
    QCheckBox* m_ejectBox;
    QCheckBox* m_autoSaveBox;
    QCheckBox* m_soundBox;
    QCheckBox* m_suppressBox;
    QCheckBox* m_logBox;
    QButtonGroup* m_modes;
    QVBoxLayout* m_modeLayout;
    QVBoxLayout* m_extraRows;
    QPushButton* m_ok;
    std::unique_ptr<CScanProfileListI> m_rows;
    CScanProfilePickerBinder m_picker;
};

} // namespace QBUI
