/*
 * Shows the question without an owner window and turns the button into the answer code; a result
 * other than Yes or No counts as Cancel.
 */
#include "uifw/widgets/wndhelpers/VQSaveChangesBox.h"

#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

int AskSaveChangesTaskBox(const std::wstring& text)
{
    const int button = ShowTaskMessageBox(nullptr, text, std::wstring(), GetUICntxFactoryHolder().GetAppTitle(),
                                          TASKBOX_YES_NO_CANCEL, QBUI::kIconExclamation);
    switch (button) {
    case QBUI::kIdYes: return 2;
    case QBUI::kIdNo: return 1;
    default: return 0;
    }
}
