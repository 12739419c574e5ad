/*
 * Asks what to do when a save meets a damaged catalogue and turns the pressed button into the
 * save's choice. The texts are put together on the calling thread, the box runs on the GUI thread,
 * and the answer comes back through a captured local. A refusal is also kept in an atomic flag,
 * which TakeDeclined reads and clears after the save.
 */
#include "app/shell/catalog/CCatalogSaveDecisionShellImpl.h"

#include "app/shell/catalog/VQCatalogBoxes.h"
#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"

#include <QPointer>
#include <QWidget>

namespace QBUI {

namespace {

constexpr UINT kSaveQuestionCancelText = 2;
constexpr UINT kRepairAfterChangesText = 46203;

} // namespace

CCatalogSaveDecisionI::EChoice CCatalogSaveDecisionShellImpl::SaveDamaged(const std::wstring& path,
                                                                         const std::wstring& damage, bool canRepair)
{
    const QString instruction = QStringLiteral("The catalog %1 is damaged.").arg(QString::fromStdWString(path));
    QString content = QString::fromStdWString(damage);
    // The blank line is added only after a damage text, so that the content does not begin with
    // empty lines.
    if (!content.isEmpty())
        content += QStringLiteral("\n\n");
    content += QStringLiteral("Saving writes into the damaged file and can lose what is still readable in it. ");
    // Without the repair button the text must not promise a repair; resource text 46203 takes that
    // place.
    content += canRepair ? QStringLiteral("Repair mends what the check found and then saves the catalog.")
                         : LoadResQString(kRepairAfterChangesText);
    const QString cancel = LoadResQString(kSaveQuestionCancelText);
    const QPointer<QWidget> owner(m_owner);
    // Cancel until the dialog answers: if the box does not run, nothing is saved.
    int answer = kCancel;
    RunBoxOnGuiThread(L"The damaged-catalog save question", [&] {
        QBUI::CTaskDialog dialog(owner.data());
        dialog.SetWindowTitle(QString::fromStdWString(GetAppWindowTitle()));
        dialog.SetMainIcon(QBUI::CTaskDialog::Icon::Warning);
        dialog.SetMainInstruction(instruction);
        dialog.SetContent(content);
        if (canRepair)
            dialog.AddButton(QStringLiteral("Repair"), kRepair);
        dialog.AddButton(QStringLiteral("Save Anyway"), kSaveAnyway);
        dialog.AddButton(cancel, kCancel);
        // Cancel is the default, so confirming without choosing does not write into the damaged
        // file.
        dialog.SetDefaultButton(kCancel);
        answer = dialog.DoModal();
    });
    // Set anew by each question, so an earlier refusal does not outlast a later Repair or Save
    // Anyway. Any answer other than those two counts as a refusal, matching kDontSave below.
    m_declined = answer != kSaveAnyway && answer != kRepair;
    return answer == kRepair ? EChoice::kRepair : answer == kSaveAnyway ? EChoice::kSaveAnyway : EChoice::kDontSave;
}

} // namespace QBUI
