/*
 * Connects the main window's commands to the dialogs by filling its seams, callbacks that build a
 * dialog when called. Most of these dialogs live on the stack and run through RunModal; the
 * quick-search popup is the exception and stays with the window. Seams handed over as a struct are
 * copied, changed and set back, so members filled elsewhere survive. The callbacks hold the frame
 * or its parts by reference, so they must not be called after it is gone.
 */
#include "dialogs/startup/DialogsStartup.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/application/CVQApp.h"
#include "app/shell/catalog/CCmdCtrlCatalog.h"
#include "app/shell/common/VQGuardedCommand.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/scan/VQScanDialogs.h"
#include "app/shell/search/CCmdCtrlSearch.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "core/desktop/VQLaunch.h"
#include "dialogs/about/CDlgAbout.h"
#include "dialogs/categories/CVQDlgISCtgAssign.h"
#include "dialogs/cddb/CAudioCDMatchChooserDlgImpl.h"
#include "dialogs/copy/CVQDlgCopyProgress.h"
#include "dialogs/describe/CDlgDescriptionFromAlias.h"
#include "dialogs/exchange/CatalogExchangeWizard.h"
#include "dialogs/options/CAppOptionsSheet.h"
#include "dialogs/search/CAppViewSearchFormImpl.h"
#include "dialogs/search/CVQDlgQuickSearchOptions.h"
#include "dialogs/startup/ItemDialogsStartup.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "platform/ui/commands/CCommandActions.h"
#include "platform/win/StrConv.h"
#include "services/settings/VQAppSettingsFile.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"

#include <QAction>
#include <QPointer>
#include <QToolBar>

namespace QBUI {

namespace {


// Goes through the application's DoModal when there is one; without an application the dialog runs
// on its own.
int RunModal(QDialog& dialog)
{
    const CVQApp* app = GetApp();
    return app ? app->DoModal(dialog) : dialog.exec();
}

// The toolbar button of the quick-search options; null without one.
QWidget* FindOptionsButton(CMainFrame& frame)
{
    QAction* action = frame.GetCommandActions().FindAction(static_cast<int>(CCmdCtrlSearch::kCmdQuickSearchOptions));
    if (!action)
        return nullptr;
    // A button that a narrow toolbar moved into its overflow still names its bar.
    QWidget* hidden = nullptr;
    // An action can have a button on several toolbars. The first visible one wins at once;
    // otherwise the first hidden one found is returned, so the popup still has a bar to stand by.
    for (QToolBar* bar : frame.findChildren<QToolBar*>()) {
        if (QWidget* button = bar->widgetForAction(action)) {
            if (button->isVisible())
                return button;
            hidden = hidden ? hidden : button;
        }
    }
    return hidden;
}

// The about box and the description dialog.
void FillSmallDialogSeams(CMainFrame& frame)
{
    SCommonCommandEnv& common = frame.GetCommonCommandEnv();
    // Captures the frame's environment by reference, so the web address and the launcher are read
    // when the box is used, not when the seam is filled.
    common.aboutBox = [&common](QWidget* owner) {
        GuardedCommandAny(L"CDlgAbout::DoModal", [&common, owner] {
            CDlgAbout dialog(common.addresses.web, [&common](const std::wstring& address) {
                // The address is one argument of the opener, never a command line.
                const VQLauncher& launcher = common.launcher ? common.launcher : VQLauncher(LaunchDetached);
                // Without a launcher in the environment, LaunchDetached is used. The address is
                // passed on as UTF-8.
                launcher({"xdg-open", qbwin::WideToUtf8(address)});
            }, owner);
            RunModal(dialog);
        });
    };
    // Works in two steps: the dialog lets the user set up a processor, and the function returned
    // applies it to one name after another. Cancelling returns an empty function, which the caller
    // must test before calling.
    frame.GetEditSeams().descriptionFromAlias =
        [](QWidget* owner, const std::wstring& sample) -> std::function<std::wstring(const std::wstring&)> {
        CDlgDescriptionFromAlias dialog(owner);
        dialog.SetSampleText(sample);
        if (RunModal(dialog) != QDialog::Accepted)
            return {};
        // The processor is captured by value because the dialog is destroyed on return, before the
        // function can be called.
        return [processor = dialog.GetProcessor()](const std::wstring& name) {
            std::wstring text = name;
            // Process works on a copy. Any result other than S_OK, S_FALSE included, gives back
            // the name unchanged.
            return processor->Process(text) == S_OK ? text : name;
        };
    };
}

// The options sheet over the application's settings; its preview applies a skin to the
// main window at once.
void FillOptionsSeam(CMainFrame& frame)
{
    SCommonCommandEnv& common = frame.GetCommonCommandEnv();
    // True only when the sheet was accepted; without settings no sheet opens and the answer is
    // false.
    common.runOptions = [&frame, &common](QWidget* owner) {
        if (!common.settings)
            return false;
        auto preview = [&frame](const SAppSkin& skin) {
            if (const CVQApp* app = GetApp()) {
                if (const std::shared_ptr<CVQUIEngine> engine = app->GetUIEngine())
                    engine->ApplyTheme(nullptr, skin);
            }
            // Follows ApplyTheme so that the window reacts to the new skin; it is also called when
            // there is no engine to apply one.
            frame.OnThemeChanged();
        };
        CAppOptionsSheet sheet(common.settings, GetStylesFolder(), preview, owner);
        sheet.Create();
        return RunModal(sheet) == QDialog::Accepted;
    };
}

// The export (121) and import (122) wizard over the open catalogue; without one there is
// nothing to exchange.
void FillExchangeSeams(CMainFrame& frame)
{
    SCatalogDialogSeams seams = frame.GetCatalogController().GetDialogSeams();
    // The model and its catalogue are looked up on each call, so the wizard works on the catalogue
    // open at that moment.
    seams.xmlWizard = [](QWidget* owner, bool importing) {
        const std::shared_ptr<CVQAppModelCatalogImpl> model = FindAppModel<CVQAppModelCatalogImpl>();
        SCatalogExchangeEnv env;
        env.catalog = model ? model->GetCatalog() : nullptr;
        if (!env.catalog)
            return;
        // Holding the model by value keeps it alive as long as the environment may ask for
        // profiles.
        env.loadProfiles = [model](std::shared_ptr<VQScan::CProfilesManager>& profiles) {
            return model->GetScanProfiles(profiles);
        };
        env.saveSettings = [](const CVQAppSettings& settings) { return SaveAppSettings(settings); };
        // Stays empty without an application or engine; the exchange is then started with an empty
        // context.
        CVQUICntxPtr context;
        CVQApp* app = GetApp();
        if (app) {
            env.settings = app->GetAppSettings();
            if (const std::shared_ptr<CVQUIEngine> engine = app->GetUIEngine()) {
                context = engine->GetContextWindow();
                if (const std::shared_ptr<CCatalogDocInfo> docInfo = engine->GetCatalogDocInfo())
                    env.browseStartFolder = docInfo->GetBrowseStartFolder();
            }
        }
        const bool exporting = !importing;
        // The wizard only prepares the command. The exchange starts after it has returned, and an
        // empty command starts nothing.
        if (const CommandSlot command = RunCatalogExchangeWizard(owner, exporting, env, RunModal))
            ExecuteCatalogExchange(command, context, exporting);
    };
    frame.GetCatalogController().SetDialogSeams(std::move(seams));
}

} // namespace

void RegisterDialogViewFactories()
{
    // Only the lambda is registered here; the factory object is made each time the lambda is
    // called.
    InstallAppViewFactory(kAppViewSearchForm, [] { return std::make_shared<CAppViewFactorySearchFormImpl>(); });
}

// The catalogue seams are set twice: FillExchangeSeams puts in xmlWizard, and the later block
// copies them again to add categoryManager. Starting that block from an empty struct would lose
// the wizard.
void FillDialogSeams(CMainFrame& frame)
{
    FillSmallDialogSeams(frame);
    FillItemDialogSeams(frame);
    FillOptionsSeam(frame);
    FillExchangeSeams(frame);
    SItemDialogSeams items = frame.GetItemController().GetDialogSeams();
    items.copyProgress = CVQDlgCopyProgress::Factory();
    frame.GetItemController().SetDialogSeams(std::move(items));
    SScanDialogSeams scan = frame.GetScanDialogs();
    scan.discMatch = std::make_shared<CAudioCDMatchChooserDlgImpl>();
    frame.SetScanDialogs(std::move(scan));
    // Nothing is assigned here: after OK the caller gets the step to run, and after a cancel an
    // empty function. The dialog is gone by then, so the step must not refer to it.
    frame.GetEditSeams().assignCategories = [](QWidget* owner, const std::shared_ptr<CVQCatalog>& catalog,
                                               const CVQISColExPtr& items,
                                               const std::wstring& caption) -> std::function<HRESULT()> {
        CVQDlgISCtgAssign dialog(MakeCtgDialogEnv(catalog), items, owner);
        dialog.SetCaptionOverride(caption);
        if (RunModal(dialog) != QDialog::Accepted)
            return {};
        return dialog.GetAssignStep();
    };

    SCatalogDialogSeams seams = frame.GetCatalogController().GetDialogSeams();
    seams.categoryManager = [](QWidget* owner, const std::shared_ptr<CVQCatalog>& catalog) {
        CVQDlgISCtgBase dialog(MakeCtgDialogEnv(catalog), owner);
        RunModal(dialog);
    };
    frame.GetCatalogController().SetDialogSeams(std::move(seams));

    // The form search reads the search form; the results side stays as it is.
    CCmdCtrlSearch& search = frame.GetSearchController();
    // Both views are set in one call, so the current resultsOf is read and passed back unchanged.
    search.SetSearchViews(search.GetSearchViews().resultsOf, QuerySearchFormView);

    // The popup is made on the first click and kept (hidden) with the main window.
    auto popup = std::make_shared<QPointer<CVQDlgQuickSearchOptions>>();
    // Copies of this callback share one QPointer, so they all find the same popup. It turns null
    // when the popup is destroyed, and the next click makes a new one.
    frame.GetSearchController().SetShowOptions([&frame, popup] {
        GuardedCommandAny(L"CVQDlgQuickSearchOptions::ShowPopup", [&frame, &popup] {
            // Looked up on each click, as the button may have moved to another toolbar or been
            // replaced.
            QWidget* button = FindOptionsButton(frame);
            if (!*popup) {
                auto* made = new CVQDlgQuickSearchOptions(
                    GetCatSearchModel(), CVQDlgQuickSearchOptions::SearchFieldsOf(CVQSearchEngine::Instance()), &frame);
                // The model's values are read before the pointer is stored and before
                // PlaceAndShow. If the constructor throws, the pointer stays null and the next
                // click tries again.
                made->ShowPopup(button);
                *popup = made;
            }
            (*popup)->PlaceAndShow(button);
        });
    });
}

} // namespace QBUI
