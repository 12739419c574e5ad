#pragma once
// The first page of the scan-profile editor: the profile's name and description. Confirming
// a changed page writes both, after checking the name (empty: warning 7147; not a valid
// object name: warning 7148, the sheet stays open and the profile is unchanged).

#include "dialogs/scan/pages/CVQPropPageScanProfileBase.h"

class QLineEdit;
class QPlainTextEdit;

namespace QBUI {

class CVQPropPageScanProfileCommon : public CVQPropPageScanProfileBase {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11144;
    static constexpr int kIdName = 1542;
    static constexpr int kIdDescription = 1544;

    CVQPropPageScanProfileCommon(std::shared_ptr<VQScan::CProfile> profile, CVQPropPageScanProfileContextPtr context);

    void ReloadFromProfile() override {}
    bool OnApply() override;
    bool IsModified() const { return m_modified; }

protected:
    void OnInitPage() override;

private:
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
    bool m_modified = false;
    bool m_loading = false;
};

} // namespace QBUI
