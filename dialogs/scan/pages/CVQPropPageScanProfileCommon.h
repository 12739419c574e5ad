#pragma once
// The first page of the scan-profile editor: the profile's name and description. Confirming
// a changed page writes both, after checking the name (empty: warning 7147; not a valid
// object name: warning 7148, the sheet stays open and the profile is unchanged).
//
// The wizard button runs the new-profile wizard on a profile made from the edited one (a
// fresh name among the catalogue's profiles); when it finishes, the edited profile takes
// over the wizard's lists and the other pages show them. Name and description stay.

#include "dialogs/scan/pages/CVQPropPageScanProfileBase.h"
#include "scan/profiles/CProfilesManager.h"

class QLineEdit;
class QPlainTextEdit;

namespace QBUI {

class CVQPropPageScanProfileCommon : public CVQPropPageScanProfileBase {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11144;
    static constexpr int kIdName = 1542;
    static constexpr int kIdDescription = 1544;
    static constexpr int kIdWizard = 1550;

    // profiles: the catalogue's, among which the wizard's profile gets its name (none: no
    // wizard).
    CVQPropPageScanProfileCommon(std::shared_ptr<VQScan::CProfile> profile, CVQPropPageScanProfileContextPtr context,
                                 std::shared_ptr<VQScan::CProfilesManager> profiles = {});
    void OnNewProfileWizard();

    void ReloadFromProfile() override {}
    bool OnApply() override;
    bool IsModified() const { return m_modified; }

protected:
    void OnInitPage() override;

private:
    std::shared_ptr<VQScan::CProfilesManager> m_profiles;
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
    bool m_modified = false;
    bool m_loading = false;
};

} // namespace QBUI
