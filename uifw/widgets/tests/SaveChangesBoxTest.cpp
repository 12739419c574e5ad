/*
 * Checks which number the save question returns for each button, and what the box looks like. A
 * hook answers the box in place of a user: it records title, icon and button count, then clicks.
 */
#include "uifw/widgets/wndhelpers/VQSaveChangesBox.h"

#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"

#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

TEST(SaveChangesBox, AnswersTwoForYesOneForNoZeroForCancel)
{
    GetUICntxFactoryHolder().SetAppTitle(L"Quillbrook 2.0");
    const std::pair<int, int> cases[] = {{QBUI::kIdYes, 2}, {QBUI::kIdNo, 1}, {QBUI::kIdCancel, 0}};
    for (const auto& [button, expected] : cases) {
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        // A lambda cannot capture a structured binding by plain name in C++17, hence the copy.
        QBUI::CTaskDialog::SetAutoAnswerHook([&, button = button](QMessageBox& box) {
            title = box.windowTitle();
            icon = box.icon();
            buttons = static_cast<int>(box.buttons().size());
            QBUI::ClickTaskDialogButton(box, button);
        });
        EXPECT_EQ(AskSaveChangesTaskBox(L"Save changes to \"discs.vqdb\"?"), expected);
        EXPECT_EQ(title, "Quillbrook 2.0");
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_EQ(buttons, 3);
    }
    // The hook refers to locals of the loop body, so it must not stay installed.
    QBUI::CTaskDialog::SetAutoAnswerHook({});
    GetUICntxFactoryHolder().SetAppTitle(L"");
}

} // namespace
