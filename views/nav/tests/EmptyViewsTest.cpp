// The overview and the test view made through the view manager: empty panes that answer
// only their interfaces, that nothing binds, and whose model messages and focus change
// nothing until they are bound.

#include "views/nav/views/CAppViewEmptyBaseImpl.h"
#include "views/nav/views/NavViewFactories.h"

#include "views/list/tests/ListTestCatalog.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "app/views/CAppViewISI.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CTestCommandBars.h"
#include "testsupport/uifw/CTestViewContainer.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace QBUI;

namespace {

// The fixture puts one empty-view factory behind a real view manager for two view kinds, and the
// test takes each kind from creation through an unbound phase to a bound one and back. The manager
// places the views in the tabbed container, whose host is the visible frame, so they can take real
// keyboard focus. The widget named other gives the focus somewhere else to go. Active() and
// Focus() are the two probes: one reads the manager's active view, the other forces a focus change
// that could alter it.
class EmptyViewsTest : public ListTestCatalog {
protected:
    void SetUp() override
    {
        ListTestCatalog::SetUp();
        manager->AddContainer(tabs);
        // The manager is handed the factory, so the factory reaches back through a weak pointer; a
        // shared one could keep both alive for good.
        for (const int kind : {kAppViewTest, kAppViewCatOverview}) {
            manager->RegisterFactory(kind, std::make_shared<CAppViewFactoryEmptyImpl>(
                                               kind, [this] { return std::weak_ptr<RKUIMFC::CAppViewManager>(manager); }));
        }
        OpenSmall();
        frame.resize(300, 200);
        frame.show();
        // Focus can only move within a window that is really on screen, so the tests wait until
        // the frame is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    void TearDown() override
    {
        // The views are closed while the base fixture's catalogue is still up.
        manager->CloseAll();
        ListTestCatalog::TearDown();
    }

    RKUIMFC::CAppViewPtr Active()
    {
        RKUIMFC::CAppViewPtr active;
        return manager->GetActiveView(active) ? active : nullptr;
    }
    // The focus goes to the other widget first, because setting it on a widget that already has it
    // sends no focus event and the check would then prove nothing.
    void Focus(const std::shared_ptr<CAppViewEmptyBaseImpl>& view)
    {
        QWidget* wnd = QBUI::CWidgetHostWnd::WidgetOf(view->GetWnd());
        other.setFocus();
        QApplication::processEvents();
        wnd->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(wnd->hasFocus());
    }

    QWidget frame;
    QBUI::CWidgetHostWnd frameHost{&frame, false};
    // This is a member and also a Qt child of frame, so it must be declared after frame: it is
    // then destroyed first and detaches itself before frame deletes its children.
    QWidget other{&frame};
    CTestCommandBars bars;
    std::shared_ptr<RKUIMFC::CAppViewManager> manager = std::make_shared<RKUIMFC::CAppViewManager>(&bars);
    std::shared_ptr<CTestViewContainer> tabs =
        std::make_shared<CTestViewContainer>(1, std::set<int>{RKUIMFC::kViewStateTabbed}, &frameHost);
};

TEST_F(EmptyViewsTest, UnboundTheyAnswerTheirIdsAndIgnoreMessagesAndFocus)
{
    other.setFocusPolicy(Qt::StrongFocus);
    struct SCase {
        int kind;
        bool itemView;
        const char* shot;
    } const cases[] = {{kAppViewCatOverview, false, "overview_view"}, {kAppViewTest, true, "test_view"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        RKUIMFC::CAppViewPtr made;
        ASSERT_TRUE(CreateAppView(*manager, Catalog(), c.kind, made));
        const auto view = std::dynamic_pointer_cast<CAppViewEmptyBaseImpl>(made);
        ASSERT_NE(view, nullptr);
        QWidget* wnd = QBUI::CWidgetHostWnd::WidgetOf(view->GetWnd());
        // The view is sized and raised by hand so that it covers the frame in the screenshot.
        wnd->setGeometry(0, 0, 300, 200);
        wnd->show();
        wnd->raise();
        qbtest::SaveScreenshot(&frame, c.shot);

        std::shared_ptr<void> out;
        EXPECT_TRUE(view->QueryInterface(IID_CAppViewI, out));
        EXPECT_FALSE(view->QueryInterface(CVQAppViewI::GetIID(), out)) << "nothing binds it";
        EXPECT_EQ(view->QueryInterface(CAppViewISI::GetIID(), out), c.itemView);
        EXPECT_FALSE(view->IsLoaded());
        EXPECT_TRUE(wnd->findChildren<QWidget*>().empty()) << "an empty pane";

        // Unbound: messages and the focus leave everything as it was.
        const RKUIMFC::CAppViewPtr before = Active();
        // The new view must not be active yet, or the equality check after the focus change would
        // hold for the wrong reason.
        ASSERT_NE(before, made);
        CVQMVCMsgISDeletedImpl deleted(SISKeyArray{ids.song});
        CVQMVCMsgISChangedImpl changed(SISChangeRecords{SISChangeRecord{ids.media, 2, 0}});
        models.view->Notify(0, &deleted);
        models.view->Notify(0, &changed);
        models.view->SetCurrentIS(Load(ids.albums), 1, 0);
        Focus(view);
        EXPECT_EQ(Active(), before);

        // Bound, the focus makes it the active view.
        ASSERT_EQ(view->Initialise(Catalog()), S_OK);
        Focus(view);
        EXPECT_EQ(Active(), made);
        view->Release();
        // Media becomes the current set again, so that switching to albums in the next round is
        // once more a real change.
        models.view->SetCurrentIS(Load(ids.media), 1, 0);
    }
}

} // namespace
