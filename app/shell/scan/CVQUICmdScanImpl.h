#pragma once
// The scan command of the main window (161): every pass shows a new scan dialog, scans
// what it chose into a new entry and, after a successful scan, tells the item-view model
// about the entry and its parent at once (before the queued engine events), shows the
// catalogue list and makes the entry current. The dialog may ask to come again.

#include "app/shell/scan/CVQUICmdScanBase.h"

#include <cstdint>

namespace QBUI {

class CVQUICmdScanImpl : public CVQUICmdScanBase {
public:
    // The change value of the parent that got the new entry.
    static constexpr LONG kParentChangeValue = 2;

    explicit CVQUICmdScanImpl(SScanUIEnv env);

protected:
    void OnScanDone(CVQDlgScanBaseI& dialog, CVQCommandI& command) override;
    std::shared_ptr<CVQCommandI> CreateEngineCommand(const std::shared_ptr<VQScan::CProfile>& profile) override;
    void PrepareDialog() override;
    CVQDlgScanBaseI* GetDialog() override { return m_dialog.get(); }
    bool IsShowAgain(const CVQDlgScanBaseI& dialog) const override { return dialog.IsShowAgain(); }

private:
    CVQDlgScanPtr m_dialog;
    std::uint64_t m_parentId = 0;
};

} // namespace QBUI
