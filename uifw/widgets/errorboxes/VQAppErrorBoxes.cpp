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
    case QBUI::kMbOkCancel: return {QBUI::kIdOk, QBUI::kIdCancel};
    case QBUI::kMbAbortRetryIgnore: return {QBUI::kIdAbort, QBUI::kIdRetry, QBUI::kIdIgnore};
    case QBUI::kMbYesNoCancel: return {QBUI::kIdYes, QBUI::kIdNo, QBUI::kIdCancel};
    case QBUI::kMbYesNo: return {QBUI::kIdYes, QBUI::kIdNo};
    case QBUI::kMbRetryCancel: return {QBUI::kIdRetry, QBUI::kIdCancel};
    default: return {QBUI::kIdOk};
    }
}

QBUI::CTaskDialog::Icon IconOfType(UINT type)
{
    switch (type & 0xF0) {
    case QBUI::kMbIconError: return QBUI::CTaskDialog::Icon::Error;
    case QBUI::kMbIconQuestion: return QBUI::CTaskDialog::Icon::Question;
    case QBUI::kMbIconWarning: return QBUI::CTaskDialog::Icon::Warning;
    case QBUI::kMbIconInformation: return QBUI::CTaskDialog::Icon::Information;
    default: return QBUI::CTaskDialog::Icon::None;
    }
}

// A plain message box on the GUI thread, owned by owner (none: without owner).
int MessageBoxOwnedBy(const std::wstring& text, UINT type, QWidget* ownerWindow)
{
    const QPointer<QWidget> owner(ownerWindow);
    int result = QBUI::kIdCancel;
    RunBoxOnGuiThread(L"The message box", [&] {
        QBUI::CTaskDialog box(owner.data());
        box.SetWindowTitle(QString::fromStdWString(kProductName));
        box.SetContent(QString::fromStdWString(text));
        box.SetMainIcon(IconOfType(type));
        const std::vector<int> buttons = ButtonsOfType(type);
        for (int id : buttons)
            box.AddCommonButton(id);
        const std::size_t defaultIndex = (type & QBUI::kMbDefButton3) ? 2 : (type & QBUI::kMbDefButton2) ? 1 : 0;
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
    if (!QBUI::IsGuiThread())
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
    return QBUI::IsGuiThread() ? MainWindow().data() : nullptr;
}

void ShowInternalError()
{
    std::wstring text = CVQErrorGlobal::Snapshot().GetDescription();
    if (text.empty())
        text = kInternalErrorBoxText;
    MessageBoxOnGui(text, QBUI::kMbOk | QBUI::kMbIconError, false);
}

void ShowAppWarning(const std::wstring& text)
{
    MessageBoxOnGui(text, QBUI::kMbOk | QBUI::kMbIconWarning, true);
}

int ShowAppMessage(const std::wstring& text, UINT type)
{
    return MessageBoxOnGui(text, type, true);
}

void ShowActionFailure(const std::wstring& text)
{
    MessageBoxOwnedBy(text.empty() ? std::wstring(kInternalErrorBoxText) : text, QBUI::kMbOk | QBUI::kMbIconError,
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
        dialog.AddCommonButton(QBUI::kIdOk);
        dialog.SetMainIcon(QBUI::CTaskDialog::Icon::Error);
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
