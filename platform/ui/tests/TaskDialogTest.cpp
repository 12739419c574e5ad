#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

class LinkDialog : public qbui::CTaskDialog {
public:
    using qbui::CTaskDialog::CTaskDialog;
    QStringList clicked;

protected:
    void OnHyperlinkClicked(const QString& href) override { clicked << href; }
};

struct ScopedHook {
    explicit ScopedHook(qbui::CTaskDialog::AutoAnswerHook hook) { qbui::CTaskDialog::SetAutoAnswerHook(std::move(hook)); }
    ~ScopedHook() { qbui::CTaskDialog::SetAutoAnswerHook({}); }
};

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
    dialog.AddCommonButton(qbui::kIdOk);
    bool openExternal = true;
    ScopedHook hook([&](QMessageBox& box) {
        QLabel* content = ContentLabel(box);
        ASSERT_NE(content, nullptr);
        openExternal = content->openExternalLinks();
        emit content->linkActivated(QString());
        qbui::ClickTaskDialogButton(box, qbui::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), qbui::kIdOk);
    EXPECT_FALSE(openExternal);
    EXPECT_EQ(dialog.clicked, QStringList{QString()});
}

TEST(TaskDialog, WithoutLinksTheContentIsPlainText)
{
    qbui::CTaskDialog dialog(nullptr);
    dialog.SetMainInstruction("Cannot copy");
    dialog.SetContent("<a href=\"file:///etc\">/media/x</a>");
    dialog.AddCommonButton(qbui::kIdOk);
    Qt::TextFormat format = Qt::RichText;
    ScopedHook hook([&](QMessageBox& box) {
        format = ContentLabel(box)->textFormat();
        qbui::ClickTaskDialogButton(box, qbui::kIdOk);
    });
    dialog.DoModal();
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(TaskDialog, EscapeAnswersCancelWhenTheBoxHasIt)
{
    qbui::CTaskDialog dialog(nullptr);
    dialog.SetContent("x");
    dialog.AddButton("&Retry", qbui::kIdRetry);
    dialog.AddButton("&Cancel", qbui::kIdCancel);
    ScopedHook hook([](QMessageBox& box) { box.escapeButton()->click(); });
    EXPECT_EQ(dialog.DoModal(), qbui::kIdCancel);
}

} // namespace
