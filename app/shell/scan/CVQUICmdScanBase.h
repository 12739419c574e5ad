#pragma once
// The loop that the scan and update commands share (Run): show the dialog; save the
// catalogue when the dialog asks for it; make the chosen path's drive ready; build the
// engine command from the dialog and run it with the engine-event queue suspended; after a
// successful run eject the medium, play the end sound, forget the archive passwords, tell
// the models what changed and, when the dialog asks for it, save the catalogue again; then,
// when the command allows it, show the dialog again. A save that fails shows why (and
// offers to save under another name) and ends the loop.
// The queue is resumed at the end of every pass that suspended it, whatever happened. An
// error in a pass ends the loop with the critical-error box. Made on the stack of a command
// handler for one Run. GUI thread.

#include "app/shell/scan/VQScanUI.h"

#include "services/commands/scan/SScanCommandSeams.h"
#include "services/commands/scan/ScanCommandParams.h"

#include "core/uicontext/CVQCommandI.h"

#include <memory>

namespace QBUI {

class CVQUICmdScanBase {
public:
    explicit CVQUICmdScanBase(SScanUIEnv env) : m_env(std::move(env)) {}
    virtual ~CVQUICmdScanBase() = default;
    CVQUICmdScanBase(const CVQUICmdScanBase&) = delete;
    CVQUICmdScanBase& operator=(const CVQUICmdScanBase&) = delete;

    void Run();

protected:
    // Tells the models about the result of a successful run.
    virtual void OnScanDone(CVQDlgScanBaseI& dialog, CVQCommandI& command) = 0;
    virtual std::shared_ptr<CVQCommandI> CreateEngineCommand(const std::shared_ptr<VQScan::CProfile>& profile) = 0;
    // Makes the dialog ready for the next pass.
    virtual void PrepareDialog() = 0;
    virtual CVQDlgScanBaseI* GetDialog() = 0;
    // Whether the dialog comes again after a successful run.
    virtual bool IsShowAgain(const CVQDlgScanBaseI& dialog) const = 0;

    // The open catalogue; the internal error without one.
    std::shared_ptr<CVQCatalog> GetCatalog() const;
    // The engine command's seams from the environment.
    SScanCommandSeams MakeCommandSeams() const;
    // What the scan and the update take alike from the dialog.
    static void FillCommonParams(SScanCommonParams& params, const CVQDlgScanBaseI& dialog,
                                 const std::shared_ptr<VQScan::CProfile>& profile);

    SScanUIEnv m_env;

private:
    // One pass; again is set when the dialog is to come again.
    void RunPass(bool& again);
    void AfterScan(CVQDlgScanBaseI& dialog, CVQCommandI& command);
};

} // namespace QBUI
