#include "app/shell/frame/CFrameCommandBars.h"

#include "app/commands/VQItemCommandTables.h"
#include "uifw/commands/VQCommandMenu.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/ui/commands/CCommandActions.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/resources/VQResourceManager.h"
#include "uifw/widgets/commandbars/VQCommandBars.h"
#include "testsupport/ui/WidgetShots.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using QBUI::CFrameCommandBars;

class FrameCommandBarsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    // The texts of the menu bar's menus, in order.
    QStringList MenuTitles() const
    {
        QStringList titles;
        for (QAction* action : window.menuBar()->actions())
            titles << action->text();
        return titles;
    }
    // The submenu of a menu whose title is text.
    static QMenu* SubMenu(const QList<QAction*>& actions, const QString& text)
    {
        for (QAction* action : actions) {
            if (action->text() == text && action->menu())
                return action->menu();
        }
        return nullptr;
    }

    QMainWindow window;
    QBUI::CCommandActions actions;
    CFrameCommandBars bars{window, actions};
};

TEST_F(FrameCommandBarsTest, EveryShippedBarResourceLoads)
{
    auto manager = GetCurrentResourceManager();
    for (UINT id : {11301u, 11302u, 11304u, 11308u, 11309u}) {
        CMenuDesc menu;
        EXPECT_TRUE(manager->LoadMenu(menu, id)) << id;
        EXPECT_FALSE(menu.IsEmpty()) << id;
    }
    for (UINT id : {20260u, 20261u, 20262u, 20263u, 20264u, 20265u, 20266u}) {
        SToolBarDesc toolbar;
        EXPECT_TRUE(manager->LoadToolBar(toolbar, id)) << id;
        EXPECT_FALSE(toolbar.buttons.empty()) << id;
        std::wstring title;
        EXPECT_TRUE(LoadUIString(id, title)) << id;
    }
    SAcceleratorTable keys;
    ASSERT_TRUE(manager->LoadAccelerators(keys, 109));
    // Every key of the table is one the shortcuts can read.
    EXPECT_EQ(VQCmdBars::ApplyAccelerators(keys, actions), static_cast<int>(keys.keys.size()));
}

TEST_F(FrameCommandBarsTest, BarsComeFromTheirResourcesWithTheProgramsOwnControls)
{
    bars.AddToolBar(20260, false);
    bars.AddToolBar(20266, false);
    QToolBar* hidden = bars.AddToolBar(20264, true);
    bars.AddContextMenu(11309);
    bars.ReloadTexts(11301);

    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&Edit", "&View", "&Search", "&Tools", "&Help"}));
    EXPECT_EQ(bars.FindToolBar(20260)->windowTitle(), "Standard");
    EXPECT_EQ(bars.FindToolBar(20260)->actions().front(), actions.FindAction(101));
    // A button shows its command's text without the shortcut.
    EXPECT_EQ(actions.FindAction(101)->iconText(), "New Catalog");

    // The quick-search box stands where its resource puts id 775, with its hint and width,
    // followed by the options button.
    QLineEdit* edit = bars.GetQuickSearchEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(QBUI::WidgetId(edit), 775);
    EXPECT_EQ(edit->width(), 180);
    EXPECT_EQ(edit->placeholderText(), "Quick search");
    EXPECT_EQ(edit->parentWidget(), bars.FindToolBar(20266));
    auto* options = qobject_cast<QToolButton*>(bars.FindToolBar(20266)->widgetForAction(actions.FindAction(774)));
    ASSERT_NE(options, nullptr);
    // No menu carries it: its tooltip is its string's.
    EXPECT_EQ(options->toolTip(), "Search Options");

    // What the user typed survives a reload of the texts.
    edit->setText("holiday");
    bars.ReloadTexts(11302);
    EXPECT_EQ(bars.GetQuickSearchEdit()->text(), "holiday");
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&Tools", "&Help"}));

    // The view-mode button drops down menu 11304; a hidden view toolbar is not offered.
    auto* viewMode = qobject_cast<QToolButton*>(hidden->widgetForAction(actions.FindAction(231)));
    ASSERT_NE(viewMode, nullptr);
    ASSERT_NE(viewMode->menu(), nullptr);
    EXPECT_EQ(viewMode->menu()->actions().front(), actions.FindAction(232));
    EXPECT_FALSE(hidden->isVisibleTo(&window));
    EXPECT_FALSE(hidden->toggleViewAction()->isVisible());

    bars.RemoveAll();
    EXPECT_EQ(bars.FindToolBar(20260), nullptr);
    EXPECT_TRUE(window.findChildren<QToolBar*>().isEmpty());
    EXPECT_TRUE(bars.GetContextMenuIds().empty());
    EXPECT_TRUE(window.menuBar()->actions().isEmpty());
}

TEST_F(FrameCommandBarsTest, AMissingMenuIsAResourceError)
{
    EXPECT_THROW(bars.AddContextMenu(4711), CVQRCError);
    EXPECT_THROW(bars.ReloadTexts(4711), CVQRCError);
}

TEST_F(FrameCommandBarsTest, CaptionsAreLookedForInTheContextMenusFirst)
{
    bars.AddContextMenu(11308);
    bars.AddContextMenu(11309);
    bars.ReloadTexts(11302);
    std::wstring caption;
    EXPECT_TRUE(bars.FindControlCaption(10308, caption));
    EXPECT_EQ(caption, L"Close &All Tabs");
    // Only in the menu bar.
    EXPECT_TRUE(bars.FindControlCaption(102, caption));
    EXPECT_EQ(caption, L"&Open Catalog...\tCtrl+O");
    EXPECT_FALSE(bars.FindControlCaption(4711, caption));
    // Then the buttons of the toolbars, hidden ones too, and the view-mode drop-down, whose
    // controls the item lists copy into their own bars.
    EXPECT_FALSE(bars.FindControlCaption(918, caption)) << "no toolbar holds it yet";
    bars.AddToolBar(20264, true);
    const struct {
        UINT id;
        const wchar_t* caption;
    } cases[] = {{231, L"View"}, {237, L"Preview Rows"}, {918, L"Group By Box"}, {236, L"&Report"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(bars.FindControlCaption(c.id, caption)) << c.id;
        EXPECT_EQ(caption, c.caption) << c.id;
    }
}

// Every command of the item menus (the items', the bookmark folders', and the bookmark-folder
// and results views' own) has a caption in the bars of an open catalogue or a string of its
// own, and every submenu title a string: a command without one would be left out of the
// menus. The desktop actions' submenu is not called "Open" as the item's own Open is.
TEST_F(FrameCommandBarsTest, EveryCommandOfTheItemMenusHasACaption)
{
    for (UINT id : {20260u, 20261u, 20266u, 20262u, 20263u, 20264u, 20265u})
        bars.AddToolBar(id, id >= 20263u);
    bars.AddContextMenu(11308);
    bars.AddContextMenu(11309);
    bars.ReloadTexts(11301);
    const struct {
        const char* table;
        std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> info;
    } tables[] = {
        {"items", CreateItemCommandsInfo()},
        {"bookmark folders", CreateBookmarkCommandsInfo()},
        {"bookmark-folder view", CreateBkmFolderViewCommandsInfo()},
        {"results view", CreateSearchViewCommandsInfo()},
    };
    std::size_t commands = 0;
    for (const auto& t : tables) {
        for (std::size_t i = 0; i < t.info->GetCommandCount(); ++i) {
            RKUIMFC::SAppCommandInfo command;
            ASSERT_TRUE(t.info->GetCommand(i, command));
            std::wstring caption;
            EXPECT_TRUE(RKUIMFC::FindCommandCaption(bars, command.commandId, caption) && !caption.empty())
                << t.table << ": command " << command.commandId;
            if (command.submenuTitleId != 0) {
                std::wstring title;
                EXPECT_TRUE(LoadResString(command.submenuTitleId, title) && !title.empty())
                    << t.table << ": submenu title " << command.submenuTitleId;
            }
            ++commands;
        }
    }
    EXPECT_GT(commands, 25u);

    std::wstring open;
    ASSERT_TRUE(RKUIMFC::FindCommandCaption(bars, VQItemCmd::kOpenFile, open));
    std::wstring shell;
    ASSERT_TRUE(LoadResString(11102, shell));
    const auto plain = [](std::wstring text) {
        text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
        return text.substr(0, text.find(L'\t'));
    };
    EXPECT_NE(plain(open), plain(shell));
}

TEST_F(FrameCommandBarsTest, ADynamicEntryIsReplacedByItsRunEachTimeItsMenuOpens)
{
    auto recent = std::make_shared<QBUI::CDynamicMenuEntries>();
    int fills = 0;
    recent->SetFill([&fills](std::vector<SMenuItem>& menu) {
        ++fills;
        CMenuDesc::AppendCommand(menu, 57616, L"&1 discs.vqdb");
        CMenuDesc::AppendCommand(menu, 57617, L"&2 photos.vqdb");
    });
    bars.SetDynamicEntries(57616, recent);
    bars.SetDynamicEntries(301, std::make_shared<QBUI::CDynamicMenuEntries>());
    bars.ReloadTexts(11302);

    QMenu* file = SubMenu(window.menuBar()->actions(), "&File");
    ASSERT_NE(file, nullptr);
    QMenu* recentMenu = SubMenu(file->actions(), "Recent &Catalogs");
    ASSERT_NE(recentMenu, nullptr);
    for (int round = 1; round <= 2; ++round) {
        emit recentMenu->aboutToShow();
        QStringList shown;
        for (QAction* action : recentMenu->actions()) {
            if (action->isVisible())
                shown << action->text();
        }
        EXPECT_EQ(shown, (QStringList{"&1 discs.vqdb", "&2 photos.vqdb"})) << round;
        EXPECT_EQ(fills, round);
    }

    // Without a fill function the run is empty.
    QMenu* tools = SubMenu(window.menuBar()->actions(), "&Tools");
    QMenu* language = SubMenu(tools->actions(), "&Language");
    ASSERT_NE(language, nullptr);
    emit language->aboutToShow();
    const QList<QAction*> entries = language->actions();
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [](QAction* action) { return action->isVisible(); }));
}

TEST_F(FrameCommandBarsTest, APopupChoiceArrivesAsItsCommand)
{
    std::vector<int> commands;
    QObject::connect(&actions, &QBUI::CCommandActions::commandTriggered, [&commands](int id) { commands.push_back(id); });
    actions.SetStateFunction([](int) { return QBUI::SActionState{true, false}; });
    window.show();
    CMenuDesc menu;
    menu.AppendCommand(10301, L"Dock as Tab");
    menu.AppendCommand(10302, L"Dock as Pane");
    QTimer::singleShot(0, [] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        popup->actions().at(1)->trigger();
        popup->close();
    });
    bars.TrackPopupMenu(menu, SPoint{20, 20}, TPM_RIGHTBUTTON);
    EXPECT_EQ(commands, std::vector<int>{10302});
}

} // namespace
