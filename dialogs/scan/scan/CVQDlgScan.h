#pragma once
// The scan dialog: the drive (or a typed folder) to scan, the catalogue folder that receives
// the new entry, the entry's name, how much of the drive is scanned, the scan profile and
// the scan options of the settings group "CommonScan". OK stores the choices in the settings
// and writes them; the scan command then reads the choices through CVQDlgScanI.
//
// The entry name follows the chosen drive until the user types one. Scanning a whole fixed
// or network drive is confirmed first. Typing a folder into the path turns "The whole
// drive" into "The chosen folders" (with none chosen: the path). Tab follows the layout.

#include "dialogs/scan/base/CVQDlgScanBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CComboBoxTree;
class CVQCatalogDiscEntriesReader;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace QBUI {

class CGenUITreeISImpl;

// What the scan dialog works with.
struct SScanDialogEnv : SScanBaseEnv {
    // The open catalogue's items and the current item (the target starts at the virtual
    // folder that holds it).
    CVQCatModuleISPtr items;
    CVQISPtr current;
    // The mount table watched for drives that come or go (empty: the process's own).
    std::string mountTable;
    // Runs a dialog opened from this one modally (null: exec).
    std::function<int(QDialog&)> runModal;
    // Follows a link of the drive tip once the dialog was closed: "update" the catalogue's
    // entry of the medium, or "locate" it in the catalogue list.
    std::function<void(const std::wstring& tag, const CVQISPtr& entry)> followEntry;
};

class CVQDlgScan : public CVQDlgScanBaseT<CVQDlgScanI> {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11142;
    static constexpr int kIdEntryName = 1501;
    static constexpr int kIdTarget = 1505;
    static constexpr int kIdShowAgain = 1516;
    static constexpr int kIdRestrictFirst = 1521; // 1521 to 1523
    static constexpr int kIdSelectFolders = 1524;

    explicit CVQDlgScan(SScanDialogEnv env, QWidget* parent = nullptr);
    ~CVQDlgScan() override;

    // CVQDlgScanI
    bool IsShowAgain() const override { return m_showAgain; }
    std::wstring GetEntryName() const override { return m_entryName; }
    int GetRestriction() const override { return m_restriction; }
    CVQISPtr GetTargetIS() const override { return m_target; }
    std::vector<std::wstring> GetScanPaths() const override;

    // The drive list changed (a medium came or went): the drives and their information are
    // shown again; the entry name stays.
    void OnDrivesChanged();

    // The id of the catalogue's entry of the medium that holds the path to scan, 0 when the
    // catalogue holds none.
    ULONGLONG GetFoundEntry() const { return m_foundEntry; }

    // The folders chosen in the folder picker since the drive last changed.
    const std::vector<std::wstring>& GetChosenFolders() const { return m_folders; }

protected:
    void OnInitDialog() override;
    bool UpdateData(bool save) override;
    void InitValues(const CVQAppSettings& settings) override;
    // The path changed: folders chosen on the old one are forgotten.
    void TakeScanPath(std::wstring path) override;
    bool PrepareAccept() override;
    void StoreValues(CVQAppSettings& settings) override;
    void ShowDriveInfo() override;

private:
    void OnDriveChosen();
    void OnSelectFolders();
    // No folders chosen, or only the path to scan itself.
    bool IsWholePathChosen() const;
    // A path that is no drive root (a folder of one, or no drive's at all).
    bool IsTypedFolder(const std::wstring& path) const;
    void ProposeEntryName();
    // A link of the drive tip: the dialog closes and the found entry is updated or shown.
    bool OnEntryLink(const std::wstring& tag);

    SScanDialogEnv m_env;
    // Members the controls show.
    std::wstring m_entryName;
    bool m_nameEdited = false;
    bool m_showAgain = false;
    int m_restriction = 0;
    // The path typed turned "The whole drive" into "The chosen folders".
    bool m_typingChoseFolders = false;
    std::vector<std::wstring> m_folders;
    CVQISPtr m_target;
    // The catalogue's disc entries, read on first use, and the one of the medium shown.
    std::unique_ptr<CVQCatalogDiscEntriesReader> m_discEntries;
    ULONGLONG m_foundEntry = 0;

    QLineEdit* m_nameEdit;
    CComboBoxTree* m_targetCombo;
    std::shared_ptr<CGenUITreeISImpl> m_tree;
    QCheckBox* m_showAgainBox;
    QButtonGroup* m_restrictions;
    QPushButton* m_foldersButton;
};

} // namespace QBUI
