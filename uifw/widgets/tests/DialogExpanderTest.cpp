/*
 * Tests a helper that shrinks a dialog to the part above a marker and grows it back. Init takes
 * the widget ids of the toggle, the marker and the label holding the other caption, so the ids
 * must be set before it is called.
 */
#include "uifw/widgets/wndhelpers/CDialogExpander.h"

#include "platform/ui/widgets/WidgetIds.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A dialog laid out as its template places it: the toggle, a marker line under the part
// that stays, the more options below it.
struct OptionsDialog {
    // Declared first because the widgets below take its address as their parent, and the dialog
    // deletes them.
    QDialog dialog;
    QPushButton* toggle = new QPushButton("&More >>", &dialog);
    QFrame* marker = new QFrame(&dialog);
    QLabel* lessText = new QLabel("<< &Less", &dialog);
    QPushButton* extra = new QPushButton("Advanced", &dialog);

    OptionsDialog()
    {
        dialog.resize(300, 260);
        toggle->setGeometry(200, 10, 90, 26);
        marker->setGeometry(10, 100, 280, 2);
        lessText->setGeometry(10, 120, 100, 20);
        extra->setGeometry(10, 200, 100, 26);
        QBUI::SetWidgetId(toggle, 1101);
        QBUI::SetWidgetId(marker, 1102);
        QBUI::SetWidgetId(lessText, 1103);
    }
};

TEST(DialogExpander, TogglingCollapsesBelowTheMarkerAndBack)
{
    OptionsDialog d;
    CDialogExpander expander;
    ASSERT_TRUE(expander.Init(&d.dialog, false, 1101, 1102, 1103));
    EXPECT_FALSE(expander.IsExpanded());
    // The marker's top of 100 plus its height of 2 gives 102; the Advanced button at 200 falls
    // below the cut.
    EXPECT_EQ(d.dialog.height(), 102);
    EXPECT_EQ(d.dialog.width(), 300);
    EXPECT_EQ(d.toggle->text(), "&More >>");
    EXPECT_TRUE(d.marker->isHidden());
    EXPECT_TRUE(d.lessText->isHidden());

    expander.Toggle();
    EXPECT_TRUE(expander.IsExpanded());
    EXPECT_EQ(d.dialog.size(), QSize(300, 260));
    EXPECT_EQ(d.toggle->text(), "<< &Less");

    // Collapsing and expanding again has to return to exactly 260, not drift.
    expander.Toggle();
    expander.Toggle();
    EXPECT_EQ(d.dialog.size(), QSize(300, 260));
    EXPECT_EQ(d.toggle->text(), "<< &Less");
}

TEST(DialogExpander, StartingExpandedShowsTheLessText)
{
    OptionsDialog d;
    CDialogExpander expander;
    ASSERT_TRUE(expander.Init(&d.dialog, true, 1101, 1102, 1103));
    EXPECT_EQ(d.dialog.size(), QSize(300, 260));
    EXPECT_EQ(d.toggle->text(), "<< &Less");
    // A missing control is refused.
    CDialogExpander other;
    EXPECT_FALSE(other.Init(&d.dialog, true, 1101, 9999, 1103));
}

} // namespace
