#pragma once
// The services page of the scan-profile editor: every switchable core object (drivers, then
// scan services, in pool order) as a check box under its kind's category, ticked as the
// profile's default list has it (ticked when the list has no entry for it). Confirming
// writes every row's state into the default list (an object without an entry gains one with
// its default options); the per-space lists are left alone.

#include "dialogs/scan/pages/CVQPropPageScanProfileBase.h"
#include "uifw/propgrid/CPropGridItem.h"

#include <string>
#include <vector>

namespace QBUI {

class CVQPropPageScanProfileServices : public CVQPropPageScanProfileBase {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11145;

    CVQPropPageScanProfileServices(std::shared_ptr<VQScan::CProfile> profile, CVQPropPageScanProfileContextPtr context);

    void ReloadFromProfile() override { Fill(); }
    bool OnApply() override;
    QBUI::CPropertyGridWnd* GetGrid() const { return m_grid; }

protected:
    void OnInitPage() override;

private:
    struct SServiceRow {
        std::wstring name;
        LONG kind = 0;
        CPropGridItemPtr item; // null when the object could not be shown
    };
    // Rebuilds the rows and the grid (only once the grid exists).
    void Fill();

    QBUI::CPropertyGridWnd* m_grid = nullptr;
    std::vector<SServiceRow> m_rows;
    UINT m_nextId = 1;
};

} // namespace QBUI
