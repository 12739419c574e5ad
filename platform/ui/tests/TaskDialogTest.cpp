/*
 * Runs task dialogs through DoModal with no user present. A hook receives the shown box, inspects
 * its content label or clicks a button, and that click decides the id DoModal returns. The hook
 * has to be set before DoModal, which blocks until the box closes.
 */
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

class LinkDialog : public QBUI::CTaskDialog {
public:
    using QBUI::CTaskDialog::CTaskDialog;
    QStringList clicked;

protected:
    void OnHyperlinkClicked(const QString& href) override { clicked << href; }
};

// The hook is shared by the whole process and captures a test's locals, so it is cleared when the
// test's scope ends, also after a failed assertion.
struct ScopedHook {
    explicit ScopedHook(QBUI::CTaskDialog::AutoAnswerHook hook) { QBUI::CTaskDialog::SetAutoAnswerHook(std::move(hook)); }
    ~ScopedHook() { QBUI::CTaskDialog::SetAutoAnswerHook({}); }
};

// Finds the label by the object name QMessageBox gives its informative text; null when the box has
// no such label.
QLabel* ContentLabel(QMessageBox& box)
{
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
}

TEST(TaskDialog, LinksGoToTheHandlerNeverToTheDesktop)
{
    LinkDialog dialog(nullptr);
    dialog.SetMainInstruction("Critical error occurred");
    dialog.SetContent("Please <a href=\"\">let us know</a>.");
    dialog.EnableHyperlinks(true);
    dialog.AddCommonButton(QBUI::kIdOk);
    // Starts with the value the test must not find, so a hook that never gets to the label fails
    // the check.
    bool openExternal = true;
    ScopedHook hook([&](QMessageBox& box) {
        QLabel* content = ContentLabel(box);
        // A failure leaves only the hook, not the test; the box stays open, is cancelled, and
        // DoModal answers kIdCancel.
        ASSERT_NE(content, nullptr);
        openExternal = content->openExternalLinks();
        // Stands for a click on the link. It comes before the button click, which closes the box.
        emit content->linkActivated(QString());
        QBUI::ClickTaskDialogButton(box, QBUI::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), QBUI::kIdOk);
    EXPECT_FALSE(openExternal);
    EXPECT_EQ(dialog.clicked, QStringList{QString()});
}

TEST(TaskDialog, WithoutLinksTheContentIsPlainText)
{
    QBUI::CTaskDialog dialog(nullptr);
    dialog.SetMainInstruction("Cannot copy");
    dialog.SetContent("<a href=\"file:///etc\">/media/x</a>");
    dialog.AddCommonButton(QBUI::kIdOk);
    Qt::TextFormat format = Qt::RichText;
    ScopedHook hook([&](QMessageBox& box) {
        format = ContentLabel(box)->textFormat();
        QBUI::ClickTaskDialogButton(box, QBUI::kIdOk);
    });
    dialog.DoModal();
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(TaskDialog, EscapeAnswersCancelWhenTheBoxHasIt)
{
    QBUI::CTaskDialog dialog(nullptr);
    dialog.SetContent("x");
    dialog.AddButton("&Retry", QBUI::kIdRetry);
    dialog.AddButton("&Cancel", QBUI::kIdCancel);
    // Clicks the button the box itself holds for Escape: of Retry (4) and Cancel (2) the answer
    // must be 2.
    ScopedHook hook([](QMessageBox& box) { box.escapeButton()->click(); });
    EXPECT_EQ(dialog.DoModal(), QBUI::kIdCancel);
}

} // namespace
