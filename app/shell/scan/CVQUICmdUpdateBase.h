#pragma once
// What the update-file and update-folder commands (169) share: one dialog made with the
// selected items and the item module, shown once (an update never comes again), the update
// command built from it, and, after a successful update, what it deleted, added and changed
// queued for the models (delivered when the engine-event queue resumes). The two differ in
// their dialog and in the options each update-mode choice stands for.

#include "app/shell/scan/CVQUICmdScanBase.h"

namespace QBUI {

class CVQUICmdUpdateBase : public CVQUICmdScanBase {
public:
    // The change values of every changed item.
    static constexpr LONG kChangeValue = 0x1C7;
    static constexpr LONG kChangeKind = 1;

    CVQUICmdUpdateBase(SScanUIEnv env, CVQDlgUpdatePtr dialog);

protected:
    void OnScanDone(CVQDlgScanBaseI& dialog, CVQCommandI& command) override;
    std::shared_ptr<CVQCommandI> CreateEngineCommand(const std::shared_ptr<VQScan::CProfile>& profile) override;
    void PrepareDialog() override {}
    CVQDlgScanBaseI* GetDialog() override { return m_dialog.get(); }
    bool IsShowAgain(const CVQDlgScanBaseI&) const override { return false; }
    // The scanner's update options for the dialog's update-mode choice.
    virtual LONG GetUpdateOptions(int mode) const = 0;

    using CDialogFactory = std::function<CVQDlgUpdatePtr(const CVQISCol&, const CVQCatModuleISPtr&)>;
    // The factory's dialog; the internal error without a factory or a dialog.
    static CVQDlgUpdatePtr MakeUpdateDialog(const CDialogFactory& factory, const CVQISCol& items,
                                            const CVQCatModuleISPtr& module);

private:
    CVQDlgUpdatePtr m_dialog;
};

} // namespace QBUI
