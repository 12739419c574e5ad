/*
 * Runs file dialogs modally; a hook, when set, is queued before exec starts, so that it fires
 * inside the dialog's own event loop.
 */
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QFileDialog>
#include <QPointer>
#include <QTimer>

namespace {

std::function<void(QFileDialog&)>& ShownHook()
{
    static std::function<void(QFileDialog&)> hook;
    return hook;
}

} // namespace

void SetFileDialogShownHook(std::function<void(QFileDialog&)> hook)
{
    ShownHook() = std::move(hook);
}

int ExecFileDialog(QFileDialog& dialog)
{
    if (ShownHook()) {
        QPointer<QFileDialog> ref(&dialog);
        // The lambda keeps its own copy of the hook, so replacing the hook meanwhile does not
        // change this run.
        QTimer::singleShot(0, &dialog, [ref, hook = ShownHook()] {
            if (!ref)
                return;
            hook(*ref);
            // The hook may have closed or destroyed the dialog, hence the second test; rejecting
            // one left open lets exec return.
            if (ref && ref->isVisible())
                ref->reject();
        });
    }
    return dialog.exec();
}

bool ExecFileDialogForPath(QFileDialog& dialog, std::wstring& path)
{
    if (ExecFileDialog(dialog) != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    path = chosen.front().toStdWString();
    return true;
}
