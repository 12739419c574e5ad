#include "dialogs/scan/startup/ScanDialogsStartup.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/application/CVQApp.h"
#include "app/shell/catalog/CCmdCtrlCatalog.h"
#include "app/shell/frame/CMainFrame.h"
#include "core/errors/VQError.h"
#include "dialogs/scan/profiles/CVQDlgManageScanProfiles.h"

namespace QBUI {

namespace {

// The open catalogue's profiles, through the catalogue model.
HRESULT LoadOpenCatalogProfiles(std::shared_ptr<VQScan::CProfilesManager>& profiles)
{
    const std::shared_ptr<CVQAppModelCatalogImpl> model = FindAppModel<CVQAppModelCatalogImpl>();
    if (!model)
        return E_UNEXPECTED;
    return model->GetScanProfiles(profiles);
}

void RunScanProfileManager(QWidget* owner)
{
    CVQDlgManageScanProfiles dialog(LoadOpenCatalogProfiles, owner);
    if (CVQApp* app = ::GetApp())
        app->DoModal(dialog);
    else
        dialog.exec();
}

} // namespace

// The scan dialogs bring no view kind.
void RegisterScanDialogViewFactories() {}

// The scan-profile manager (166); the scan, update and progress dialogs join here.
void FillScanDialogSeams(CMainFrame& frame)
{
    CCmdCtrlCatalog& catalog = frame.GetCatalogController();
    SCatalogDialogSeams seams = catalog.GetDialogSeams();
    seams.scanProfiles = RunScanProfileManager;
    catalog.SetDialogSeams(std::move(seams));
}

} // namespace QBUI
