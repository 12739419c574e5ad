/*
 * Repeats a readiness check on a path, asking the user between attempts, until it succeeds or the
 * user gives up. PrepareDrive drives the loop, m_ready decides, and AskForMedium shows the box and
 * returns the button's id.
 */
#include "app/shell/scan/CScanDrivePreparerShellImpl.h"

#include "core/drives/VQDriveHelpers.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

namespace QBUI {

namespace {

// Retry or Cancel, with the warning icon.
int AskForMedium(const std::wstring& path)
{
    const std::wstring instruction = LoadResStringOrThrow(CScanDrivePreparerShellImpl::kNotReadyInstruction);
    const std::wstring content = FormatStringID(CScanDrivePreparerShellImpl::kNotReadyContent, path);
    const std::wstring title = GetUICntxFactoryHolder().GetAppTitle();
    // Starts as Cancel, so that an answer that is never set ends the loop in PrepareDrive instead
    // of repeating it.
    int answer = QBUI::kIdCancel;
    RunBoxOnGuiThread(L"The drive prompt", [&] {
        QBUI::CTaskDialog dialog(GetThreadMainWindow());
        if (!title.empty())
            dialog.SetWindowTitle(QString::fromStdWString(title));
        dialog.SetMainInstruction(QString::fromStdWString(instruction));
        dialog.SetContent(QString::fromStdWString(content));
        dialog.SetMainIcon(QBUI::CTaskDialog::Icon::Warning);
        dialog.AddCommonButton(QBUI::kIdRetry);
        dialog.AddCommonButton(QBUI::kIdCancel);
        dialog.SetDefaultButton(QBUI::kIdRetry);
        answer = dialog.DoModal();
    });
    return answer;
}

} // namespace

CScanDrivePreparerShellImpl::CScanDrivePreparerShellImpl(CReadyCheck ready) : m_ready(std::move(ready))
{
    // Calling an empty std::function throws, so the default check takes its place and PrepareDrive
    // can call m_ready untested.
    if (!m_ready)
        m_ready = &CScanDrivePreparerShellImpl::IsPathReady;
}

bool CScanDrivePreparerShellImpl::IsPathReady(const std::wstring& path)
{
    // The medium is looked for only once the default preparer has accepted the path.
    return CScanDrivePreparerDefaultImpl().PrepareDrive(0, path) && IsMediaPresent(path);
}

// The window argument is ignored: the box takes its owner from GetThreadMainWindow.
bool CScanDrivePreparerShellImpl::PrepareDrive(std::uintptr_t, const std::wstring& path)
{
    // A path that is ready at once shows no box. Each Retry runs the check again, with no limit on
    // attempts; any other answer returns false.
    while (!m_ready(path)) {
        if (AskForMedium(path) != QBUI::kIdRetry)
            return false;
    }
    return true;
}

} // namespace QBUI
