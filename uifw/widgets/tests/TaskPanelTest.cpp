// The task panel: groups in the order added, a caption click folds and unfolds its group,
// a group that cannot collapse refuses to, a hidden caption leaves only the control, and the
// room the panel asks for.

#include "uifw/widgets/taskpanel/CTaskPanel.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct PanelWithThreeGroups {
    PanelWithThreeGroups()
    {
        panel.resize(240, 300);
        for (const char* name : {"first", "second", "third"})
            panel.AddGroup(QString::fromUtf8(name), new QLabel(QString::fromUtf8(name)));
        panel.show();
        QApplication::processEvents();
    }
    XTPExt::CTaskPanel panel;
};

TEST(TaskPanel, GroupsStackInTheOrderAddedAndOwnTheirControls)
{
    PanelWithThreeGroups p;
    ASSERT_EQ(p.panel.GetGroupCount(), 3u);
    EXPECT_EQ(p.panel.GetGroup(3), nullptr);
    int lastTop = -1;
    for (std::size_t i = 0; i < 3; ++i) {
        XTPExt::CTaskPanelGroup* group = p.panel.GetGroup(i);
        EXPECT_GT(group->y(), lastTop) << i;
        lastTop = group->y();
        EXPECT_TRUE(p.panel.isAncestorOf(group->GetControl())) << i;
        EXPECT_TRUE(group->GetControl()->isVisible()) << i;
    }
}

TEST(TaskPanel, TheCaptionFoldsAnExpandableGroupOnly)
{
    const struct {
        bool expandable;
        bool openAfterClick;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        PanelWithThreeGroups p;
        XTPExt::CTaskPanelGroup* group = p.panel.GetGroup(1);
        group->SetExpandable(c.expandable);
        int changed = 0;
        QObject::connect(group, &XTPExt::CTaskPanelGroup::expandedChanged, [&changed] { ++changed; });
        group->GetCaptionButton()->click();
        QApplication::processEvents();
        EXPECT_EQ(group->IsExpanded(), c.openAfterClick) << c.expandable;
        EXPECT_EQ(group->GetControl()->isVisible(), c.openAfterClick) << c.expandable;
        EXPECT_EQ(group->GetCaptionButton()->isChecked(), c.openAfterClick) << c.expandable;
        EXPECT_EQ(changed, c.openAfterClick ? 0 : 1) << c.expandable;
        // The group below moves up when one folds.
        if (c.expandable) {
            EXPECT_LT(p.panel.GetGroup(2)->y(), group->y() + group->GetCaptionButton()->height() + 40);
            group->GetCaptionButton()->click();
            EXPECT_TRUE(group->IsExpanded());
            EXPECT_TRUE(group->GetControl()->isVisible());
        }
    }
}

TEST(TaskPanel, AGroupThatCannotCollapseOpensAgainAndRefusesToFold)
{
    PanelWithThreeGroups p;
    XTPExt::CTaskPanelGroup* group = p.panel.GetGroup(0);
    ASSERT_TRUE(group->SetExpanded(false));
    group->SetExpandable(false);
    EXPECT_TRUE(group->IsExpanded());
    EXPECT_FALSE(group->SetExpanded(false));
    EXPECT_TRUE(group->GetControl()->isVisible());
}

TEST(TaskPanel, AHiddenCaptionLeavesTheControlAtTheGroupsTop)
{
    PanelWithThreeGroups p;
    XTPExt::CTaskPanelGroup* group = p.panel.GetGroup(0);
    group->SetCaptionVisible(false);
    QApplication::processEvents();
    EXPECT_FALSE(group->GetCaptionButton()->isVisible());
    EXPECT_TRUE(group->GetControl()->isVisible());
    EXPECT_EQ(group->GetControl()->y(), 0);
}

// The panel asks for the room its groups need: never narrower than its widest control, as
// high as its unfolded groups when it may be, and more when a group unfolds. In a dock
// that is taken out, the floating pane gets that room.
TEST(TaskPanel, ItAsksForTheRoomOfItsGroups)
{
    auto* panel = new XTPExt::CTaskPanel;
    auto* wide = new QLabel(QStringLiteral("a control that needs a good deal of room across"));
    wide->setMinimumHeight(120);
    panel->AddGroup(QStringLiteral("first"), wide);
    auto* tall = new QLabel(QStringLiteral("tall"));
    tall->setMinimumHeight(200);
    XTPExt::CTaskPanelGroup* folding = panel->AddGroup(QStringLiteral("second"), tall);
    folding->SetExpanded(false);
    QMainWindow frame;
    frame.setCentralWidget(new QLabel(QStringLiteral("centre")));
    auto* dock = new QDockWidget(QStringLiteral("pane"), &frame);
    dock->setWidget(panel);
    frame.addDockWidget(Qt::LeftDockWidgetArea, dock);
    frame.resize(400, 300);
    frame.show();
    QApplication::processEvents();

    EXPECT_GE(panel->minimumSizeHint().width(), wide->minimumSizeHint().width());
    EXPECT_GE(panel->width(), wide->minimumSizeHint().width()) << "the dock shows the whole width";
    const int folded = panel->sizeHint().height();
    EXPECT_GE(folded, 120);
    EXPECT_LT(panel->minimumSizeHint().height(), folded) << "held lower, it scrolls";
    folding->SetExpanded(true);
    QApplication::processEvents();
    EXPECT_GE(panel->sizeHint().height(), folded + 200);
}

} // namespace
