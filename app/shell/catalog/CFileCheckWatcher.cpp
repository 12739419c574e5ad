/*
 * Waits for the answer of a catalogue's file check and, when damage was found, offers to repair
 * it. WatchFileCheck polls with a timer on the GUI thread until the answer is there and no modal
 * window is up, then calls TellFileCheckAnswer once and updates the title. That function takes the
 * answer, asks the user and runs the repair. The watch ends by itself when the catalogue is closed
 * or replaced.
 */
#include "app/shell/catalog/CFileCheckWatcher.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQCatalogCheck.h"
#include "app/shell/catalog/CCatalogRepairOfferShellImpl.h"
#include "app/shell/catalog/VQCatalogBoxes.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/schema/FileDamageText.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace QBUI {

namespace {

constexpr int kWatchIntervalMs = 500;
constexpr UINT kFoundDamageText = 46212;
constexpr UINT kFoundDamageQuestion = 46213;
constexpr UINT kLaterButtonText = 46214;

// Null without a model or an open catalogue; the watch then sees a difference from its own
// catalogue and ends.
std::shared_ptr<CVQCatalog> ModelCatalog()
{
    auto model = FindAppModel<CVQAppModelCatalogImpl>();
    return model ? model->GetCatalog() : nullptr;
}

} // namespace

// S_OK or a failure code comes from a repair that was run; S_FALSE means that none was. S_FALSE
// passes SUCCEEDED, so a caller that needs to know whether a repair ran must compare the value
// itself.
HRESULT TellFileCheckAnswer(const SCatalogUIEnv& env, const std::shared_ptr<CVQCatalog>& catalog)
{
    // The answer is taken before the held saves and the damage are read, and also when no question
    // follows.
    catalog->TakeFileCheck();
    // The question is asked only while saves are held and nothing is unsaved; a catalogue with
    // unsaved changes gets no repair offer here.
    if (!catalog->AreSavesHeld() || catalog->IsModified())
        return S_FALSE;
    std::wstring told, details;
    SplitFileDamageText(catalog->GetDamage(), told, details);
    const std::wstring path = env.engine ? env.engine->GetCatalogDocInfo()->GetPath() : std::wstring();
    // Later is the starting value, so a box that did not run, like any answer but Repair, leaves
    // the file alone.
    int answer = kFoundDamageLater;
    const QPointer<QWidget> owner(env.Window());
    RunBoxOnGuiThread(L"The question on damage the file check found", [&] {
        QBUI::CTaskDialog dialog(owner.data());
        dialog.SetWindowTitle(QString::fromStdWString(GetAppTitleText()));
        dialog.SetMainIcon(QBUI::CTaskDialog::Icon::Warning);
        dialog.SetMainInstruction(QString::fromStdWString(FormatStringID(kFoundDamageText, path)));
        dialog.SetContent(QString::fromStdWString(told) + QStringLiteral("\n\n") + LoadResQString(kFoundDamageQuestion));
        if (!details.empty())
            dialog.Box().setDetailedText(QString::fromStdWString(details));
        dialog.AddButton(LoadResQString(kDamagedFileRepairText), kFoundDamageRepair);
        dialog.AddButton(LoadResQString(kLaterButtonText), kFoundDamageLater);
        dialog.SetDefaultButton(kFoundDamageRepair);
        answer = dialog.DoModal();
    });
    if (answer != kFoundDamageRepair)
        return S_FALSE;
    // The quick repair where it is enough, else the full one, without asking again.
    CCatalogRepairOfferShellImpl offer(env);
    // Only a failure code leads on to the full repair; any success code of the quick one ends
    // here.
    if (SUCCEEDED(QuickRepairAndTell(offer, 0, *catalog)))
        return S_OK;
    return FullRepairAndTell(offer, 0, nullptr, catalog);
}

void WatchFileCheck(const SCatalogUIEnv& env, const std::shared_ptr<CVQCatalog>& catalog)
{
    // The frame is needed because the timer's handler updates its title without a further test.
    if (!catalog || !catalog->IsFileCheckPending() || !env.frame)
        return;
    // Owned by the window, so the timer ends with it if the window goes first.
    auto* timer = new QTimer(env.Window());
    // A weak reference, so that waiting does not keep a closed catalogue alive.
    const std::weak_ptr<CVQCatalog> watched = catalog;
    // The environment is captured by value because the handler runs after this function has
    // returned.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, watched, env] {
        const std::shared_ptr<CVQCatalog> catalog = watched.lock();
        // Also ends the watch when the check is no longer pending, for example because its answer
        // was taken elsewhere.
        if (!catalog || catalog != ModelCatalog() || !catalog->IsFileCheckPending()) {
            timer->deleteLater();
            return;
        }
        // A scan, a repair or a question holds the catalogue while a modal window is up.
        if (!catalog->IsFileCheckAnswered() || QApplication::activeModalWidget() != nullptr)
            return;
        // Deletion is deferred because this handler runs from the timer's own signal. It does not
        // stop the timer at once, so ticks that arrive while a box below runs an event loop meet
        // the tests above.
        timer->deleteLater();
        // Qt does not carry exceptions through its event loop, so a CVQError is logged here; the
        // title is then not updated.
        try {
            TellFileCheckAnswer(env, catalog);
            env.frame->UpdateTitle();
        } catch (const CVQError& error) {
            CRKLog::Instance().LogVQError(L"WatchFileCheck", error);
        }
    });
    timer->start(kWatchIntervalMs);
}

} // namespace QBUI
