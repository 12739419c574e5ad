/*
 * Builds a modal task dialog from a text, a button set, an icon and an optional check box, and
 * returns what the dialog answers. Both public functions end in ShowBox, which runs the dialog on
 * the GUI thread through RunBoxOnGuiThread while its locals carry the answer back to the calling
 * thread. They differ in where the check box text comes from: one loads it by resource id, the
 * other is given it.
 */
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/ui/executor/GuiThread.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace {

struct SCustomButton {
    const char* text;
    int id;
};

// The file-error sets carry their own buttons; these texts are not translated.
const SCustomButton kRetry{"&Retry", QBUI::kIdRetry};
const SCustomButton kSkip{"&Skip", QBUI::kIdSkip};
const SCustomButton kSkipDisk{"&Skip &Disk", QBUI::kIdSkipDisk};
const SCustomButton kOverwrite{"&Overwrite", QBUI::kIdOverwrite};
const SCustomButton kIgnore{"&Ignore", QBUI::kIdIgnore};
const SCustomButton kCancel{"&Cancel", QBUI::kIdCancel};

void AddButtons(QBUI::CTaskDialog& dialog, UINT kind)
{
    // Buttons are added in list order, so the order in each case below is the order the dialog
    // receives them.
    auto custom = [&dialog](std::initializer_list<SCustomButton> buttons) {
        for (const SCustomButton& b : buttons)
            dialog.AddButton(QString::fromUtf8(b.text), b.id);
    };
    auto common = [&dialog](std::initializer_list<int> ids) {
        for (int id : ids)
            dialog.AddCommonButton(id);
    };
    switch (kind) {
    case TASKBOX_RETRY_SKIP_SKIPDISK_CANCEL: custom({kRetry, kSkip, kSkipDisk, kCancel}); break;
    case TASKBOX_OVERWRITE_SKIP_SKIPDISK_CANCEL: custom({kOverwrite, kSkip, kSkipDisk, kCancel}); break;
    case TASKBOX_YES_NO: common({QBUI::kIdYes, QBUI::kIdNo}); break;
    case TASKBOX_OK_CANCEL: common({QBUI::kIdOk, QBUI::kIdCancel}); break;
    case TASKBOX_RETRY_SKIP_CANCEL: custom({kRetry, kSkip, kCancel}); break;
    case TASKBOX_RETRY_IGNORE_CANCEL: custom({kRetry, kIgnore, kCancel}); break;
    case TASKBOX_YES_NO_CANCEL: common({QBUI::kIdYes, QBUI::kIdNo, QBUI::kIdCancel}); break;
    // The default of a task dialog without buttons: OK.
    default: common({QBUI::kIdOk}); break;
    }
}

// An id outside these four gives a box without an icon, not an error.
QBUI::CTaskDialog::Icon IconOf(UINT iconId)
{
    switch (iconId) {
    case QBUI::kIconHand: return QBUI::CTaskDialog::Icon::Error;
    case QBUI::kIconQuestion: return QBUI::CTaskDialog::Icon::Question;
    case QBUI::kIconExclamation: return QBUI::CTaskDialog::Icon::Warning;
    case QBUI::kIconAsterisk: return QBUI::CTaskDialog::Icon::Information;
    default: return QBUI::CTaskDialog::Icon::None;
    }
}

} // namespace

// Turns a refused run into an exception, so callers need no check of their own. The name in what
// starts the error text, as in "The message box could not be shown: ...".
void RunBoxOnGuiThread(const wchar_t* what, const std::function<void()>& fn)
{
    if (!QBUI::RunOnGuiThread(fn))
        throw CVQError(E_UNEXPECTED, std::wstring(what) + L" could not be shown: the program has no window thread.");
}

namespace {

int ShowBox(QWidget* owner, const std::wstring& text, const std::wstring& content, const std::wstring& title,
            UINT kind, UINT iconId, const std::wstring* verificationText, bool& checked)
{
    // The owner may be destroyed before the GUI thread gets to the lambda; the guarded pointer
    // then yields null instead of a dangling address.
    const QPointer<QWidget> ownerRef(owner);
    int result = QBUI::kIdCancel;
    // The lambda writes to locals by reference, so it must have finished by the time this call
    // returns.
    RunBoxOnGuiThread(L"The message box", [&] {
        QBUI::CTaskDialog dialog(ownerRef.data());
        // With content, the text becomes the main instruction above it: text "Delete?" and content
        // "3 files" fill both fields. Without content, the text itself goes into the content field
        // and no main instruction is set.
        if (!content.empty()) {
            dialog.SetMainInstruction(QString::fromStdWString(text));
            dialog.SetContent(QString::fromStdWString(content));
        } else {
            dialog.SetContent(QString::fromStdWString(text));
        }
        if (!title.empty())
            dialog.SetWindowTitle(QString::fromStdWString(title));
        AddButtons(dialog, kind);
        dialog.SetMainIcon(IconOf(iconId));
        // A null pointer means no check box text is set at all, which differs from passing an
        // empty string.
        if (verificationText)
            dialog.SetVerificationText(QString::fromStdWString(*verificationText));
        result = dialog.DoModal();
        // Has to be read here, while the dialog still exists; it is destroyed when the lambda
        // ends.
        checked = dialog.IsVerificationChecked();
    });
    return result;
}

} // namespace

int ShowTaskMessageBox(QWidget* owner, const std::wstring& text, const std::wstring& content,
                       const std::wstring& title, UINT kind, UINT iconId, bool verification,
                       UINT verificationTextId, bool* verificationChecked)
{
    // Loaded on the asking thread, so that a missing string fails before anything is shown.
    const std::wstring verificationText = verification ? LoadResStringOrThrow(verificationTextId) : std::wstring();
    bool checked = false;
    const int result =
        ShowBox(owner, text, content, title, kind, iconId, verification ? &verificationText : nullptr, checked);
    // The caller's flag is written only when a check box was asked for, and is otherwise left as
    // it was.
    if (verification && verificationChecked)
        *verificationChecked = checked;
    return result;
}

int ShowTaskMessageBoxVerified(QWidget* owner, const std::wstring& text, const std::wstring& content,
                               const std::wstring& title, UINT kind, UINT iconId,
                               const std::wstring& verificationText, bool& checked)
{
    // Reset first, so the caller finds false here even if showing the box throws.
    checked = false;
    return ShowBox(owner, text, content, title, kind, iconId, &verificationText, checked);
}
