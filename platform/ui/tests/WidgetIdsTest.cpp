/*
 * Checks finding widgets by numeric id and the two test helpers that describe a widget: a text
 * dump of its tree and a PNG screenshot. Every test builds its own SmallDialog, whose names, ids,
 * texts and one hidden button are exactly what the expected results spell out, so a change to it
 * must be carried over to them.
 */
#include "platform/ui/widgets/WidgetIds.h"

#include "testsupport/ui/WidgetShots.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A small dialog: a group with a label and an edit, and two buttons, one of them hidden.
struct SmallDialog {
    // Must stay the first member: the others are created with it, or with the group inside it, as
    // parent. Those parents delete them, so the struct needs no destructor.
    QDialog dialog;
    QGroupBox* group = new QGroupBox("Disc", &dialog);
    QLabel* label = new QLabel("Label:", group);
    QLineEdit* edit = new QLineEdit("Holiday 2009", group);
    QPushButton* ok = new QPushButton("OK", &dialog);
    QPushButton* help = new QPushButton("Help", &dialog);

    SmallDialog()
    {
        dialog.setWindowTitle("Disc properties");
        dialog.setObjectName("props");
        edit->setObjectName("label_edit");
        auto* inner = new QHBoxLayout(group);
        inner->addWidget(label);
        inner->addWidget(edit);
        auto* outer = new QVBoxLayout(&dialog);
        outer->addWidget(group);
        outer->addWidget(ok);
        outer->addWidget(help);
        // Only the edit and the OK button get an id; the other widgets report 0, as the dump
        // expects.
        QBUI::SetWidgetId(edit, 1001);
        QBUI::SetWidgetId(ok, 1);
        // Hidden explicitly, so it stays hidden when the dialog is shown, while the other children
        // appear with their parent.
        help->hide();
    }
};

TEST(WidgetIds, ControlsAreFoundByTheirId)
{
    SmallDialog d;
    EXPECT_EQ(QBUI::FindWidgetById(&d.dialog, 1001), d.edit);
    EXPECT_EQ(QBUI::FindWidgetById(&d.dialog, 1), d.ok);
    EXPECT_EQ(QBUI::FindWidgetById(&d.dialog, 2), nullptr);
    // Id 0 means "no id": it never finds the many controls that carry none.
    EXPECT_EQ(QBUI::FindWidgetById(&d.dialog, 0), nullptr);
    EXPECT_EQ(QBUI::WidgetId(d.label), 0);
    EXPECT_EQ(QBUI::WidgetId(nullptr), 0);
}

TEST(WidgetShots, TreeDumpNamesClassIdTextAndVisibility)
{
    SmallDialog d;
    // A child counts as visible only once its window is shown, so the dump comes after this.
    d.dialog.show();
    EXPECT_EQ(qbtest::DumpWidgetTree(&d.dialog),
              "QDialog \"props\" id=0 \"Disc properties\" visible\n"
              "  QGroupBox \"\" id=0 \"Disc\" visible\n"
              "    QLabel \"\" id=0 \"Label:\" visible\n"
              "    QLineEdit \"label_edit\" id=1001 \"Holiday 2009\" visible\n"
              "  QPushButton \"\" id=1 \"OK\" visible\n"
              "  QPushButton \"\" id=0 \"Help\" hidden\n");
    // With true as the second argument the dump leaves hidden widgets out.
    EXPECT_EQ(qbtest::DumpWidgetTree(&d.dialog, true).find("Help"), std::string::npos);
}

TEST(WidgetShots, ScreenshotIsAPngOfTheWidgetsSize)
{
    SmallDialog d;
    d.dialog.resize(320, 160);
    const auto file = qbtest::SaveScreenshot(&d.dialog, "widget-ids-small-dialog");
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(file.string()), "PNG"));
    // The picture is measured in device pixels: 320 x 160 at a ratio of 2 gives 640 x 320.
    EXPECT_EQ(image.size(), d.dialog.size() * d.dialog.devicePixelRatioF());
    // Something was painted: the picture is not one flat colour.
    const QRgb first = image.pixel(0, 0);
    // Looks at every fourth pixel both ways and stops at the first that differs from the corner;
    // at a ratio of 1 that is at most 80 x 40 = 3200 pixels.
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 4)
        for (int x = 0; x < image.width() && !varied; x += 4)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied);
}

} // namespace
