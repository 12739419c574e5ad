#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

#include "core/errors/VQError.h"
#include "platform/ui/executor/GuiThread.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

constexpr const wchar_t* kProductName = L"Quillbrook";

QPointer<QWidget>& MainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The buttons of a message-box type, in order.
std::vector<int> ButtonsOfType(UINT type)
{
    switch (type & 0x0F) {
    case qbui::kMbOkCancel: return {qbui::kIdOk, qbui::kIdCancel};
    case qbui::kMbAbortRetryIgnore: return {qbui::kIdAbort, qbui::kIdRetry, qbui::kIdIgnore};
    case qbui::kMbYesNoCancel: return {qbui::kIdYes, qbui::kIdNo, qbui::kIdCancel};
    case qbui::kMbYesNo: return {qbui::kIdYes, qbui::kIdNo};
    case qbui::kMbRetryCancel: return {qbui::kIdRetry, qbui::kIdCancel};
    default: return {qbui::kIdOk};
    }
}

qbui::CTaskDialog::Icon IconOfType(UINT type)
{
    switch (type & 0xF0) {
    case qbui::kMbIconError: return qbui::CTaskDialog::Icon::Error;
    case qbui::kMbIconQuestion: return qbui::CTaskDialog::Icon::Question;
    case qbui::kMbIconWarning: return qbui::CTaskDialog::Icon::Warning;
    case qbui::kMbIconInformation: return qbui::CTaskDialog::Icon::Information;
    default: return qbui::CTaskDialog::Icon::None;
    }
}

// A plain message box on the GUI thread, owned by owner (none: without owner).
int MessageBoxOwnedBy(const std::wstring& text, UINT type, QWidget* ownerWindow)
{
    const QPointer<QWidget> owner(ownerWindow);
    int result = qbui::kIdCancel;
    RunBoxOnGuiThread(L"The message box", [&] {
        qbui::CTaskDialog box(owner.data());
        box.SetWindowTitle(QString::fromStdWString(kProductName));
        box.SetContent(QString::fromStdWString(text));
        box.SetMainIcon(IconOfType(type));
        const std::vector<int> buttons = ButtonsOfType(type);
        for (int id : buttons)
            box.AddCommonButton(id);
        const std::size_t defaultIndex = (type & qbui::kMbDefButton3) ? 2 : (type & qbui::kMbDefButton2) ? 1 : 0;
        if (defaultIndex < buttons.size())
            box.SetDefaultButton(buttons[defaultIndex]);
        result = box.DoModal();
    });
    return result;
}

// Owned by the main window when asked and the caller's thread has one (decided on the
// calling thread: a worker has no main window).
int MessageBoxOnGui(const std::wstring& text, UINT type, bool owned)
{
    return MessageBoxOwnedBy(text, type, owned ? GetThreadMainWindow() : nullptr);
}

// The window the user is acting in: the modal dialog that takes input, else the active
// window, else the main window.
QWidget* ActingWindow()
{
    if (!qbui::IsGuiThread())
        return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return GetThreadMainWindow();
}

} // namespace

void SetAppMainWindow(QWidget* window)
{
    MainWindow() = window;
}

QWidget* GetThreadMainWindow()
{
    return qbui::IsGuiThread() ? MainWindow().data() : nullptr;
}

void ShowInternalError()
{
    std::wstring text = CVQErrorGlobal::Snapshot().GetDescription();
    if (text.empty())
        text = kInternalErrorBoxText;
    MessageBoxOnGui(text, qbui::kMbOk | qbui::kMbIconError, false);
}

void ShowAppWarning(const std::wstring& text)
{
    MessageBoxOnGui(text, qbui::kMbOk | qbui::kMbIconWarning, true);
}

int ShowAppMessage(const std::wstring& text, UINT type)
{
    return MessageBoxOnGui(text, type, true);
}

void ShowActionFailure(const std::wstring& text)
{
    MessageBoxOwnedBy(text.empty() ? std::wstring(kInternalErrorBoxText) : text, qbui::kMbOk | qbui::kMbIconError,
                      ActingWindow());
}

void InstallActionFailureBoxes()
{
    SetHandlerFailureDisplay(ShowActionFailure);
}

void ShowCriticalError()
{
    const QPointer<QWidget> owner(GetThreadMainWindow());
    RunBoxOnGuiThread(L"The critical-error box", [&] {
        VQAppHlpr::CTaskDialogSupportMailHyperLink dialog(owner.data());
        dialog.AddCommonButton(qbui::kIdOk);
        dialog.SetMainIcon(qbui::CTaskDialog::Icon::Error);
        dialog.SetMainInstruction(QStringLiteral("Critical error occurred"));
        // The link needs a target for the toolkit to show it as one; any link writes the mail.
        // Without a support address there is nobody to write to: no link.
        const bool mail = !GetSupportMailAddress().empty();
        dialog.SetContent(QStringLiteral(
            "Sorry, but serious internal error occurred and catalog in memory is no valid anymore. Please, close "
            "application and launch it again.%1 Thanks!")
                              .arg(mail ? QStringLiteral(" Also please <a href=\"#support\">let us know</a> about this.")
                                        : QString()));
        dialog.SetWindowTitle(QString::fromStdWString(kProductName));
        dialog.EnableHyperlinks(true);
        dialog.DoModal();
    });
}
