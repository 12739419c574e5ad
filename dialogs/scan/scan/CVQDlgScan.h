#pragma once
// The scan dialog: the drive (or a typed folder) to scan, the catalogue folder that receives
// the new entry, the entry's name, how much of the drive is scanned, the scan profile and
// the scan options of the settings group "CommonScan". OK stores the choices in the settings
// and writes them; the scan command then reads the choices through CVQDlgScanI.
//
// The entry name follows the chosen drive until the user types one. Scanning a whole fixed
// or network drive is confirmed first.

#include "app/shell/scan/VQScanDialogs.h"
#include "dialogs/scan/profiles/CScanProfilePickerBinder.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CComboBoxTree;
class CVQAppSettings;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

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

class CGenUITreeISImpl;
class CScanProfileListI;

// What the scan dialog works with.
struct SScanDialogEnv {
    std::shared_ptr<CVQAppSettings> settings;
    // Writes the settings file; a failure keeps the dialog open.
    std::function<HRESULT(const CVQAppSettings&)> saveSettings;
    // The open catalogue's profiles: S_OK, S_FALSE (the catalogue holds none) or a failure.
    std::function<HRESULT(std::shared_ptr<VQScan::CProfilesManager>&)> loadProfiles;
    // Runs the profile manager with the profile to preselect (may be null).
    std::function<void(QWidget* owner, const std::shared_ptr<VQScan::CProfile>& selected)> manageProfiles;
    // The open catalogue's items and the current item (the target starts at the virtual
    // folder that holds it).
    CVQCatModuleISPtr items;
    CVQISPtr current;
    // The drives; null asks the machine.
    qbdrv::CDriveDeviceI* drives = nullptr;
    // The mount table watched for drives that come or go (empty: the process's own).
    std::string mountTable;
    // Runs a dialog opened from this one modally (null: exec).
    std::function<int(QDialog&)> runModal;
};

class CVQDlgScan : public CRKDialog, public CVQDlgScanI {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11142;
    static constexpr int kIdEntryName = 1501;
    static constexpr int kIdTarget = 1505;
    static constexpr int kIdProfile = 1507;
    static constexpr int kIdManageProfiles = 1509;
    static constexpr int kIdEject = 1511;
    static constexpr int kIdAutoSave = 1512;
    static constexpr int kIdPlaySound = 1513;
    static constexpr int kIdScanPath = 1514;
    static constexpr int kIdShowAgain = 1516;
    static constexpr int kIdSuppressWarnings = 1519;
    static constexpr int kIdLogScanning = 1520;
    static constexpr int kIdRestrictFirst = 1521; // 1521 to 1523
    static constexpr int kIdSelectFolders = 1524;
    static constexpr int kIdDrives = 1525;
    static constexpr int kIdDriveTip = 10226;
    static constexpr int kIdProfileTip = 10227;

    explicit CVQDlgScan(SScanDialogEnv env, QWidget* parent = nullptr);
    ~CVQDlgScan() override;

    // CVQDlgScanI
    int DoModal() override;
    std::wstring GetScanPath() const override { return m_scanPath; }
    std::wstring GetScanSoundPath() const override { return m_soundPath; }
    bool IsEjectMedia() const override { return m_eject; }
    bool IsAutoSaveCatalog() const override { return m_autoSave; }
    bool IsSuppressWarnings() const override { return m_suppressWarnings; }
    bool IsLogScanning() const override { return m_logScanning; }
    bool IsPlaySound() const override { return m_playSound; }
    std::shared_ptr<VQScan::CProfile> GetProfile() const override { return m_profile; }
    bool IsShowAgain() const override { return m_showAgain; }
    std::wstring GetEntryName() const override { return m_entryName; }
    int GetRestriction() const override { return m_restriction; }
    CVQISPtr GetTargetIS() const override { return m_target; }
    std::vector<std::wstring> GetScanPaths() const override;

    // The drive proposed at the start: the last scanned drive when it is still there, else
    // the first optical drive, else the first fixed one, else the first drive; empty without
    // drives.
    static std::wstring GetDefaultSourcePath(const std::wstring& lastScanPath, qbdrv::CDriveDeviceI& device);
    // The drive information: kind and space, or why there is none.
    static std::wstring DescribeDrive(const std::wstring& path, qbdrv::CDriveDeviceI& device);

    // The drive list changed (a medium came or went): the drives and their information are
    // shown again; the entry name stays.
    void OnDrivesChanged();

    // The folders chosen in the folder picker since the drive last changed.
    const std::vector<std::wstring>& GetChosenFolders() const { return m_folders; }

    void accept() override;

protected:
    void OnInitDialog() override;
    bool UpdateData(bool save) override;

private:
    void OnDriveChosen();
    void OnManageProfiles();
    void OnLogScanningClicked();
    void OnSelectFolders();
    // The path changed: folders chosen on the old one are forgotten.
    void SetScanPath(std::wstring path);
    // No folders chosen, or only the path to scan itself.
    bool IsWholePathChosen() const;
    void ShowDriveInfo();
    void ProposeEntryName();
    // Whether a whole fixed or network drive may be scanned (asked).
    bool ConfirmDriveScan();
    qbdrv::CDriveDeviceI& Drives() const;

    SScanDialogEnv m_env;
    // Members the controls show.
    std::wstring m_scanPath;
    std::wstring m_soundPath;
    std::wstring m_entryName;
    bool m_nameEdited = false;
    bool m_eject = false;
    bool m_autoSave = false;
    bool m_playSound = false;
    bool m_suppressWarnings = false;
    bool m_logScanning = false;
    bool m_showAgain = false;
    int m_restriction = 0;
    std::vector<std::wstring> m_folders;
    CVQISPtr m_target;
    std::shared_ptr<VQScan::CProfile> m_profile;
    bool m_failed = false;

    QLineEdit* m_nameEdit;
    CComboBoxTree* m_targetCombo;
    std::shared_ptr<CGenUITreeISImpl> m_tree;
    RKUIMFC::CComboBoxDrivesList* m_drives;
    QLineEdit* m_pathEdit;
    XTPExt::CStaticDlgTip* m_driveTip;
    QComboBox* m_profileCombo;
    XTPExt::CStaticDlgTip* m_profileTip;
    QCheckBox* m_ejectBox;
    QCheckBox* m_autoSaveBox;
    QCheckBox* m_soundBox;
    QCheckBox* m_suppressBox;
    QCheckBox* m_logBox;
    QCheckBox* m_showAgainBox;
    QButtonGroup* m_restrictions;
    QPushButton* m_foldersButton;
    QPushButton* m_ok;
    std::unique_ptr<CScanProfileListI> m_rows;
    CScanProfilePickerBinder m_picker;
};

} // namespace QBUI
