#include "views/list/bar/CISListViewBarCtrl.h"
#include "views/list/bar/CISUICallbackImpl.h"
#include "views/list/tests/ListTestCatalog.h"
#include "views/list/tests/TestListView.h"

#include "app/models/VQISLoadHelpers.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/ui/widgets/WndMessageEvent.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CTestCommandBars.h"

#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using namespace QBUI;

namespace {

// The command bars of the main window as far as the bar needs them.
void AddViewModeControls(CTestCommandBars& bars)
{
    bars.AddControl(231, L"&View");
    const wchar_t* names[] = {L"Lar&ge Icons", L"&List", L"&Details", L"&Thumbnails", L"&Report"};
    // The id selects the name by its distance from 232, so 232 gets the first name and 236 the
    // fifth; widening the id range needs a name for each added id.
    for (UINT id = 232; id <= 236; ++id)
        bars.AddControl(id, names[id - 232]);
}

class ViewBarTest : public ::testing::Test {
protected:
    // The folder is set before the first fixture object exists, so the bar, a member built with
    // each fixture, is constructed with it in place.
    static void SetUpTestSuite() { SetRCDllFolder(QB_DATA_DIR L"/rcdll"); }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    // Finds the button by its widget id among the bar's descendants; null means SetUp made none,
    // which the test without controls relies on.
    QToolButton* ModeButton()
    {
        for (QToolButton* button : bar.findChildren<QToolButton*>()) {
            if (QBUI::WidgetId(button) == 231)
                return button;
        }
        return nullptr;
    }
    QMenu* ModeMenu()
    {
        QToolButton* button = ModeButton();
        return button ? button->menu() : nullptr;
    }
    // Gives the command id of the first checked action, or 0 when none is checked. It uses the
    // menu without a null check, so a test must first assert that ModeMenu() is there.
    UINT Checked()
    {
        for (QAction* action : ModeMenu()->actions()) {
            if (action->isChecked())
                return action->data().toUInt();
        }
        return 0;
    }

    // The bar receives the view's address, so the view is declared first: it is built before the
    // bar and destroyed after it.
    CTestListView view;
    CISListViewBarCtrl bar{&view};
    CTestCommandBars bars;
};

TEST_F(ViewBarTest, TheModeButtonSwitchesTheViewAndKeepsItsMarkOnTheActiveMode)
{
    AddViewModeControls(bars);
    bar.SetUp(&bars);
    ASSERT_NE(ModeMenu(), nullptr);
    EXPECT_EQ(ModeMenu()->actions().size(), 5);
    EXPECT_EQ(Checked(), 234u);
    // Starts away from the initial 234 and never repeats a mode in succession, so every trigger is
    // a real change; ending on 234 also proves the way back.
    for (UINT mode : {233u, 235u, 232u, 236u, 234u}) {
        for (QAction* action : ModeMenu()->actions()) {
            if (action->data().toUInt() == mode)
                action->trigger();
        }
        EXPECT_EQ(view.viewMode, mode);
        EXPECT_EQ(Checked(), mode);
    }
    // Both ids must reach the view, in this order. The list is compared before 231 is sent, so
    // that call cannot disturb it.
    EXPECT_TRUE(bar.OnCommand(918));
    EXPECT_TRUE(bar.OnCommand(237));
    EXPECT_EQ(view.displayCommands, (std::vector<UINT>{918, 237}));
    EXPECT_TRUE(bar.OnCommand(231));
    // An id the bar does not know is refused.
    EXPECT_FALSE(bar.OnCommand(100));
}

TEST_F(ViewBarTest, TheToolBarSitsSixteenPixelsFromTheRight)
{
    AddViewModeControls(bars);
    bar.SetTitle(QStringLiteral("Media"), QStringLiteral("7 items"));
    bar.SetIcon(QPixmap(16, 16));
    bar.resize(420, 40);
    bar.SetUp(&bars);
    bar.show();
    // Showing and resizing leave work in the event queue; it has to run before the geometry is
    // read.
    QApplication::processEvents();
    const QRect toolbar = bar.GetToolBar()->geometry();
    // QRect::right() is the last pixel inside, hence the + 1: at width 420 the edge lies at 404,
    // and after the resize to 600 at 584.
    EXPECT_EQ(toolbar.right() + 1, 420 - 16);
    EXPECT_EQ(toolbar.top(), (40 - toolbar.height()) / 2);
    bar.resize(600, 48);
    QApplication::processEvents();
    EXPECT_EQ(bar.GetToolBar()->geometry().right() + 1, 600 - 16);
    qbtest::SaveScreenshot(&bar, "list-viewbar");
}

TEST_F(ViewBarTest, WithoutTheMainWindowsControlThereIsNoModeButton)
{
    bar.SetUp(&bars);
    EXPECT_EQ(ModeButton(), nullptr);
    // A null pointer is accepted too, and gives the same result as bars without control 231.
    bar.SetUp(nullptr);
    EXPECT_EQ(ModeButton(), nullptr);
}

// Keeps the program messages posted to it.
class CPostTarget : public QWidget {
public:
    // Records the message number and WParam and consumes the event; other events keep the normal
    // widget handling.
    bool event(QEvent* event) override
    {
        if (event->type() == QBUI::CWndMessageEvent::EventType()) {
            auto* message = static_cast<QBUI::CWndMessageEvent*>(event);
            posted.emplace_back(message->Message(), message->WParam());
            return true;
        }
        return QWidget::event(event);
    }
    std::vector<std::pair<unsigned, std::uintptr_t>> posted;
};

using ItemMenuTest = ListTestCatalog;

TEST_F(ItemMenuTest, ItemsWithoutCommandsGetNoMenuAndPostNothing)
{
    OpenSmall();
    CTestCommandBars bars;
    CPostTarget frame;
    CISUICallbackImpl callback({[&] { return &bars; }, [&] { return &frame; }});
    auto none = std::make_shared<CVQISCol>();
    EXPECT_FALSE(callback.ShowRowContextMenu(none, nullptr, nullptr, nullptr, QPoint(5, 5)));
    EXPECT_FALSE(callback.ExecuteDefaultCommand(none, nullptr, nullptr));
    // Messages arrive through the event queue, so a wrongly posted one would only show up in the
    // check below after this call.
    QApplication::processEvents();
    EXPECT_TRUE(bars.Tracked().empty());
    EXPECT_TRUE(frame.posted.empty());
}

TEST_F(ItemMenuTest, MenuAndDefaultCommandOfTheSelectedItems)
{
    OpenSmall();
    CTestCommandBars bars;
    // Registers a control for each command the catalogue can describe, so the menu finds its
    // entries in these bars.
    auto& info = models.catalog->GetItemCommandsInfo();
    for (std::size_t i = 0; i < info.GetCommandCount(); ++i) {
        RKUIMFC::SAppCommandInfo command;
        if (info.GetCommand(i, command))
            bars.AddControl(command.commandId, L"Command " + std::to_wstring(command.commandId));
    }
    CPostTarget frame;
    CISUICallbackImpl callback({[&] { return &bars; }, [&] { return &frame; }});
    CVQISColExPtr one;
    ASSERT_EQ(CreateISColFromRefs({ids.readme}, one), S_OK);
    ASSERT_TRUE(callback.ShowRowContextMenu(one, nullptr, nullptr, nullptr, QPoint(30, 40)));
    ASSERT_EQ(bars.Tracked().size(), 1u);
    EXPECT_FALSE(bars.Tracked()[0].menu.IsEmpty());
    EXPECT_EQ(bars.Tracked()[0].point.x, 30);
    CVQISPtr kept;
    // Showing the menu for one item leaves that item as the view's selection.
    ASSERT_TRUE(models.view->GetSelectionIS(kept));
    EXPECT_EQ(kept->GetID(), static_cast<ULONGLONG>(ids.readme.id));

    CVQISColExPtr two;
    ASSERT_EQ(CreateISColFromRefs({ids.readme, ids.song}, two), S_OK);
    EXPECT_TRUE(callback.ShowRowContextMenu(two, nullptr, nullptr, nullptr, QPoint(1, 1)));
    EXPECT_FALSE(models.view->GetSelectionIS(kept));  // no single item for two

    ASSERT_TRUE(callback.ExecuteDefaultCommand(one, nullptr, nullptr));
    QApplication::processEvents();
    ASSERT_EQ(frame.posted.size(), 1u);
    EXPECT_EQ(frame.posted[0].first, 0x0111u);
    // Entry 0 is the menu tracked for the single item, entry 1 the one for two items, so the
    // posted id is compared with the default of the matching menu.
    EXPECT_EQ(frame.posted[0].second, bars.Tracked()[0].menu.GetDefaultCommand());
}

} // namespace
