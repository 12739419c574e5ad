#include "app/shell/scan/CVQUICmdScanBase.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

namespace QBUI {

namespace {

// Resumes the engine-event queue when the pass leaves, also through an error.
class CEngineEventsSuspension {
public:
    explicit CEngineEventsSuspension(CVQUIEngine& engine) : m_engine(engine) { SuspendEngineEvents(m_engine); }
    ~CEngineEventsSuspension() { ResumeEngineEvents(m_engine); }
    CEngineEventsSuspension(const CEngineEventsSuspension&) = delete;
    CEngineEventsSuspension& operator=(const CEngineEventsSuspension&) = delete;

private:
    CVQUIEngine& m_engine;
};

} // namespace

void CVQUICmdScanBase::Run()
{
    try {
        bool again = true;
        while (again) {
            again = false;
            RunPass(again);
        }
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQUICmdScanBase::Run", error);
        try {
            ShowCriticalError();
        } catch (const CVQError&) {
            // No window thread to show it on: the log has it.
        }
    }
}

void CVQUICmdScanBase::RunPass(bool& again)
{
    PrepareDialog();
    CVQDlgScanBaseI* dialog = GetDialog();
    VQVerifyNotNull(dialog);
    if (dialog->DoModal() != kIdOk)
        return;
    // Saved now, before the drive is asked for and the scan runs, and again when the scan is
    // done. A save that fails has told the user why: nothing is scanned then.
    if (dialog->IsAutoSaveCatalog() && FAILED(SaveCatalogUI(m_env.ui)))
        return;
    const std::shared_ptr<VQScan::CProfile> profile = dialog->GetProfile();
    const std::wstring path = dialog->GetScanPath();
    VQVerifyNotNull(m_env.drivePreparer.get());
    if (!m_env.drivePreparer->PrepareDrive(0, path))
        return;

    VQVerifyNotNull(m_env.ui.engine.get());
    // Declared first so that it resumes after the command and the context are gone.
    CEngineEventsSuspension suspension(*m_env.ui.engine);
    CVQUICntxPtr context;
    VQVerify(CloneUICntx(m_env.ui.engine->GetContextWindow(), context));
    std::shared_ptr<CVQCommandI> command = CreateEngineCommand(profile);
    VQVerifyNotNull(command.get());
    if (command->Execute(context)) {
        AfterScan(*dialog, *command);
        // What the scan added is saved with it, in one commit: a failure says why and keeps
        // it unsaved; then the dialog does not come again.
        if (dialog->IsAutoSaveCatalog() && FAILED(SaveCatalogUI(m_env.ui)))
            return;
        again = IsShowAgain(*dialog);
    }
}

void CVQUICmdScanBase::AfterScan(CVQDlgScanBaseI& dialog, CVQCommandI& command)
{
    try {
        if (dialog.IsEjectMedia() && m_env.eject)
            m_env.eject(dialog.GetScanPath());
        if (dialog.IsPlaySound() && m_env.sound)
            m_env.sound->Play(dialog.GetScanSoundPath());
        if (m_env.clearPasswords)
            m_env.clearPasswords();
        OnScanDone(dialog, command);
    } catch (const CVQError& error) {
        // The scan is done; what could not be told shows at the next refresh.
        CRKLog::Instance().LogVQError(L"CVQUICmdScanBase::AfterScan", error);
    }
}

std::shared_ptr<CVQCatalog> CVQUICmdScanBase::GetCatalog() const
{
    const auto model = FindAppModel<CVQAppModelCatalogImpl>();
    VQVerifyNotNull(model.get());
    std::shared_ptr<CVQCatalog> catalog = model->GetCatalog();
    VQVerifyNotNull(catalog.get());
    return catalog;
}

SScanCommandSeams CVQUICmdScanBase::MakeCommandSeams() const
{
    SScanCommandSeams seams;
    seams.progress = m_env.dialogs.progress;
    seams.drivePreparer = m_env.drivePreparer;
    seams.discMatch = m_env.dialogs.discMatch;
    seams.repairOffer = m_env.repairOffer;
    return seams;
}

void CVQUICmdScanBase::FillCommonParams(SScanCommonParams& params, const CVQDlgScanBaseI& dialog,
                                        const std::shared_ptr<VQScan::CProfile>& profile)
{
    params.parentWindow = 0; // the main window
    params.profile = profile;
    params.suppressWarnings = dialog.IsSuppressWarnings();
    params.logScanning = dialog.IsLogScanning();
}

} // namespace QBUI
