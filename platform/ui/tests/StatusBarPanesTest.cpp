#include "platform/ui/statusbar/CStatusBarPanes.h"

#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/ui/WidgetShots.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

TEST(StatusBarPanes, PanesAreFoundByIndexAndIdAndKeepTheirText)
{
    QMainWindow frame;
    auto* bar = new QBUI::CStatusBarPanes(&frame);
    frame.setStatusBar(bar);
    EXPECT_EQ(bar->AddPane(59136), 0);
    EXPECT_EQ(bar->AddProgressPane(59137, 120), 1);
    EXPECT_EQ(bar->AddPane(59138, 60), 2);
    EXPECT_EQ(bar->GetPaneCount(), 3);
    EXPECT_EQ(bar->CommandToIndex(59138), 2);
    EXPECT_EQ(bar->CommandToIndex(1), -1);

    EXPECT_TRUE(bar->SetPaneText(0, "Scanning <b>/media/disc</b>"));
    EXPECT_TRUE(bar->SetPaneText(2, "NUM"));
    EXPECT_EQ(bar->GetPaneText(0), "Scanning <b>/media/disc</b>");
    // A status text names files: it is never read as markup.
    EXPECT_EQ(static_cast<QLabel*>(QBUI::FindWidgetById(bar, 59136))->textFormat(), Qt::PlainText);

    // The progress pane holds no text; indexes past the end hold nothing.
    EXPECT_FALSE(bar->SetPaneText(1, "x"));
    EXPECT_FALSE(bar->SetPaneText(3, "x"));
    EXPECT_FALSE(bar->SetPaneText(-1, "x"));
    EXPECT_EQ(bar->GetPaneText(3), QString());
    ASSERT_NE(bar->GetProgressBar(1), nullptr);
    EXPECT_EQ(bar->GetProgressBar(0), nullptr);

    bar->GetProgressBar(1)->show();
    bar->GetProgressBar(1)->setRange(0, 10);
    bar->GetProgressBar(1)->setValue(4);
    frame.resize(500, 120);
    qbtest::SaveScreenshot(&frame, "statusbar-panes");
}

// Left panes keep their order; the one with a stretch takes the width left over, and the
// panes added later stay at the right end.
TEST(StatusBarPanes, LeftPanesShareTheWidthByTheirStretch)
{
    QMainWindow frame;
    auto* bar = new QBUI::CStatusBarPanes(&frame);
    frame.setStatusBar(bar);
    EXPECT_EQ(bar->AddLeftPane(1, 20, 0), 0);
    EXPECT_EQ(bar->AddLeftPane(2, 250, 0), 1);
    EXPECT_EQ(bar->AddLeftPane(3, 100, 1), 2);
    EXPECT_EQ(bar->AddPane(4, 60), 3);
    EXPECT_TRUE(bar->SetPaneText(2, "3 items selected"));
    frame.resize(900, 120);
    frame.show();
    QWidget* panes[4];
    for (int id = 1; id <= 4; ++id)
        panes[id - 1] = QBUI::FindWidgetById(bar, id);
    EXPECT_EQ(panes[0]->width(), 20);
    EXPECT_EQ(panes[1]->width(), 250);
    EXPECT_GT(panes[2]->width(), 300);
    EXPECT_LT(panes[0]->x(), panes[1]->x());
    EXPECT_LT(panes[1]->x(), panes[2]->x());
    EXPECT_LT(panes[2]->x(), panes[3]->x());
}

// Two stretched panes (the focused item, the selection): a long text in the first is shown
// whole while the second is empty and hidden; with both shown each keeps at least its
// width; a text longer than the window never widens it.
TEST(StatusBarPanes, AStretchedPaneShowsItsWholeTextWhileTheOtherIsEmpty)
{
    QMainWindow frame;
    auto* bar = new QBUI::CStatusBarPanes(&frame);
    frame.setStatusBar(bar);
    bar->AddLeftPane(1, 20, 0);
    bar->AddLeftPane(2, 250, 1);
    bar->AddLeftPane(3, 500, 1);
    frame.resize(1200, 120);
    frame.show();
    auto* item = static_cast<QLabel*>(QBUI::FindWidgetById(bar, 2));
    auto* selection = static_cast<QLabel*>(QBUI::FindWidgetById(bar, 3));
    const QString longText = QStringLiteral("holiday_photographs_from_the_summer_of_2019_part_two.jpg (JPEG image), 4.2 MB");
    ASSERT_GT(item->fontMetrics().horizontalAdvance(longText), 250);

    bar->SetPaneText(1, longText);
    bar->SetPaneText(2, QString());
    qbtest::PumpEvents(10);
    EXPECT_FALSE(selection->isVisible());
    EXPECT_GE(item->width(), item->fontMetrics().horizontalAdvance(longText)) << "the text is cut";

    bar->SetPaneText(2, QStringLiteral("2 items selected"));
    qbtest::PumpEvents(10);
    EXPECT_TRUE(selection->isVisible());
    EXPECT_GE(item->width(), 250);
    EXPECT_GE(selection->width(), 500);

    bar->SetPaneText(1, QString(3000, QLatin1Char('x')));
    qbtest::PumpEvents(10);
    EXPECT_LE(frame.minimumSizeHint().width(), 1200);
    EXPECT_EQ(frame.width(), 1200);
}

TEST(StatusBarPanes, WidgetPanesComeAndGoAndTheLaterPanesMoveDown)
{
    QMainWindow frame;
    auto* bar = new QBUI::CStatusBarPanes(&frame);
    frame.setStatusBar(bar);
    bar->AddPane(1);
    bar->AddPane(2, 50);
    QPointer<QPushButton> button = new QPushButton("Cancel");
    EXPECT_EQ(bar->AddWidgetPane(3, button, 50), 2);
    EXPECT_EQ(bar->AddPane(4), 3);
    EXPECT_EQ(button->parentWidget(), bar);
    EXPECT_EQ(QBUI::FindWidgetById(bar, 3), button.data());
    EXPECT_FALSE(bar->SetPaneText(2, "x"));

    EXPECT_TRUE(bar->SetPaneAlignment(3, Qt::AlignRight));
    EXPECT_TRUE(bar->RemovePane(3));
    EXPECT_TRUE(button.isNull());
    EXPECT_FALSE(bar->RemovePane(3));
    EXPECT_EQ(bar->GetPaneCount(), 3);
    EXPECT_EQ(bar->CommandToIndex(4), 2);
    EXPECT_TRUE(bar->SetPaneText(2, "last"));
    EXPECT_EQ(static_cast<QLabel*>(QBUI::FindWidgetById(bar, 4))->alignment(), Qt::AlignRight);
}

} // namespace
