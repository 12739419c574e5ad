#pragma once
// The scan-profile manager: the open catalogue's profiles (the built-in default profile
// first), with the selected one's description; a new profile made from the selected one, a
// profile edited in the editor sheet, a profile deleted (after asking). The default profile
// is neither edited nor deleted.
//
// The sheet edits a copy of an existing profile: only OK takes the copy's name, description
// and lists into the profile, which is then written with every other modified profile; a new
// profile joins the profiles only on OK. Cancel leaves the profiles, the storage and the
// profile as they were. Errors of a command end it quietly.

#include "dialogs/scan/pages/CVQPropPageScanProfileBase.h"
#include "dialogs/scan/profiles/CScanProfilePickerBinder.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <functional>
#include <memory>

class QListWidget;
class QPushButton;

namespace XTPExt {
class CStaticDlgTip;
}

namespace QBUI {

class CScanProfileListI;
class CScanProfileSheet;

class CVQDlgManageScanProfiles : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11143;
    static constexpr int kIdList = 1531;
    static constexpr int kIdTip = 1517;
    static constexpr int kIdNew = 10214;
    static constexpr int kIdEdit = 1533;
    static constexpr int kIdDelete = 1534;
    static constexpr int kIdClose = 10208;

    // Loads the open catalogue's profiles: S_OK, S_FALSE (the catalogue cannot hold
    // profiles) or a failure.
    using ProfilesLoader = std::function<HRESULT(std::shared_ptr<VQScan::CProfilesManager>&)>;

    explicit CVQDlgManageScanProfiles(ProfilesLoader loader, QWidget* parent = nullptr);
    ~CVQDlgManageScanProfiles() override;

    // Selected when the dialog opens (by GUID).
    void SetPreselectedProfile(std::shared_ptr<VQScan::CProfile> profile) { m_preselected = std::move(profile); }
    // The theme of the editor sheet's property grids (none by default).
    void SetTheme(ScanProfileThemeFn theme) { m_theme = std::move(theme); }

    void OnNewProfile();
    void OnEditProfile();
    void OnDeleteProfile();

    QListWidget* GetList() const { return m_list; }
    const std::shared_ptr<VQScan::CProfilesManager>& GetProfiles() const { return m_picker.GetProfiles(); }
    const CScanProfilePickerBinder& GetPicker() const { return m_picker; }

    // The editor sheet's pages for the profile: Common, Services, then one page for each
    // configurable core object (drivers, then scan services, in pool order). profiles: the
    // catalogue's, for the wizard of the first page; theme: what styles the pages' grids.
    static void AddEditorPages(CScanProfileSheet& sheet, const std::shared_ptr<VQScan::CProfile>& profile,
                               const std::shared_ptr<VQScan::CProfilesManager>& profiles = {},
                               ScanProfileThemeFn theme = {});

protected:
    void OnInitDialog() override;

private:
    // The selected profile when it is not the default one; null without one.
    std::shared_ptr<VQScan::CProfile> SelectedStoredProfile() const;
    // Runs the editor sheet on the profile; true when it was confirmed.
    bool RunProfileEditor(const std::shared_ptr<VQScan::CProfile>& profile);
    void Refill(const std::shared_ptr<VQScan::CProfilesManager>& profiles);
    void UpdateButtons();

    ProfilesLoader m_loader;
    QListWidget* m_list;
    XTPExt::CStaticDlgTip* m_tip;
    QPushButton* m_edit;
    QPushButton* m_delete;
    std::unique_ptr<CScanProfileListI> m_rows;
    CScanProfilePickerBinder m_picker;
    std::shared_ptr<VQScan::CProfile> m_preselected;
    ScanProfileThemeFn m_theme;
};

} // namespace QBUI
