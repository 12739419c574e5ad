#include "app/shell/catalog/VQCatalogUI.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQCatalogCheck.h"
#include "app/shell/catalog/CCatalogRepairOfferShellImpl.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "app/views/CVQAppViewI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogCodes.h"
#include "catalog/files/CDWSReadersTable.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "core/files/VQPathHelpers.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "database/sqlite/SQLiteFileCheck.h"
#include "platform/win/StrConv.h"
#include "uifw/recent/CRecentFileListEx.h"
#include "uifw/views/CAppViewContainerI.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/wait/CDlgLongOpWait.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "app/shell/catalog/VQCatalogBoxes.h"
#include "app/shell/catalog/CFileCheckWatcher.h"
#include "catalog/schema/FileDamageText.h"

#include <QPointer>
#include <QString>

#include <filesystem>
#include <system_error>

namespace QBUI {

namespace {

constexpr ULONGLONG kRootItemId = 1;
constexpr UINT kOpenCatalogFailedText = 7110;
constexpr UINT kNotACatalogText = 7132;
constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80070002u);
constexpr UINT kCloseButtonText = 2;
// The texts of a failed save and of saving under another name.
constexpr UINT kFreeSpaceOrSaveAsText = 46010;
constexpr UINT kSaveAsToKeepText = 46011;
constexpr UINT kSaveAsButtonText = 46012;
constexpr UINT kSaveAsTitle = 46013;
constexpr UINT kChangesLostText = 46014;
constexpr UINT kOpenedAgainText = 46015;
constexpr UINT kSaveAsFailedText = 46016;
constexpr UINT kSaveAsOverItselfText = 46017;
constexpr UINT kSaveAsWaitText = 46018;
constexpr UINT kDamagedChoiceText = 46204;
constexpr UINT kMendWaitText = 46206;
constexpr UINT kMendFailedText = 46207;
constexpr UINT kMendDoneText = 46208;
constexpr UINT kMendPartlyText = 46209;
constexpr UINT kMendKeptText = 46210;
constexpr UINT kReadOnlyText = 46211;
constexpr int kDamagedRepairButton = 101;
constexpr int kDamagedCopyButton = 102;

std::shared_ptr<CVQAppModelCatalogImpl> CatalogModel()
{
    auto model = FindAppModel<CVQAppModelCatalogImpl>();
    VQVerifyNotNull(model.get());
    return model;
}

CVQISPtr LoadRootItem(const CVQCatalog& catalog)
{
    auto module = catalog.GetISModule();
    VQVerifyNotNull(module.get());
    CVQISPtr root;
    ThrowIfFailed(module->GetIS(kRootItemId, root));
    VQVerifyNotNull(root.get());
    return root;
}

void HideSplash(const std::function<void()>& hideSplash)
{
    if (hideSplash)
        hideSplash();
}

} // namespace

void TakeCatalogDocument(const SCatalogUIEnv& env, const std::wstring& path)
{
    env.engine->GetCatalogDocInfo()->SetPath(path);
    env.engine->GetRecentFileList().Add(path);
    ShowCatalogList(env);
    env.frame->UpdateTitle();
}

HRESULT ShowOpenedCatalog(const SCatalogUIEnv& env, const std::shared_ptr<CVQCatalog>& catalog)
{
    env.frame->GetISViewModel()->SetCurrentIS(LoadRootItem(*catalog), 0, 0);
    return env.frame->OpenCatalogLayout(catalog);
}

HRESULT CloseCatalogUI(const SCatalogUIEnv& env)
{
    if (env.frame->IsCatalogOpen())
        env.frame->CloseCatalogLayout();
    const HRESULT hr = CatalogModel()->CloseCatalog();
    env.frame->UpdateTitle();
    return hr;
}

HRESULT ProbeCatalogFileUI(const SCatalogUIEnv& env, const std::wstring& path, bool reportUnreadable,
                           const std::function<void()>& hideSplash)
{
    if (!PathExistsEx(path))
        return kFileNotFound;
    // The open catalogue's own file is one (and its readers would find it in use).
    if (CatalogModel()->GetCatalog() && env.engine) {
        std::error_code error;
        const std::wstring& open = env.engine->GetCatalogDocInfo()->GetPath();
        if (!open.empty() && std::filesystem::equivalent(qbwin::WideToUtf8(open), qbwin::WideToUtf8(path), error))
            return S_OK;
    }
    CDWSReaderPtr reader;
    const HRESULT hr = CCatalogRegistry::Instance().GetReadersTable().FindReader(path, reader);
    // A damaged catalogue is a catalogue: its open offers its repair.
    if (SUCCEEDED(hr) || hr == VQ_E_CAT_DAMAGED)
        return S_OK;
    HideSplash(hideSplash);
    if (hr == VQ_E_CAT_UNKNOWN_ENGINE && reportUnreadable)
        ShowAppWarning(FormatStringID(kNotACatalogText, path));
    else
        ShowAppWarning(LoadResStringOrThrow(kOpenCatalogFailedText));
    return hr;
}

namespace {

// Copies what the damaged file still holds into a new file the user names, then opens it.
HRESULT SalvageIntoNewCatalog(const SCatalogUIEnv& env, const std::wstring& path, HRESULT openResult)
{
    std::wstring target;
    if (!env.engine || !env.engine->GetCatalogDocInfo()->BrowseSave(true, target, kSalvageDialogTitle))
        return openResult;
    std::error_code error;
    const std::filesystem::path from(qbwin::WideToUtf8(path));
    const std::filesystem::path to(qbwin::WideToUtf8(target));
    if (std::filesystem::equivalent(from, to, error)) {
        ShowAppWarning(kSalvageOverItselfText);
        return openResult;
    }
    // The dialog asked before the file there is replaced.
    std::filesystem::remove(to, error);
    std::vector<std::wstring> damaged;
    const HRESULT salvaged = RunWithWaitDialog(
        kSalvageWaitText, [&] { return RKDB::SalvageDatabaseFile(path, target, damaged); }, env.Window());
    if (FAILED(salvaged)) {
        ShowTaskMessageBox(env.Window(), kSalvageFailedText, CVQErrorGlobal::Snapshot().GetDescription(), L"",
                           TASKBOX_OK, QBUI::kIconExclamation);
        return openResult;
    }
    if (!damaged.empty())
        ShowTaskMessageBox(env.Window(), kSalvagePartlyText, CatalogPartsInWords(damaged), L"", TASKBOX_OK,
                           QBUI::kIconAsterisk);
    // The new file gets the check and repair offer of every open.
    return OpenCatalogUI(env, target, true, {});
}

// Mends the damaged file's pages in place (a copy of it kept beside it), then opens it.
HRESULT MendAndOpenCatalog(const SCatalogUIEnv& env, const std::wstring& path, HRESULT openResult)
{
    std::vector<std::wstring> damaged;
    std::wstring kept;
    const HRESULT mended = RunWithWaitDialog(
        LoadResStringOrThrow(kMendWaitText), [&] { return CVQCatalog::MendFileOf(path, damaged, kept); }, env.Window());
    if (FAILED(mended)) {
        ShowTaskMessageBox(env.Window(), LoadResStringOrThrow(kMendFailedText),
                           CVQErrorGlobal::Snapshot().GetDescription(), L"", TASKBOX_OK, QBUI::kIconExclamation);
        return openResult;
    }
    std::wstring content;
    if (!damaged.empty())
        content = FormatStringID(kMendPartlyText, CatalogPartsInWords(damaged)) + L"\n";
    if (!kept.empty())
        content += FormatStringID(kMendKeptText, kept);
    if (!content.empty())
        ShowTaskMessageBox(env.Window(), LoadResStringOrThrow(kMendDoneText), content, L"", TASKBOX_OK,
                           QBUI::kIconAsterisk);
    // The mended file gets the check and repair offer of every open.
    return OpenCatalogUI(env, path, true, {});
}

} // namespace

HRESULT OfferDamagedCatalog(const SCatalogUIEnv& env, const std::wstring& path, const std::wstring& damage,
                            HRESULT openResult)
{
    std::wstring told, details;
    SplitFileDamageText(damage, told, details);
    int answer = QBUI::kIdCancel;
    const QPointer<QWidget> owner(env.Window());
    RunBoxOnGuiThread(L"The damaged-catalog question", [&] {
        QBUI::CTaskDialog dialog(owner.data());
        dialog.SetWindowTitle(QString::fromStdWString(GetAppTitleText()));
        dialog.SetMainIcon(QBUI::CTaskDialog::Icon::Warning);
        dialog.SetMainInstruction(QString::fromStdWString(told));
        dialog.SetContent(QString::fromStdWString(FormatStringID(kDamagedChoiceText, path)));
        if (!details.empty())
            dialog.Box().setDetailedText(QString::fromStdWString(details));
        dialog.AddButton(LoadResQString(kDamagedFileRepairText), kDamagedRepairButton);
        dialog.AddButton(QString::fromWCharArray(kSalvageDialogTitle), kDamagedCopyButton);
        dialog.AddCommonButton(QBUI::kIdCancel);
        dialog.SetDefaultButton(kDamagedRepairButton);
        answer = dialog.DoModal();
    });
    if (answer == kDamagedRepairButton)
        return MendAndOpenCatalog(env, path, openResult);
    if (answer == kDamagedCopyButton)
        return SalvageIntoNewCatalog(env, path, openResult);
    return openResult;
}

namespace {

// Opens the file as the document, the catalogue that was open closed only once the new one's
// items have loaded (through closeCurrent); closedCurrent tells whether that happened.
HRESULT OpenCatalogInPlace(const SCatalogUIEnv& env, const std::wstring& path, bool reportUnreadable,
                           const std::function<void()>& hideSplash, bool& closedCurrent)
{
    auto model = CatalogModel();
    HRESULT hr = model->OpenCatalog(path, [&] {
        CloseCatalogUI(env);
        closedCurrent = true;
    });
    if (hr == kFileNotFound || hr == S_FALSE)
        return hr; // the caller decides what to say; a declined repair was the user's answer
    if (FAILED(hr)) {
        HideSplash(hideSplash);
        if (hr == VQ_E_CAT_UNKNOWN_ENGINE && reportUnreadable)
            ShowAppWarning(FormatStringID(kNotACatalogText, path));
        else if (hr == VQ_E_CAT_DAMAGED && !CVQErrorGlobal::Snapshot().GetDescription().empty())
            return OfferDamagedCatalog(env, path, CVQErrorGlobal::Snapshot().GetDescription(), hr);
        else
            ShowAppWarning(LoadResStringOrThrow(kOpenCatalogFailedText));
        return hr;
    }
    try {
        const std::shared_ptr<CVQCatalog> catalog = model->GetCatalog();
        VQVerifyNotNull(catalog.get());
        hr = ShowOpenedCatalog(env, catalog);
        if (FAILED(hr)) {
            HideSplash(hideSplash);
            hr = AskAndRepairCatalog(env, catalog, path);
            // A repaired catalogue gets its layout now; one that still has none is closed.
            if (hr == S_OK)
                hr = ShowOpenedCatalog(env, catalog);
        }
        if (hr == S_OK) {
            TakeCatalogDocument(env, path);
            WatchFileCheck(env, catalog);
            if (catalog->IsReadOnly()) {
                HideSplash(hideSplash);
                ShowTaskMessageBox(env.Window(), FormatStringID(kReadOnlyText, path), catalog->GetReadOnlyReason(), L"",
                                   TASKBOX_OK, QBUI::kIconAsterisk);
            }
            return S_OK;
        }
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"OpenCatalogUI", error);
        hr = error.GetCode();
    }
    // No catalogue stays open without its views.
    CloseCatalogUI(env);
    return hr;
}

} // namespace

HRESULT OpenCatalogUI(const SCatalogUIEnv& env, const std::wstring& path, bool reportUnreadable,
                      const std::function<void()>& hideSplash)
{
    try {
        auto model = CatalogModel();
        // A file that is no catalogue leaves the open one as it is.
        if (const HRESULT probed = ProbeCatalogFileUI(env, path, reportUnreadable, hideSplash); FAILED(probed))
            return probed;
        // The catalogue that is open stays open until the new one has opened, but its own file
        // (opened again) cannot be held twice.
        std::wstring previous;
        if (model->GetCatalog() && env.engine)
            previous = env.engine->GetCatalogDocInfo()->GetPath();
        bool closedCurrent = false;
        std::error_code error;
        if (!previous.empty() &&
            std::filesystem::equivalent(qbwin::WideToUtf8(previous), qbwin::WideToUtf8(path), error)) {
            CloseCatalogUI(env);
            previous.clear();
        }
        const HRESULT hr = OpenCatalogInPlace(env, path, reportUnreadable, hideSplash, closedCurrent);
        // Closed for a new one that did not open after all: it is opened again as it was
        // saved (the user was asked about its changes before).
        if (hr != S_OK && closedCurrent && !previous.empty() && !model->GetCatalog())
            OpenCatalogUI(env, previous, true, {});
        return hr;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"OpenCatalogUI", error);
        return error.GetCode();
    }
}

namespace {

// The warning of a save that failed with hr (why: its reason): while the catalogue keeps its
// changes it offers to save them under another name. S_OK when that was done, else hr.
HRESULT ReportNotSaved(const SCatalogUIEnv& env, CVQCatalog& catalog, const CVQError& why, HRESULT hr)
{
    if (!catalog.IsValid()) {
        ShowTaskMessageBox(env.Window(), kCatalogNotSavedText, why.GetDescription(), L"", TASKBOX_OK,
                           QBUI::kIconExclamation);
        return hr;
    }
    const bool noRoom = why.GetCode() == HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    const QString content = QString::fromStdWString(
        why.GetDescription() + L"\n\n" + LoadResStringOrThrow(noRoom ? kFreeSpaceOrSaveAsText : kSaveAsToKeepText));
    const QString saveAs = QString::fromStdWString(LoadResStringOrThrow(kSaveAsButtonText));
    const QString close = QString::fromStdWString(LoadResStringOrThrow(kCloseButtonText));
    const QPointer<QWidget> owner(env.Window());
    int answer = kNotSavedCloseButton;
    RunBoxOnGuiThread(L"The failed save", [&] {
        QBUI::CTaskDialog dialog(owner.data());
        dialog.SetWindowTitle(QString::fromStdWString(GetAppTitleText()));
        dialog.SetMainIcon(QBUI::CTaskDialog::Icon::Warning);
        dialog.SetMainInstruction(QString::fromStdWString(kCatalogNotSavedText));
        dialog.SetContent(content);
        dialog.AddButton(saveAs, kSaveAsButton);
        dialog.AddButton(close, kNotSavedCloseButton);
        dialog.SetDefaultButton(kSaveAsButton);
        answer = dialog.DoModal();
    });
    if (answer != kSaveAsButton)
        return hr;
    const HRESULT saved = SaveCatalogAsUI(env);
    return saved == S_OK ? S_OK : hr;
}

} // namespace

HRESULT SaveCatalogUI(const SCatalogUIEnv& env)
{
    try {
        const std::shared_ptr<CVQCatalog> catalog = CatalogModel()->GetCatalog();
        if (!catalog)
            return S_OK;
        if (auto manager = env.engine->GetViewManager()) {
            for (std::size_t i = 0; i < manager->GetViewCount(); ++i) {
                if (CVQAppViewPtr view = QueryVQAppViewI(manager->GetViewAt(i)))
                    view->OnBeforeSave();
            }
        }
        for (const CVQAppModelPtr& model : GetAppModels())
            model->OnBeforeSave();
        HRESULT hr = catalog->Save();
        if (hr == VQ_E_CAT_REPAIR_FIRST) {
            // The user chose to mend what the check found: the repair the open offers (the
            // quick one, the full one asked when that is not enough), then the save.
            CCatalogRepairOfferShellImpl offer(env);
            OfferCatalogRepair(offer, 0, nullptr, catalog, env.engine->GetCatalogDocInfo()->GetPath());
            // Declined, or a failed repair that was shown: not saved, as the user was told.
            hr = catalog->AreSavesHeld() ? VQ_E_CAT_DAMAGED : catalog->Save();
        }
        if (FAILED(hr)) {
            const CVQError why = CVQErrorGlobal::Snapshot();
            CRKLog::Instance().LogPair(RKLOG_LEVEL_ERROR, L"The catalogue was not saved", why.GetDescription());
            // A damaged catalogue that the user chose not to save over was not saved on
            // purpose; any other failure is told, or the user would think the work safe.
            if (RecoverLostCatalogUI(env))
                return hr;
            if (hr != VQ_E_CAT_DAMAGED || !catalog->HasSaveDecision())
                hr = ReportNotSaved(env, *catalog, why, hr);
        }
        env.frame->UpdateTitle();
        return hr;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"SaveCatalogUI", error);
        return error.GetCode();
    }
}

HRESULT SaveCatalogAsUI(const SCatalogUIEnv& env)
{
    const std::shared_ptr<CVQCatalog> catalog = CatalogModel()->GetCatalog();
    VQVerifyNotNull(catalog.get());
    const std::wstring path = env.engine->GetCatalogDocInfo()->GetPath();
    std::wstring target;
    if (!env.engine->GetCatalogDocInfo()->BrowseSave(true, target, LoadResStringOrThrow(kSaveAsTitle)))
        return E_ABORT;
    std::error_code error;
    if (std::filesystem::equivalent(qbwin::WideToUtf8(path), qbwin::WideToUtf8(target), error)) {
        ShowTaskMessageBox(env.Window(), LoadResStringOrThrow(kSaveAsFailedText), LoadResStringOrThrow(kSaveAsOverItselfText),
                           L"", TASKBOX_OK, QBUI::kIconExclamation);
        return E_INVALIDARG;
    }
    // The dialog asked before the file there is replaced.
    std::filesystem::remove(std::filesystem::path(qbwin::WideToUtf8(target)), error);
    const HRESULT written = RunWithWaitDialog(
        LoadResStringOrThrow(kSaveAsWaitText), [&] { return catalog->SaveCopyAs(target); }, env.Window());
    if (FAILED(written)) {
        const std::wstring why = CVQErrorGlobal::Snapshot().GetDescription();
        CRKLog::Instance().LogPair(RKLOG_LEVEL_ERROR, L"The catalogue was not saved under a new name", why);
        ShowTaskMessageBox(env.Window(), LoadResStringOrThrow(kSaveAsFailedText), why, L"", TASKBOX_OK,
                           QBUI::kIconExclamation);
        return written;
    }
    // The new file holds everything: it is the catalogue from now on, and the old one keeps
    // what it had at its last save.
    CloseCatalogUI(env);
    return OpenCatalogUI(env, target, true, {});
}

bool RecoverLostCatalogUI(const SCatalogUIEnv& env)
{
    const std::shared_ptr<CVQCatalog> catalog = CatalogModel()->GetCatalog();
    CVQError why;
    if (!catalog || !catalog->IsTransactionLost(&why))
        return false;
    const std::wstring path = env.engine->GetCatalogDocInfo()->GetPath();
    CRKLog::Instance().LogPair(RKLOG_LEVEL_ERROR, L"The catalogue's unsaved changes were lost", why.GetDescription());
    ShowTaskMessageBox(env.Window(), LoadResStringOrThrow(kChangesLostText),
                       why.GetDescription() + L"\n\n" + LoadResStringOrThrow(kOpenedAgainText), L"", TASKBOX_OK,
                       QBUI::kIconExclamation);
    CloseCatalogUI(env);
    OpenCatalogUI(env, path, true, {});
    return true;
}

void ShowCatalogList(const SCatalogUIEnv& env)
{
    const std::shared_ptr<CVQCatalog> catalog = CatalogModel()->GetCatalog();
    VQVerifyNotNull(catalog.get());
    bool shown = false;
    try {
        auto manager = env.engine->GetViewManager();
        VQVerifyNotNull(manager.get());
        RKUIMFC::CAppViewPtr view;
        std::size_t position = 0;
        if (manager->FindFirstOfKind(kAppViewCatList, position)) {
            view = manager->GetViewAt(position);
        } else if (manager->OpenView(kAppViewCatList, RKUIMFC::kViewStateTabbed, 0, &view)) {
            if (CVQAppViewPtr appView = QueryVQAppViewI(view))
                appView->Initialise(catalog);
        }
        if (view) {
            manager->ActivateView(view->GetId());
            manager->SetActiveView(view);
            if (CHostWndI* window = view->GetWnd())
                window->SetFocus();
            shown = true;
        }
    } catch (const std::exception& error) {
        CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING, L"The catalogue list could not be shown",
                                   qbwin::Utf8ToWide(error.what()));
    }
    auto viewModel = env.frame->GetISViewModel();
    SISKeyArray selected;
    if (shown && viewModel->GetSelection(nullptr, &selected))
        return;
    SISKey root;
    VQVerify(GetISRef(*LoadRootItem(*catalog), root) == 1);
    viewModel->SetSelection(root, SISKeyArray{root}, 0);
}

HRESULT AskAndRepairCatalog(const SCatalogUIEnv& env, const std::shared_ptr<CVQCatalog>& catalog,
                            const std::wstring& path)
{
    CCatalogRepairOfferShellImpl offer(env);
    if (!offer.AskRepair(0, path))
        return E_FAIL;
    return offer.RunRepair(0, nullptr, catalog);
}

HRESULT CompactCatalogWorker(const std::shared_ptr<CVQCatalog>& catalog)
{
    try {
        VQVerifyNotNull(catalog.get());
        return catalog->Compact();
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

} // namespace QBUI
