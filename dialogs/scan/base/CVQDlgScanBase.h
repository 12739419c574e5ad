#pragma once
// What the scan dialog and the update dialogs share: the path to scan (edit 1514, OK only
// while it is not empty), the drives combo and the drive tip, the scan profile (the picker on
// a combo with its description tip; button 1509 runs the manager and refills it), the
// options of the settings group "CommonScan" (eject, save, sound, suppress warnings, scan log:
// checking the log box asks first, and Cancel unchecks it), the sound file played when a scan
// is done (chosen in a file dialog, button 10222; played once by button 1515; empty plays the
// program's own sound), the drive proposed at the start
// and the confirmation before a whole fixed or network drive is scanned.
//
// OnInitDialog loads the open catalogue's profiles (none, or a failure: a warning and the
// dialog ends) and the options, then lets the dialog read its own values (InitValues); OK
// takes the picker's profile, lets the dialog check and store its own values (PrepareAccept,
// StoreValues), stores the options and writes the settings; a failure keeps it open.

#include "app/shell/scan/CScanSoundPlayerI.h"
#include "app/shell/scan/VQScanDialogs.h"
#include "dialogs/scan/profiles/CScanProfilePickerBinder.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <functional>
#include <memory>
#include <string>

class CVQAppSettings;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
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

class CScanProfileListI;

// What the scan and update dialogs take alike from the program.
struct SScanBaseEnv {
    std::shared_ptr<CVQAppSettings> settings;
    // Writes the settings file; a failure keeps the dialog open.
    std::function<HRESULT(const CVQAppSettings&)> saveSettings;
    // The open catalogue's profiles: S_OK, S_FALSE (the catalogue holds none) or a failure.
    std::function<HRESULT(std::shared_ptr<VQScan::CProfilesManager>&)> loadProfiles;
    // Runs the profile manager with the profile to preselect (may be null).
    std::function<void(QWidget* owner, const std::shared_ptr<VQScan::CProfile>& selected)> manageProfiles;
    // The drives; null asks the machine.
    qbdrv::CDriveDeviceI* drives = nullptr;
    // Plays the sound file when it is tried; null: the toolkit's player.
    CScanSoundPlayerPtr sound;
};

class CVQDlgScanBase : public CRKDialog {
    Q_OBJECT
public:
    static constexpr int kIdProfile = 1507;
    static constexpr int kIdManageProfiles = 1509;
    static constexpr int kIdEject = 1511;
    static constexpr int kIdAutoSave = 1512;
    static constexpr int kIdPlaySound = 1513;
    static constexpr int kIdScanPath = 1514;
    static constexpr int kIdTestSound = 1515;
    static constexpr int kIdSuppressWarnings = 1519;
    static constexpr int kIdLogScanning = 1520;
    static constexpr int kIdDrives = 1525;
    static constexpr int kIdDriveTip = 10226;
    static constexpr int kIdChooseSound = 10222;
    static constexpr int kIdProfileTip = 10227;

    ~CVQDlgScanBase() override;

    // The drive proposed at the start: the last scanned drive when it is still there, else
    // the first optical drive, else the first fixed one, else the first drive; empty without
    // drives.
    static std::wstring GetDefaultSourcePath(const std::wstring& lastScanPath, qbdrv::CDriveDeviceI& device);
    // The drive information: kind and space, or why there is none (readable false).
    static std::wstring DescribeDrive(const std::wstring& path, qbdrv::CDriveDeviceI& device,
                                      bool* readable = nullptr);

    void accept() override;

protected:
    CVQDlgScanBase(UINT templateId, const SScanBaseEnv& env, QWidget* parent);

    void OnInitDialog() override;
    bool UpdateData(bool save) override;

    // Hooks of the derived dialogs.
    // Reads the dialog's own values once the profiles and options are in (settings given).
    virtual void InitValues(const CVQAppSettings& settings) = 0;
    // The path typed in edit 1514 taken into the member.
    virtual void TakeScanPath(std::wstring path) { m_scanPath = std::move(path); }
    // What OK asks and prepares before the profile is taken; false keeps the dialog open.
    virtual bool PrepareAccept() = 0;
    // Takes the dialog's values and stores its own settings on OK.
    virtual void StoreValues(CVQAppSettings& settings) = 0;
    virtual void ShowDriveInfo() = 0;

    // Rows for the derived dialogs' layouts: the profile combo with the manager's button and
    // the profile's tip, the option checks, and OK with Cancel.
    void AddProfileRows(QFormLayout* form);
    QVBoxLayout* MakeOptionChecks();
    QDialogButtonBox* MakeButtons();

    // Whether the whole drive of the path to scan may be scanned: asked for a fixed or
    // network drive's root, any other path passes.
    bool ConfirmDriveScan();
    // Tab follows the layout: the form's rows from the top, then the boxes below them.
    void OrderTabsByLayout();
    qbdrv::CDriveDeviceI& Drives() const;
    // The widget with its control id.
    template <typename T>
    static T* WithId(T* widget, int id)
    {
        QBUI::SetWidgetId(widget, id);
        return widget;
    }
    // The language string; empty when there is none.
    static std::wstring LoadText(UINT id);
    int RunDialog() { return exec() == QDialog::Accepted ? 1 : 0; }
    bool HasFailed() const { return m_failed; }

    std::wstring m_scanPath;
    std::wstring m_soundPath;
    bool m_eject = false;
    bool m_autoSave = false;
    bool m_playSound = false;
    bool m_suppressWarnings = false;
    bool m_logScanning = false;
    std::shared_ptr<VQScan::CProfile> m_profile;

    RKUIMFC::CComboBoxDrivesList* m_drives;
    QLineEdit* m_pathEdit;
    XTPExt::CStaticDlgTip* m_driveTip;
    QComboBox* m_profileCombo;
    XTPExt::CStaticDlgTip* m_profileTip;

private:
    void OnManageProfiles();
    void OnLogScanningClicked();
    void OnChooseSound();
    void OnTestSound();

    SScanBaseEnv m_common;
    bool m_failed = false;
    QPushButton* m_manage;
    QCheckBox* m_ejectBox;
    QCheckBox* m_autoSaveBox;
    QCheckBox* m_soundBox;
    QPushButton* m_chooseSound;
    QPushButton* m_testSound;
    QCheckBox* m_suppressBox;
    QCheckBox* m_logBox;
    QPushButton* m_ok = nullptr;
    std::unique_ptr<CScanProfileListI> m_rows;
    CScanProfilePickerBinder m_picker;
};

// The accessors every scan and update dialog gives, over the base's values.
template <class Iface>
class CVQDlgScanBaseT : public CVQDlgScanBase, public Iface {
public:
    using CVQDlgScanBase::CVQDlgScanBase;

    int DoModal() override { return RunDialog(); }
    std::wstring GetScanPath() const override { return m_scanPath; }
    std::wstring GetScanSoundPath() const override { return m_soundPath; }
    bool IsEjectMedia() const override { return m_eject; }
    bool IsAutoSaveCatalog() const override { return m_autoSave; }
    bool IsSuppressWarnings() const override { return m_suppressWarnings; }
    bool IsLogScanning() const override { return m_logScanning; }
    bool IsPlaySound() const override { return m_playSound; }
    std::shared_ptr<VQScan::CProfile> GetProfile() const override { return m_profile; }
};

} // namespace QBUI
