#include "dialogs/startup/DialogsStartup.h"

#include "app/shell/application/CVQApp.h"
#include "app/shell/catalog/CCmdCtrlCatalog.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "dialogs/categories/CVQDlgISCtgAssign.h"

namespace QBUI {

namespace {

SCtgDialogEnv CategoryDialogEnv(const std::shared_ptr<CVQCatalog>& catalog)
{
    SCtgDialogEnv env;
    env.catalog = catalog;
    if (CVQApp* app = GetApp()) {
        env.settings = app->GetAppSettings();
        if (const std::shared_ptr<CVQUIEngine> engine = app->GetUIEngine())
            env.uiCntx = engine->GetContextWindow();
    }
    return env;
}

int RunModal(QDialog& dialog)
{
    const CVQApp* app = GetApp();
    return app ? app->DoModal(dialog) : dialog.exec();
}

} // namespace

void FillDialogSeams(CMainFrame& frame)
{
    frame.GetEditSeams().assignCategories = [](QWidget* owner, const std::shared_ptr<CVQCatalog>& catalog,
                                               const CVQISColExPtr& items,
                                               const std::wstring& caption) -> std::function<HRESULT()> {
        CVQDlgISCtgAssign dialog(CategoryDialogEnv(catalog), items, owner);
        dialog.SetCaptionOverride(caption);
        if (RunModal(dialog) != QDialog::Accepted)
            return {};
        return dialog.GetAssignStep();
    };

    SCatalogDialogSeams seams = frame.GetCatalogController().GetDialogSeams();
    seams.categoryManager = [](QWidget* owner, const std::shared_ptr<CVQCatalog>& catalog) {
        CVQDlgISCtgBase dialog(CategoryDialogEnv(catalog), owner);
        RunModal(dialog);
    };
    frame.GetCatalogController().SetDialogSeams(std::move(seams));
}

} // namespace QBUI
