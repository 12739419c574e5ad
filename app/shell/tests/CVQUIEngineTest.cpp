#include "app/shell/engine/CVQUIEngine.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/queue/CVQEngEventsProc.h"
#include "app/shell/engine/CUIOperationsManager.h"
#include "app/shell/engine/VQEngineTheme.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/ui/commands/CCommandActions.h"
#include "services/groups/CVQISGroupsManager.h"
#include "testsupport/uifw/CTestCommandBars.h"
#include "testsupport/uifw/ScopedStringTable.h"
#include "uifw/dnd/CDragDropController.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"
#include "uifw/recent/CRecentFileListEx.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

class CVQUIEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRCDllFolder(qbwin::Utf8ToWide(QB_DATA_DIR "/rcdll"));
        LoadResourceModules();
    }
    void TearDown() override
    {
        ClearAppModels();
        SetRCDllFolder(L"");
    }

    std::shared_ptr<CGuiExecutorManualImpl> executor = std::make_shared<CGuiExecutorManualImpl>();
    CVQUIEngine engine{executor};
};

std::shared_ptr<RKMVC::CMessageI> Change(ULONGLONG id)
{
    return std::make_shared<CVQMVCMsgISChangedImpl>(SISChangeRecords{{{static_cast<LONGLONG>(id), 0}, 1, 0}});
}

} // namespace

// Without a stack entry and without a frame there is no owner; the top of the stack is the
// owner while it is there.
TEST_F(CVQUIEngineTest, OwnerWindowStack)
{
    EXPECT_EQ(engine.GetOwnerWindow(), nullptr);
    QDialog first;
    QDialog second;
    engine.PushOwnerWindow(&first);
    EXPECT_EQ(engine.GetOwnerWindow(), &first);
    engine.PushOwnerWindow(&second);
    EXPECT_EQ(engine.GetOwnerWindow(), &second);
    engine.PopOwnerWindow();
    EXPECT_EQ(engine.GetOwnerWindow(), &first);
    engine.PopOwnerWindow();
    EXPECT_EQ(engine.GetOwnerWindow(), nullptr);
    engine.PopOwnerWindow(); // nothing to pop
    EXPECT_EQ(engine.GetOwnerWindow(), nullptr);

    // A pushed window that is gone is no owner.
    auto* gone = new QDialog;
    engine.PushOwnerWindow(gone);
    delete gone;
    EXPECT_EQ(engine.GetOwnerWindow(), nullptr);
    engine.PopOwnerWindow();
}

// A worker asking for the owner while the GUI thread pushes and pops always sees an owner
// that was on the stack (or none).
TEST_F(CVQUIEngineTest, WorkerReadsOwnerWhileGuiThreadPushes)
{
    QDialog first;
    QDialog second;
    std::atomic<int> strange{0};
    std::atomic<int> reads{0};
    {
        std::jthread worker([&](std::stop_token stop) {
            while (!stop.stop_requested()) {
                QWidget* owner = engine.GetOwnerWindow();
                if (owner != nullptr && owner != &first && owner != &second)
                    ++strange;
                ++reads;
            }
        });
        for (int i = 0; i < 2000; ++i) {
            engine.PushOwnerWindow(&first);
            engine.PushOwnerWindow(&second);
            engine.PopOwnerWindow();
            engine.PopOwnerWindow();
        }
        while (reads.load() == 0)
            std::this_thread::yield();
    }
    EXPECT_EQ(strange.load(), 0);
    EXPECT_EQ(engine.GetOwnerWindow(), nullptr);
}

// Init makes the document record from strings 5203/5204 and names the default groups.
TEST_F(CVQUIEngineTest, InitMakesDocumentRecordAndNamesGroups)
{
    EXPECT_EQ(engine.GetCatalogDocInfo(), nullptr);
    EXPECT_EQ(engine.GetISGroupsManager(), nullptr);
    engine.Init(nullptr);

    ASSERT_NE(engine.GetCatalogDocInfo(), nullptr);
    EXPECT_EQ(engine.GetCatalogDocInfo()->GetDefaultExtension(), L"vqdb");
    auto groups = engine.GetISGroupsManager();
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->GetCount(), 3u);
    const struct {
        std::uint32_t id;
        const wchar_t* name;
    } expected[] = {{3, L"Audio tracks"}, {2, L"Web links"}, {4, L"Files on media"}};
    for (const auto& e : expected) {
        CVQISGroupPtr group;
        ASSERT_TRUE(groups->FindById(e.id, group));
        EXPECT_EQ(group->GetName(), e.name);
    }

    VQMFCHlpr::CRecentFileListEx& recent = engine.GetRecentFileList();
    EXPECT_EQ(recent.GetSize(), 8);
    EXPECT_EQ(recent.GetSection(), L"MRU");
    EXPECT_EQ(recent.EntryName(0), L"catalog1");
    EXPECT_EQ(recent.GetDisplayLength(), 50);
}

// A missing filter string stops Init with the internal error; a missing group name only
// leaves the groups that were not named yet as they were.
TEST_F(CVQUIEngineTest, InitWithMissingStrings)
{
    {
        ScopedStringTable table({{5203, "Catalogs"}});
        EXPECT_THROW(engine.Init(nullptr), CVQError);
    }
    {
        ScopedStringTable table({{5203, "Catalogs"}, {5204, ".vqdb"}, {5372, "Audio"}});
        EXPECT_NO_THROW(engine.Init(nullptr));
        auto groups = engine.GetISGroupsManager();
        ASSERT_NE(groups, nullptr);
        EXPECT_EQ(groups->GetCount(), 3u);
        CVQISGroupPtr audio;
        ASSERT_TRUE(groups->FindById(3, audio));
        EXPECT_EQ(audio->GetName(), L"Audio");
    }
}

// Resume counts down to 0 and no further, and delivers what was queued while suspended.
TEST_F(CVQUIEngineTest, SuspendAndResumeEngineEvents)
{
    auto proc = engine.GetEngineEventsProc();
    ASSERT_NE(proc, nullptr);
    SuspendEngineEvents(engine);
    SuspendEngineEvents(engine);
    proc->Enqueue(Change(1), false);
    EXPECT_EQ(proc->GetQueuedCount(), 1u);
    ResumeEngineEvents(engine);
    EXPECT_EQ(proc->GetSuspendCount(), 1);
    EXPECT_EQ(proc->GetQueuedCount(), 1u);
    ResumeEngineEvents(engine);
    EXPECT_EQ(proc->GetSuspendCount(), 0);
    EXPECT_EQ(proc->GetQueuedCount(), 0u);

    // Without a suspend: the count stays at 0 and the queue is drained.
    ResumeEngineEvents(engine);
    EXPECT_EQ(proc->GetSuspendCount(), 0);
    EXPECT_EQ(proc->GetQueuedCount(), 0u);
}

// Attached to a real main window: the window context with its questioner installed in the
// process-wide holder with the application title, the view manager with every view
// factory, the navigation context and the UI operations; the frame is the owner when the
// stack is empty. The factory leaves the holder with the engine.
TEST_F(CVQUIEngineTest, AttachToFrame)
{
    auto itemView = std::make_shared<CVQAppModelISViewImpl>(executor);
    SetAppModels({itemView});
    QMainWindow frame;
    auto* actions = new QBUI::CCommandActions(&frame);
    std::vector<int> posted;
    QObject::connect(actions, &QBUI::CCommandActions::commandTriggered, [&](int id) { posted.push_back(id); });
    CTestCommandBars bars;
    {
        CVQUIEngine attached(executor);
        auto dragDrop = attached.GetDragDropController();
        ASSERT_NE(dragDrop, nullptr) << "made with the engine";
        EXPECT_FALSE(dragDrop->IsHooked());
        attached.AttachToFrame(&frame, &bars);
        EXPECT_TRUE(dragDrop->IsHooked()) << "hooked to the frame";

        ASSERT_NE(attached.GetContextWindow(), nullptr);
        EXPECT_NE(attached.GetContextWindow()->GetQuestioner(), nullptr);
        EXPECT_NE(GetUICntxFactoryHolder().GetFactory(), nullptr);
        // Boxes and windows that name no document are titled with the product name alone.
        EXPECT_EQ(GetUICntxFactoryHolder().GetAppTitle(), L"Quillbrook");

        auto manager = attached.GetViewManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetCommandBars(), &bars);
        EXPECT_EQ(manager->GetFactoryCount(), 13u);
        EXPECT_FALSE(manager->HasFactory(13));

        // Both containers; the tab row's new-window button posts 904 to the frame.
        RKUIMFC::CAppViewContainerPtr container;
        EXPECT_TRUE(manager->GetContainer(1, container));
        EXPECT_TRUE(manager->GetContainer(2, container));
        auto* tabs = frame.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        auto* newWindow = qobject_cast<QToolButton*>(tabs->cornerWidget(Qt::TopRightCorner));
        ASSERT_NE(newWindow, nullptr);
        newWindow->click();
        EXPECT_TRUE(posted.empty());
        QApplication::processEvents();
        EXPECT_EQ(posted, std::vector<int>{904});

        // A real view through a real container; suspending the engine events locks it.
        RKUIMFC::CAppViewPtr tree;
        ASSERT_TRUE(manager->CreateDockedView(2, 0, 903, SRect{0, 0, 250, 250}, 0, 0, &tree));
        auto* pane = frame.findChild<QDockWidget*>(QStringLiteral("pane903"));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->windowTitle(), QStringLiteral("Catalog Tree"));
        SuspendEngineEvents(attached);
        EXPECT_TRUE(tree->IsLocked());
        ResumeEngineEvents(attached);
        EXPECT_FALSE(tree->IsLocked());
        manager->CloseAll();

        EXPECT_NE(attached.GetNavigationContext(), nullptr);
        EXPECT_NE(attached.GetUIOperations(), nullptr);

        EXPECT_EQ(attached.GetOwnerWindow(), &frame);
        QDialog dialog;
        attached.PushOwnerWindow(&dialog);
        EXPECT_EQ(attached.GetOwnerWindow(), &dialog);
        attached.PopOwnerWindow();
        EXPECT_EQ(attached.GetOwnerWindow(), &frame);

        attached.ResetNavigationContext();
        EXPECT_EQ(attached.GetNavigationContext(), nullptr);
    }
    EXPECT_EQ(GetUICntxFactoryHolder().GetFactory(), nullptr);
}

// Without an item-view model among the application models the frame cannot be attached.
TEST_F(CVQUIEngineTest, AttachWithoutItemViewModelFails)
{
    QMainWindow frame;
    CTestCommandBars bars;
    EXPECT_THROW(engine.AttachToFrame(&frame, &bars), CVQError);
}

// The skin decides the theme; the base theme is there from the start and is the fallback.
TEST_F(CVQUIEngineTest, ApplyThemeFollowsTheSkin)
{
    ASSERT_NE(engine.GetTheme(), nullptr);
    EXPECT_EQ(engine.GetTheme()->GetThemeKind(), 0);
    QMainWindow frame;
    const struct {
        const wchar_t* path;
        const wchar_t* ini;
        int kind;
    } cases[] = {
        {L"/styles/Office2007.qbskin", L"NormalBlue.ini", 4},
        {L"/styles/Office2007.qbskin", L"LightBlue.ini", 4},
        {L"/styles/Office2007.qbskin", L"normalblue.ini", 0},
        {L"/styles/Vista.qbskin", L"NormalBlue.ini", 0},
        {L"", L"", 0},
    };
    for (const auto& c : cases) {
        engine.ApplyTheme(&frame, QBUI::SAppSkin{c.path, c.ini});
        ASSERT_NE(engine.GetTheme(), nullptr);
        EXPECT_EQ(engine.GetTheme()->GetThemeKind(), c.kind) << c.ini;
    }
}

// The theme getter the windows above the shell are given asks the engine each time (a skin
// change replaces the theme), and gives none once the engine is gone.
TEST_F(CVQUIEngineTest, TheWindowsThemeGetterFollowsTheEnginesTheme)
{
    auto own = std::make_shared<CVQUIEngine>(executor);
    const std::function<QBUI::CAppThemeInfoBase*()> theme = QBUI::MakeEngineThemeGetter(own);
    ASSERT_NE(theme(), nullptr);
    EXPECT_EQ(theme(), own->GetTheme());
    own->ApplyTheme(nullptr, QBUI::SAppSkin{L"/styles/Office2007.qbskin", L"NormalBlue.ini"});
    ASSERT_NE(theme(), nullptr);
    EXPECT_EQ(theme(), own->GetTheme());
    EXPECT_EQ(theme()->GetThemeKind(), 4);
    own.reset();
    EXPECT_EQ(theme(), nullptr);
    EXPECT_EQ(QBUI::MakeEngineThemeGetter(nullptr)(), nullptr);
}
