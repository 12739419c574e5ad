/*
 * Drives a real main frame through its calls, window messages and actions, and checks its title,
 * menus, toolbars, panes, views and layout file. The fixture builds new models, an engine and a
 * frame for each test, registers the models globally and removes them again in TearDown; the
 * services start once. A test that needs a catalogue calls CreateCatalog, and OpenCatalogLayout as
 * well when it needs the views, because the first does not do the second. Messages are posted, so
 * their effect can be checked only after PumpEvents.
 */
#include "app/shell/frame/CMainFrame.h"

#include "app/core/VQISRefHelpers.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/queue/CVQEngEventsProc.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CFrameCommandBars.h"
#include "app/shell/frame/VQCommandIcons.h"
#include "app/shell/layout/CLayoutFile.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/resources/VQResources.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "catalog/vfolders/UserItems.h"
#include "platform/ui/commands/CCommandActions.h"
#include "platform/win/StrConv.h"
#include "platform/ui/events/WidgetMsg.h"
#include "platform/ui/statusbar/CStatusBarPanes.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/ui/widgets/WndMessageEvent.h"
#include "services/commands/breakers/CVQWndBreaker.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CTestController.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using QBUI::CMainFrame;

// Counts the program messages a widget gets.
class CMessageProbe : public QWidget {
public:
    using QWidget::QWidget;
    // Keyed by message number. Reading a number that never came gives 0, so a test can compare an
    // entry without looking it up first.
    std::map<unsigned, int> received;

protected:
    // The type check comes first because the cast is valid for this event type only. The event is
    // counted and still passed on to QWidget, so the probe takes nothing away from normal
    // handling.
    bool event(QEvent* event) override
    {
        if (event->type() == QBUI::CWndMessageEvent::EventType())
            ++received[static_cast<QBUI::CWndMessageEvent*>(event)->Message()];
        return QWidget::event(event);
    }
};

// gtest makes a new fixture object for each test, so no catalogue, selection or frame carries over
// from one test to the next.
class MainFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The local static keeps the start to one run per process, even when the suite is
        // repeated; a failed start is remembered and fails the assertion again.
        static const bool started = InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
        ASSERT_TRUE(started);
    }

    // Resources, models and engine are ready before the frame is built, since the frame gets the
    // engine in its constructor and loads its bars in Create. If an assertion fails here, gtest
    // skips the test body but still runs TearDown.
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        SetAppModels({catalog, view});
        engine->Init(settingsFile);
        frame = std::make_unique<CMainFrame>(engine, settingsFile);
        ASSERT_TRUE(frame->Create());
        frame->resize(900, 600);
    }

    void TearDown() override
    {
        // Both hooks are static state that outlives a test, and the ones the tests install capture
        // locals by reference. Those locals are gone by now, so the hooks are removed before
        // anything else happens.
        SetFileDialogShownHook({});
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        // The frame goes while the engine and the models still exist. A test may have reset it
        // already; a second reset of an empty pointer does nothing.
        frame.reset();
        catalog->OnAppExit();
        ClearAppModels();
        SetRCDllFolder(L"");
    }

    // The positions in the frame's chain of the controllers that handle the command (code
    // CN_COMMAND) or its state (CN_UPDATE_COMMAND_UI).
    std::vector<std::size_t> HandlersOf(UINT id, int code) const
    {
        std::vector<std::size_t> handlers;
        const std::vector<RKMVC::CControllerPtr> children = frame->GetControllerChain().GetChildren();
        for (std::size_t i = 0; i < children.size(); ++i) {
            SCmdHandlerInfo info;
            // With a handler info passed, the call follows the MFC convention: it reports who
            // would handle the command and does not run it. That is what lets a test probe
            // thousands of ids without side effects.
            if (children[i]->OnCmdMsg(id, code, nullptr, &info))
                handlers.push_back(i);
        }
        return handlers;
    }

    // A catalogue made by the catalogue model, as the catalogue commands do it.
    void CreateCatalog(const std::string& name = "my.vqdb")
    {
        // An assertion that fails in this helper leaves the helper only, and the calling test goes
        // on with root still null.
        ASSERT_EQ(catalog->CreateCatalog(dir.WPath(name)), S_OK);
        // The path goes into the engine's document info by hand, because the call above speaks to
        // the model alone.
        engine->GetCatalogDocInfo()->SetPath(dir.WPath(name));
        ASSERT_EQ(catalog->GetCatalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    }

    // Needs CreateCatalog first, for the module and for root. The item gets its type and
    // attributes before it is attached, so it enters the tree complete.
    CVQISPtr AddFile(const std::wstring& name, ULONGLONG size)
    {
        auto module = catalog->GetCatalog()->GetISModule();
        CVQISPtr item;
        EXPECT_EQ(module->CreateIS(item), S_OK);
        CVQISImplExPtr impl;
        EXPECT_TRUE(AsISImplEx(item, impl));
        EXPECT_TRUE(SUCCEEDED(AttachISPD(*impl, GetISPDPool().GetByName(L"DrvFSGenericFile"))));
        // Both attributes start with the same name. The rename test changes the first alone and
        // expects the pane to follow, so the pane's text depends on that one.
        PutISStringAttr(*impl, L"SDAAls", name);
        PutISStringAttr(*impl, L"SDARPart", name);
        PutISUInt64Attr(*impl, L"FileSize", size);
        EXPECT_EQ(module->AttachIS(root, item), S_OK);
        return item;
    }

    static SISKey KeyOf(const CVQISPtr& item)
    {
        SISKey key;
        // A result other than 1 is recorded as a failure, but the key is returned all the same, so
        // the test continues with whatever it holds.
        EXPECT_EQ(GetISRef(*item, key), 1);
        return key;
    }

    QString PaneText(int id) const
    {
        QBUI::CStatusBarPanes* bar = frame->GetStatusBarPanes();
        // Goes from the pane's id to its index on each call, so the tests do not depend on where a
        // pane stands in the bar.
        return bar->GetPaneText(bar->CommandToIndex(id));
    }

    QStringList MenuTitles() const
    {
        QStringList titles;
        // Takes the actions without asking whether they are visible, so a menu missing from the
        // result is really out of the bar and not just hidden. The texts keep their mnemonic "&".
        for (QAction* action : frame->menuBar()->actions())
            titles << action->text();
        return titles;
    }

    std::vector<UINT> VisibleToolBars() const
    {
        std::vector<UINT> ids;
        for (UINT id : frame->GetFrameCommandBars().GetToolBarIds()) {
            // isVisibleTo asks whether the bar would show if the frame did. Most tests never show
            // the frame, and isVisible would then be false for every bar.
            if (frame->GetFrameCommandBars().FindToolBar(id)->isVisibleTo(frame.get()))
                ids.push_back(id);
        }
        return ids;
    }

    // The tabs of the tab strip, left to right: title and the page's name ("tab<view id>").
    QStringList Tabs() const
    {
        QStringList tabs;
        auto* strip = frame->findChild<QTabWidget*>();
        // The null check is part of the loop condition: with no tab strip in the frame the list
        // comes back empty.
        for (int i = 0; strip && i < strip->count(); ++i)
            tabs << strip->tabText(i) + "/" + strip->widget(i)->objectName();
        return tabs;
    }

    static std::string LayoutBytes()
    {
        // A missing file gives an empty string and no failure, so a caller has to check the size
        // before it compares. Binary mode keeps the bytes as they are on disk.
        std::ifstream in(qbwin::WideToUtf8(QBUI::CLayoutFile::GetLayoutFilePath()), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The order of the members matters: config uses dir, and the settings object is made after the
    // variable is set. Destruction runs backwards, so the folder outlives the objects declared
    // after it.
    ScopedTempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", (dir.Path() / "config").string()};
    CVQSettingsFilePtr settingsFile =
        std::make_shared<CVQSettingsFileRegImpl>(HKEY_CURRENT_USER, L"software\\Quillbrook");
    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    // The view model and the engine share this one executor, so stopping it in a test affects
    // both.
    std::shared_ptr<CGuiExecutorManualImpl> executor = std::make_shared<CGuiExecutorManualImpl>();
    std::shared_ptr<CVQAppModelCatalogImpl> catalog = std::make_shared<CVQAppModelCatalogImpl>(settings);
    std::shared_ptr<CVQAppModelISViewImpl> view = std::make_shared<CVQAppModelISViewImpl>(executor);
    std::shared_ptr<CVQUIEngine> engine = std::make_shared<CVQUIEngine>(executor);
    std::unique_ptr<CMainFrame> frame;
    // Null until CreateCatalog fills it with the root that AddFile and the folder tests attach to.
    CVQISPtr root;
};

TEST_F(MainFrameTest, TitleNamesTheOpenCatalogueAndMarksAChange)
{
    EXPECT_EQ(frame->windowTitle(), "Quillbrook");
    CreateCatalog();
    // A save brings the new catalogue to an unmodified state, so the first title is expected
    // without the star.
    ASSERT_EQ(catalog->GetCatalog()->Save(), S_OK);
    ASSERT_FALSE(IsAnyModelModified());
    frame->UpdateTitle();
    // The space at the end belongs to the expected text once a catalogue is open; the title
    // without one has none.
    EXPECT_EQ(frame->windowTitle(), "my.vqdb - Quillbrook ");

    ASSERT_EQ(AddVirtualFolder(L"Photos", root), S_OK);
    ASSERT_TRUE(IsAnyModelModified());
    // The frame observes every model: a message of any of them refreshes the title.
    view->Notify(0, nullptr);
    EXPECT_EQ(frame->windowTitle(), "my.vqdb* - Quillbrook ");
    // Saving clears the modified state, and the message after it brings the title up to date. It
    // comes from the catalogue model this time, where the earlier one came from the selection
    // model.
    ASSERT_EQ(catalog->GetCatalog()->Save(), S_OK);
    catalog->Notify(0, nullptr);
    EXPECT_EQ(frame->windowTitle(), "my.vqdb - Quillbrook ");
}

TEST_F(MainFrameTest, CommandBarsFollowTheCatalogueState)
{
    const QStringList none{"&File", "&Tools", "&Help"};
    EXPECT_EQ(MenuTitles(), none);
    // Toolbar 20262 belongs to the state without a catalogue: it is replaced by three others on
    // opening and comes back on closing.
    EXPECT_EQ(VisibleToolBars(), std::vector<UINT>{20262});
    EXPECT_TRUE(frame->IsStartPageShown());

    CreateCatalog();
    ASSERT_EQ(frame->OpenCatalogLayout(catalog->GetCatalog()), S_OK);
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&Edit", "&View", "&Search", "&Tools", "&Help"}));
    EXPECT_EQ(VisibleToolBars(), (std::vector<UINT>{20260, 20261, 20266}));
    EXPECT_FALSE(frame->IsStartPageShown());
    EXPECT_TRUE(frame->IsCatalogOpen());
    // The views' own toolbars are there, hidden; the context menus are loaded.
    for (UINT id : {20264u, 20265u, 20263u})
        EXPECT_NE(frame->GetFrameCommandBars().FindToolBar(id), nullptr) << id;
    EXPECT_EQ(frame->GetFrameCommandBars().GetContextMenuIds(), (std::vector<UINT>{11308, 11309}));

    frame->CloseCatalogLayout();
    EXPECT_EQ(MenuTitles(), none);
    EXPECT_EQ(VisibleToolBars(), std::vector<UINT>{20262});
    EXPECT_TRUE(frame->IsStartPageShown());
    EXPECT_FALSE(frame->IsCatalogOpen());
    // Closing the layout must also take the views out of the manager, not just hide them.
    EXPECT_EQ(engine->GetViewManager()->GetViewCount(), 0u);
}

TEST_F(MainFrameTest, SelectionFillsTheSelectionPanes)
{
    CreateCatalog();
    const CVQISPtr a = AddFile(L"a.txt", 1024);
    const CVQISPtr b = AddFile(L"b.txt", 2048);

    // The arguments are the focused key, the selected keys and the sender's hint; 0 is not the
    // frame's own hint, so the frame reacts. One selected item fills the focus pane and leaves the
    // selection pane empty.
    view->SetSelection(KeyOf(a), {KeyOf(a)}, 0);
    EXPECT_TRUE(PaneText(CMainFrame::kPaneFocusedItem).startsWith("a.txt (")) << PaneText(CMainFrame::kPaneFocusedItem).toStdString();
    EXPECT_EQ(PaneText(CMainFrame::kPaneSelection), "");

    view->SetSelection(KeyOf(b), {KeyOf(a), KeyOf(b)}, 0);
    EXPECT_TRUE(PaneText(CMainFrame::kPaneFocusedItem).startsWith("b.txt (")) << PaneText(CMainFrame::kPaneFocusedItem).toStdString();
    // 1024 + 2048 = 3072 bytes, and 3072 / 1024 gives the 3.00 KB.
    EXPECT_EQ(PaneText(CMainFrame::kPaneSelection), "2 items selected, 3.00 KB in total");

    // The frame's own changes do not come back to it.
    view->SetSelection(KeyOf(a), {KeyOf(a)}, CMainFrame::kSenderHint);
    // A single selected item would have emptied this pane, as the first step showed, so the old
    // text proves that the frame skipped the change.
    EXPECT_EQ(PaneText(CMainFrame::kPaneSelection), "2 items selected, 3.00 KB in total");
}

TEST_F(MainFrameTest, AChangeOfTheFocusedItemShowsInItsPane)
{
    CreateCatalog();
    const CVQISPtr a = AddFile(L"a.txt", 1024);
    const CVQISPtr b = AddFile(L"b.txt", 2048);
    view->SetSelection(KeyOf(a), {KeyOf(a)}, 0);

    CVQISImplExPtr impl;
    ASSERT_TRUE(AsISImplEx(a, impl));
    // The name changes before either message is sent. If the frame refreshed the pane for b's
    // message too, the pane would already read "renamed.txt" at the first check.
    PutISStringAttr(*impl, L"SDAAls", L"renamed.txt");
    // A change of another item leaves the pane; one of the focused item (a rename) shows.
    CVQMVCMsgISChangedImpl other(*b, 0, 0);
    view->Notify(0, &other);
    EXPECT_TRUE(PaneText(CMainFrame::kPaneFocusedItem).startsWith("a.txt (")) << PaneText(CMainFrame::kPaneFocusedItem).toStdString();
    CVQMVCMsgISChangedImpl renamed(*a, 0, 0);
    view->Notify(0, &renamed);
    EXPECT_TRUE(PaneText(CMainFrame::kPaneFocusedItem).startsWith("renamed.txt (")) << PaneText(CMainFrame::kPaneFocusedItem).toStdString();
}

TEST_F(MainFrameTest, ProgressPanesComeAndGo)
{
    QBUI::CStatusBarPanes* bar = frame->GetStatusBarPanes();
    // Indices count from 0, so the three fixed panes are 0 to 2 and the first progress pane gets
    // index 3, as checked below.
    EXPECT_EQ(bar->GetPaneCount(), 3);
    VQAppCore::SProgressPanes panes;
    ASSERT_TRUE(frame->AddProgressPanes(panes));
    EXPECT_EQ(panes.statusBar, bar);
    EXPECT_EQ(panes.textPane, 3);
    EXPECT_EQ(panes.progressBar, bar->GetProgressBar(bar->CommandToIndex(CMainFrame::kPaneProgressBar)));
    auto* cancel = qobject_cast<QPushButton*>(QBUI::FindWidgetById(bar, CMainFrame::kPaneProgressCancel));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    // Without focus a click on Cancel leaves the keyboard with the view the user was working in.
    EXPECT_EQ(cancel->focusPolicy(), Qt::NoFocus);

    frame->RemoveProgressPanes();
    EXPECT_EQ(bar->GetPaneCount(), 3);
    // The pane count alone would miss a widget left behind in the bar, so each id is looked up as
    // well.
    for (int id : {CMainFrame::kPaneProgressText, CMainFrame::kPaneProgressBar, CMainFrame::kPaneProgressCancel})
        EXPECT_EQ(QBUI::FindWidgetById(bar, id), nullptr) << id;
}

// The Cancel of the progress panes is the frame's command 23372, which breaks the operations
// shown there.
TEST_F(MainFrameTest, ProgressCancelBreaksTheOperationShown)
{
    VQAppCore::CUIOperationsManagerPtr operations = engine->GetUIOperations();
    ASSERT_NE(operations, nullptr);
    // The breaker and the operation below are both given the number 1. No pointer to the breaker
    // is handed over, yet the click must reach it.
    CVQWndBreaker load(1);
    std::uint64_t id = 0;
    ASSERT_EQ(operations->BeginOperation(L"Loading thumbnails", 1, id), S_OK);
    // AddProgressPanes is not called here: beginning the operation has to bring up the panes by
    // itself.
    auto* cancel = qobject_cast<QPushButton*>(QBUI::FindWidgetById(frame->GetStatusBarPanes(), CMainFrame::kPaneProgressCancel));
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(load.IsBroken());
    cancel->click();
    EXPECT_TRUE(load.IsBroken());
    // A cancelled operation still has to be ended. EndOperation accepts it and takes the panes
    // away, which the last check confirms through the missing button.
    EXPECT_EQ(operations->EndOperation(id), S_OK);
    EXPECT_EQ(QBUI::FindWidgetById(frame->GetStatusBarPanes(), CMainFrame::kPaneProgressCancel), nullptr);
}

TEST_F(MainFrameTest, ActivateCatalogTreeMessageActivatesTheTreeView)
{
    CreateCatalog();
    ASSERT_EQ(frame->OpenCatalogLayout(catalog->GetCatalog()), S_OK);
    qbtest::PumpEvents(); // the default layout activates the tree once it is up
    auto manager = engine->GetViewManager();
    std::size_t list = 0;
    // Kind 1 is the list and kind 2, expected at the end, the tree. The list is made active first,
    // since the default layout has already activated the tree and the message would otherwise
    // change nothing visible.
    ASSERT_TRUE(manager->FindFirstOfKind(1, list));
    const RKUIMFC::CAppViewPtr listView = manager->GetViewAt(list);
    manager->SetActiveView(listView);
    RKUIMFC::CAppViewPtr before;
    ASSERT_TRUE(manager->GetActiveView(before));
    ASSERT_EQ(before, listView);

    QBUI::PostWidgetMsg(frame.get(), {CMainFrame::kMsgActivateCatalogTree, 0, 0});
    qbtest::PumpEvents();
    RKUIMFC::CAppViewPtr active;
    ASSERT_TRUE(manager->GetActiveView(active));
    std::size_t index = 0;
    ASSERT_TRUE(manager->FindViewIndex(active, index));
    EXPECT_EQ(manager->GetViewKindAt(index), 2);
}

TEST_F(MainFrameTest, ProgramMessagesDrainTheEngineEventsAndRunTheUpdateCheck)
{
    // With the GUI loop gone an event waits in the queue until the frame drains it.
    auto processor = engine->GetEngineEventsProc();
    executor->Stop();
    processor->Enqueue(std::make_shared<CVQMVCMsgISChangedImpl>(SISChangeRecords{{{1, 0}, 1, 0}}), false);
    // Proves that the event really waits; without this check, the 0 after draining could also mean
    // that it had never been queued.
    ASSERT_EQ(processor->GetQueuedCount(), 1u);
    QBUI::PostWidgetMsg(frame.get(), {CMainFrame::kMsgDrainEngineEvents, 0, 0});
    qbtest::PumpEvents();
    EXPECT_EQ(processor->GetQueuedCount(), 0u);

    // The update check does nothing until one is installed.
    QBUI::PostWidgetMsg(frame.get(), {CMainFrame::kMsgCheckForUpdate, 0, 0});
    // Delivers the first message before a check is installed. Were it still pending, the later
    // pump would hand it to the new check and the count would be 2.
    qbtest::PumpEvents();
    int checks = 0;
    frame->SetUpdateCheck([&checks] { ++checks; });
    QBUI::PostWidgetMsg(frame.get(), {CMainFrame::kMsgCheckForUpdate, 0, 0});
    qbtest::PumpEvents();
    EXPECT_EQ(checks, 1);
}

TEST_F(MainFrameTest, ThemeAndLanguageMessagesReachEveryDescendant)
{
    // One probe is a direct child of the frame, the other sits two levels down inside the status
    // bar, so a message sent to direct children alone would miss it. Their parents own and delete
    // them.
    auto* outer = new CMessageProbe(frame.get());
    auto* inner = new CMessageProbe(new QWidget(frame->GetStatusBarPanes()));
    frame->OnThemeChanged();
    frame->ReloadUITexts(false);
    qbtest::PumpEvents();
    for (CMessageProbe* probe : {outer, inner}) {
        // Exactly 1 rules out both a widget that was missed and one that was reached twice on
        // different ways through the tree.
        EXPECT_EQ(probe->received[CMainFrame::kMsgThemeChanged], 1);
        EXPECT_EQ(probe->received[QBUI::kMsgLanguageChanged], 1);
    }
}

TEST_F(MainFrameTest, EveryCommandReachesExactlyOneControllerAndAnUnknownOneTheFrame)
{
    // Each entry names who ran and for which id: 0 to 2 for the controllers added below, -1 for
    // the frame's own map.
    std::vector<std::pair<int, UINT>> runs;
    // Ids that no controller of the frame's own handles (checked: the chain offers commands
    // in the order of adding, so the frame's own controllers come first).
    const UINT owned[][2] = {{4701, 4702}, {4704, 4703}, {4705, 4706}};
    // A controller already in the chain would be asked before the ones added below and would take
    // the command from them, so the ids must be free for both codes.
    for (const auto& ids : owned)
        for (UINT id : ids)
            for (int code : {CN_COMMAND, CN_UPDATE_COMMAND_UI})
                ASSERT_TRUE(HandlersOf(id, code).empty()) << id;
    for (int c = 0; c < 3; ++c) {
        // The array decays in the capture, so ids points into owned; controller 1, for example,
        // gets 4704 and 4703. The handlers copy c and id and do not depend on that pointer, but
        // they write to runs by reference.
        frame->AddController(std::make_shared<CTestController>([&runs, c, ids = owned[c]](CTestController& controller) {
            for (int i = 0; i < 2; ++i) {
                const UINT id = ids[i];
                controller.GetMsgMap().AddCommand(id, [&runs, c, id] { runs.emplace_back(c, id); });
            }
        }));
    }
    const UINT unknown = 4711;
    // No controller has this id, so the command has to pass the whole chain before the frame's map
    // gets it.
    frame->GetFrameMsgMap().AddCommand(unknown, [&runs, unknown] { runs.emplace_back(-1, unknown); });
    // The frame's own handler of a controller's id is never reached.
    frame->GetFrameMsgMap().AddCommand(4704, [&runs] { runs.emplace_back(-1, 4704); });
    // The update pass enables what a controller or the frame handles, and nothing else.
    const UINT unhandled = 4712;
    // Fetched before the update pass, its result unused, so that the pass has an action for this
    // id to decide on.
    frame->GetCommandActions().Action(static_cast<int>(unhandled));
    frame->GetCommandActions().UpdateAll();
    EXPECT_FALSE(frame->GetCommandActions().Action(static_cast<int>(unhandled))->isEnabled());

    for (int c = 0; c < 3; ++c) {
        for (UINT id : owned[c]) {
            // Emptied before each trigger, so that the comparison also fails when a second handler
            // runs after the right one. For 4704 the only entry may be {1, 4704}, although the
            // frame's map holds a handler for it too.
            runs.clear();
            frame->GetCommandActions().Action(static_cast<int>(id))->trigger();
            EXPECT_EQ(runs, (std::vector<std::pair<int, UINT>>{{c, id}})) << id;
        }
    }
    runs.clear();
    frame->GetCommandActions().Action(static_cast<int>(unknown))->trigger();
    EXPECT_EQ(runs, (std::vector<std::pair<int, UINT>>{{-1, unknown}}));

    // A command posted as a window message (the start page's links) takes the same road.
    runs.clear();
    QBUI::PostWidgetMsg(frame.get(), {WM_COMMAND, 4702, 0});
    qbtest::PumpEvents();
    // 4702 is the second id of the first row, hence controller 0.
    EXPECT_EQ(runs, (std::vector<std::pair<int, UINT>>{{0, 4702}}));
}

TEST_F(MainFrameTest, ACommandOfTwoControllersRunsInTheOneTheFrameAddedFirst)
{
    // Every command and command state that more than one of the frame's controllers handles,
    // with the controllers' positions in the order the frame adds them (0 items, 1 common,
    // 2 catalogue, 3 views, 4 editing, 5 search).
    using Key = std::pair<UINT, int>;
    std::map<Key, std::vector<std::size_t>> shared;
    // Covers the 16-bit range that a command id has in WM_COMMAND, apart from 0. HandlersOf only
    // asks, so no command runs.
    for (UINT id = 1; id < 0x10000; ++id) {
        for (int code : {CN_COMMAND, CN_UPDATE_COMMAND_UI}) {
            const std::vector<std::size_t> handlers = HandlersOf(id, code);
            if (handlers.size() > 1)
                shared[{id, code}] = handlers;
        }
    }
    // Empty means that no two controllers share a command or its state. A deliberate overlap has
    // to be entered here: an id that controllers 1 and 3 both handle needs {1, 3} under its id and
    // code.
    const std::map<Key, std::vector<std::size_t>> expected = {};
    EXPECT_EQ(shared, expected);
    // The chain answers each with the first of them, in every build.
    const std::vector<RKMVC::CControllerPtr> children = frame->GetControllerChain().GetChildren();
    // Matches the six positions listed above and guards the indexing below. A controller added to
    // the frame changes this number.
    ASSERT_EQ(children.size(), 6u);
    for (const auto& [key, handlers] : shared) {
        SCmdHandlerInfo info;
        ASSERT_EQ(frame->GetControllerChain().OnCmdMsg(key.first, key.second, nullptr, &info), TRUE) << key.first;
        // HandlersOf walks the chain from the start, so front() is the lowest position and must be
        // the target that the chain itself reports.
        EXPECT_EQ(info.target, static_cast<CMsgTarget*>(children[handlers.front()].get())) << key.first;
    }
}

TEST_F(MainFrameTest, CloseWithAModifiedCatalogue)
{
    CreateCatalog();
    ASSERT_EQ(frame->OpenCatalogLayout(catalog->GetCatalog()), S_OK);
    ASSERT_EQ(AddVirtualFolder(L"Photos", root), S_OK);
    ASSERT_TRUE(IsAnyModelModified());
    // The checks of isVisible after a refused close mean something only if the window was shown
    // before.
    frame->show();
    const std::size_t views = engine->GetViewManager()->GetViewCount();

    int asked = 0;
    // The hook reads answer and the save handler reads saved by reference, so the steps below
    // change the behaviour by assigning to them, without installing either again.
    int answer = QBUI::kIdCancel;
    QBUI::CTaskDialog::SetAutoAnswerHook([&](QMessageBox& box) {
        ++asked;
        EXPECT_EQ(box.text(), "The catalog has changed. Do you want to save the changes?");
        QBUI::ClickTaskDialogButton(box, answer);
    });
    bool saved = false;
    int saves = 0;
    frame->SetSaveHandler([&] {
        ++saves;
        return saved;
    });

    // Cancel changes nothing.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(asked, 1);
    // Cancel must end the closing before the save handler is reached.
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->IsCatalogOpen());
    EXPECT_EQ(engine->GetViewManager()->GetViewCount(), views);

    // Yes with a save that fails keeps the window and the catalogue open.
    answer = QBUI::kIdYes;
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->IsCatalogOpen());
    EXPECT_EQ(engine->GetViewManager()->GetViewCount(), views);

    // Yes with a save that succeeds closes the layout and the window.
    saved = true;
    // The handler only reports success and saves nothing, so the catalogue is still modified and
    // the question comes again; the second call of the handler shows it.
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(frame->IsCatalogOpen());
    EXPECT_EQ(engine->GetViewManager()->GetViewCount(), 0u);
}

TEST_F(MainFrameTest, TheMainWindowsCommandBarsAreFoundWhileItIsThere)
{
    CCommandBarsI* bars = nullptr;
    ASSERT_TRUE(GetMainFrameCommandBars(bars));
    EXPECT_EQ(bars, &frame->GetFrameCommandBars());
    // From here on bars points to a destroyed object. The test passes it in again but looks only
    // at the returned false.
    frame.reset();
    EXPECT_FALSE(GetMainFrameCommandBars(bars));
}

TEST_F(MainFrameTest, StartPageLinksOpenAndCreateACatalogue)
{
    // The catalogue commands ask for a file first: the open dialog, then the save dialog.
    std::vector<QFileDialog::AcceptMode> dialogs;
    SetFileDialogShownHook([&dialogs](QFileDialog& dialog) { dialogs.push_back(dialog.acceptMode()); });
    // Clicks the link with that text on the start page.
    const auto click = [this](const QString& text) {
        // The text goes into the pattern unescaped, which suits plain words such as "Open". The
        // first group captures the link's target, and emitting linkActivated with it does what a
        // mouse click on the label would.
        const QRegularExpression link(QStringLiteral("<a href=\"([^\"]*)\">%1</a>").arg(text));
        for (QLabel* label : frame->findChildren<QLabel*>()) {
            const QRegularExpressionMatch match = link.match(label->text());
            if (match.hasMatch()) {
                emit label->linkActivated(match.captured(1));
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(click("Open"));
    ASSERT_TRUE(click("Create"));
    // Both links are activated before the queue runs, so the recorded modes also show that the
    // commands keep their order.
    qbtest::PumpEvents();
    EXPECT_EQ(dialogs, (std::vector<QFileDialog::AcceptMode>{QFileDialog::AcceptOpen, QFileDialog::AcceptSave}));
}

TEST_F(MainFrameTest, ScreenshotsOfTheStartPageAndOfAnOpenCatalogue)
{
    // The pictures are saved but compared with nothing; the checks rest on the text dump of the
    // widgets.
    qbtest::SaveScreenshot(frame.get(), "mainframe-startpage");
    const std::string start = qbtest::DumpWidgetTree(frame.get(), true);
    EXPECT_NE(start.find("\"startPage\""), std::string::npos) << start;
    EXPECT_NE(start.find("Welcome to Quillbrook"), std::string::npos) << start;

    CreateCatalog();
    ASSERT_EQ(frame->OpenCatalogLayout(catalog->GetCatalog()), S_OK);
    qbtest::PumpEvents();
    qbtest::SaveScreenshot(frame.get(), "mainframe-catalog");
    const std::string open = qbtest::DumpWidgetTree(frame.get(), true);
    EXPECT_NE(open.find("QTabWidget"), std::string::npos) << open;
    // The names are searched with their quotes, so that a longer name beginning the same way does
    // not count as a match.
    for (const char* pane : {"pane903", "pane902", "pane916", "pane917"})
        EXPECT_NE(open.find(std::string("\"") + pane + "\""), std::string::npos) << pane << "\n" << open;
    // The search form is there, auto-hidden until its command shows it.
    const std::string all = qbtest::DumpWidgetTree(frame.get());
    EXPECT_NE(all.find("\"pane909\""), std::string::npos) << all;
}

// The arrangement left at closing is the one the next opening shows, byte for byte: the
// catalogue list that the tab strip's "+" added keeps its title and its place, and a
// restored layout saves what it was restored from.
TEST_F(MainFrameTest, ARestoredLayoutSavesTheBytesItWasRestoredFrom)
{
    frame->show();
    CreateCatalog();
    ASSERT_EQ(frame->OpenCatalogLayout(catalog->GetCatalog()), S_OK);
    qbtest::PumpEvents();
    auto* plus = frame->findChild<QToolButton*>("newWindowTab");
    ASSERT_NE(plus, nullptr);
    // Adds the second catalogue list, which makes the arrangement differ from the default one. A
    // restore that fell back to the default would then show up in the tabs.
    plus->click();
    qbtest::PumpEvents();
    const QStringList tabs = Tabs();
    ASSERT_EQ(tabs.size(), 2) << tabs.join(", ").toStdString();
    for (const QString& tab : tabs)
        EXPECT_TRUE(tab.startsWith("Catalog List/tab")) << tab.toStdString();
    frame->CloseCatalogLayout();
    // Closing the layout writes the file; these bytes are what both rounds below are measured
    // against.
    const std::string saved = LayoutBytes();
    // LayoutBytes gives an empty string for a missing file, and two empty strings would compare as
    // equal.
    ASSERT_GT(saved.size(), 10u);

    // The first round restores what the user left, the second what a restored layout saved, so a
    // drift that begins only after one restore is caught too.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(frame->OpenCatalogLayout(catalog->GetCatalog()), S_OK);
        qbtest::PumpEvents();
        EXPECT_EQ(Tabs(), tabs);
        frame->CloseCatalogLayout();
        // Compared with == inside EXPECT_TRUE, so that a failure does not print the binary
        // contents.
        EXPECT_TRUE(LayoutBytes() == saved) << "the layout file changed in round " << round;
    }
}

// Every command of the menus and toolbars, with and without a catalogue, shows an icon of
// the installed theme; toolbar buttons show it with their text as the tooltip.
TEST_F(MainFrameTest, EveryMenuAndToolbarCommandHasAThemeIcon)
{
    for (const auto& [id, name] : QBUI::GetCommandIconTable()) {
        QBUI::EnsureCommandIconTheme();
        EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromWCharArray(name))) << id << " " << qbwin::WideToUtf8(name);
    }
    // Entries made when their menu opens carry what they show (paths, flags).
    const std::set<int> made{57616, 301, 11101};
    // Both passes use the same frame: the first sees the menus without a catalogue, the second
    // opens one and looks again.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open) {
            CreateCatalog();
            ASSERT_EQ(frame->OpenCatalogLayout(catalog->GetCatalog()), S_OK);
        }
        const QList<QAction*> menus = frame->menuBar()->actions();
        // A list of work left to do instead of recursion: actions with a menu add their entries to
        // it, so nested menus are reached at any depth. A command that stands in a menu and on a
        // toolbar is met, and counted, twice.
        std::vector<QAction*> pending(menus.begin(), menus.end());
        for (UINT id : VisibleToolBars()) {
            for (QAction* action : frame->GetFrameCommandBars().FindToolBar(id)->actions())
                pending.push_back(action);
        }
        int checked = 0;
        while (!pending.empty()) {
            QAction* action = pending.back();
            pending.pop_back();
            if (QMenu* menu = action->menu()) {
                for (QAction* inner : menu->actions())
                    pending.push_back(inner);
            }
            bool isCommand = false;
            // isCommand stays false when the action carries no number, as a submenu's title may,
            // and such an action is passed over below.
            const int id = action->data().toInt(&isCommand);
            if (!isCommand || id == 0 || action->isSeparator() || made.count(id) || action->objectName().isEmpty())
                continue;
            ++checked;
            EXPECT_FALSE(action->icon().isNull()) << id << " " << action->text().toStdString();
        }
        // Keeps the test from passing because the walk found next to nothing. An open catalogue
        // brings more menus and toolbars, hence the higher bound.
        EXPECT_GT(checked, open ? 40 : 10);
        for (UINT id : VisibleToolBars()) {
            QToolBar* bar = frame->GetFrameCommandBars().FindToolBar(id);
            EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly) << id;
            for (QAction* action : bar->actions()) {
                if (!action->isSeparator() && !action->iconText().isEmpty()) {
                    // Compared with iconText, since text may contain a mnemonic "&" that a tooltip
                    // does not show.
                    EXPECT_EQ(action->toolTip(), action->iconText()) << id;
                }
            }
        }
    }
}

// The panes of the default arrangement come up with room for their contents: the bottom
// ones had none in a shown window.
TEST_F(MainFrameTest, TheDefaultPanesComeUpWithTheirSizes)
{
    // Sized and shown before the layout opens, so that the panes are laid out in a real window of
    // 1280 by 800.
    frame->resize(1280, 800);
    frame->show();
    qbtest::PumpEvents();
    CreateCatalog();
    ASSERT_EQ(frame->OpenCatalogLayout(catalog->GetCatalog()), S_OK);
    qbtest::PumpEvents(50);
    // Notes and preview share one pane: the one in front counts.
    auto front = [this](const char* a, const char* b) {
        auto* first = frame->findChild<QDockWidget*>(a);
        auto* second = frame->findChild<QDockWidget*>(b);
        // The taller pane is taken as the one in front; on equal heights, or if either is missing,
        // the result is the first. Called with one name twice it simply finds that pane, and null
        // if there is none, which the loop asserts on.
        return first && second && second->height() > first->height() ? second : first;
    };
    for (QDockWidget* pane : {front("pane902", "pane902"), front("pane916", "pane917"), front("pane903", "pane903")}) {
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->isVisible()) << pane->objectName().toStdString();
        // Testing the smaller side suits panes at the side and at the bottom alike: one of 600 by
        // 140 fails by its height, although it is wide enough.
        EXPECT_GE(std::min(pane->width(), pane->height()), 150)
            << pane->objectName().toStdString() << " " << pane->width() << "x" << pane->height();
    }
    // The catalogue list keeps the larger part of the window.
    auto* tabs = frame->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_GE(tabs->height(), 250);
    qbtest::SaveScreenshot(frame.get(), "mainframe-default-panes");
}

// At 1280 pixels every toolbar shows all its buttons, with and without a catalogue: none
// folds its last ones behind the extension arrow.
TEST_F(MainFrameTest, NoToolbarOverflowsAt1280Pixels)
{
    frame->resize(1280, 800);
    // The arrows have to be checked in a shown window, because isVisible is false for every child
    // of a hidden one.
    frame->show();
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open) {
            CreateCatalog();
            ASSERT_EQ(frame->OpenCatalogLayout(catalog->GetCatalog()), S_OK);
        }
        qbtest::PumpEvents(50);
        // Qt gives the extension button of a QToolBar this object name and shows it only when the
        // buttons do not fit. The search covers the whole frame; a failure names the toolbar,
        // which is the arrow's parent.
        for (QToolButton* arrow : frame->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            EXPECT_FALSE(arrow->isVisible()) << arrow->parentWidget()->objectName().toStdString();
    }
    qbtest::SaveScreenshot(frame.get(), "mainframe-toolbars-1280");
}

} // namespace
