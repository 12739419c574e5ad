// Drag and drop in a window, with the toolkit's own mouse and key events: a drag starts on a
// node of one generic tree, its image follows the cursor over the other tree, and the drop,
// Escape, the right button, deactivation and an unregistered window end it as users expect.
// The hover timer is the test's, so that the second's wait is checked without waiting.

#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CTestGenTree.h"
#include "uifw/dnd/CDragFeatureSupportBaseImpl.h"
#include "uifw/widgets/dnd/CDragDropHookQtImpl.h"
#include "uifw/widgets/dnd/CDragImagePixmap.h"
#include "uifw/widgets/dnd/CDragStartLV.h"
#include "uifw/widgets/dnd/CDragStartTV.h"
#include "uifw/widgets/dnd/CTreeCtrlDraggingExpander.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace RKUIMFC;

namespace {

const QColor kFrameColour(0, 0, 150);

// Running means holding a callback: Stop drops it, and time passes only when a test calls Fire.
// The interval and the number of starts stay readable afterwards, also once the timer has stopped.
class CManualTimer : public CDragHoverTimerI {
public:
    void Start(unsigned ms, std::function<void()> onTimeout) override
    {
        interval = ms;
        ++starts;
        m_onTimeout = std::move(onTimeout);
    }
    void Stop() override { m_onTimeout = nullptr; }
    bool IsRunning() const override { return m_onTimeout != nullptr; }
    void Fire()
    {
        // A copy is called because the callback may stop or restart this timer, which would
        // replace m_onTimeout while it runs. Fire does not clear the callback itself, so a timer
        // found stopped afterwards was stopped by its user.
        auto fn = m_onTimeout;
        if (fn)
            fn();
    }

    unsigned interval = 0;
    int starts = 0;

private:
    std::function<void()> m_onTimeout;
};

// The dragged node: its name on a dark blue label.
class CNodeFeature : public CDragFeatureI {
public:
    explicit CNodeFeature(QString text) : text(std::move(text)) {}
    CDragImagePtr CreateDragImage() override
    {
        QPixmap pixmap(90, 20);
        pixmap.fill(kFrameColour);
        QPainter painter(&pixmap);
        painter.setPen(QColor(100, 100, 100));
        painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
        painter.setPen(Qt::white);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
        return std::make_shared<QBUI::CDragImagePixmap>(pixmap);
    }
    UINT GetKind() override { return 5001; }
    QString text;
};

// A view's part in drags: drags its items, takes drops on items, and in a tree opens
// hovered nodes.
class CViewSupport : public CDragFeatureSupportBaseImpl {
public:
    // The host is created with false, so it does not own the view, which belongs to the test's
    // window. The timer is moved into the expander, so the caller keeps no ownership of it.
    CViewSupport(CDragDropControllerPtr c, QAbstractItemView& view, CDragHoverTimerPtr timer)
        : CDragFeatureSupportBaseImpl(std::move(c)), m_view(view), m_host(&view, false), m_expander(std::move(timer))
    {
        m_expander.Attach(qobject_cast<QTreeView*>(&view));
    }
    // Points arrive in screen coordinates. The result is an invalid index where no row lies, and
    // both the start and the drop checks rest on that.
    QModelIndex At(SPoint p) { return m_view.indexAt(m_view.viewport()->mapFromGlobal(QPoint(p.x, p.y))); }

    bool CanStartDrag(SPoint p, UINT mode) override { return allowStart && mode == kDragModeLeft && At(p).isValid(); }
    bool CanDrop(CDragTask& task, SPoint p, UINT) override
    {
        // Runs before the answer is worked out, so the expander also hears of points that hit no
        // node.
        m_expander.OnDragOver(p);
        return task.GetDragData()->GetKind() == 5001 && At(p).isValid();
    }
    void Drop(const CDragFeaturePtr& data, SPoint p, UINT) override
    {
        // The static_cast rests on CanDrop, which accepts only kind 5001, the kind CNodeFeature
        // reports.
        drops << static_cast<CNodeFeature&>(*data).text + " on " + At(p).data().toString();
    }
    void OnDragLeave() override { m_expander.Stop(); }
    CHostWndI* GetWindow() override { return &m_host; }
    void PrepareDrag(UINT, SPoint) override {}
    void CreateDragFeature(CDragFeaturePtr& data, UINT, SPoint p) override
    {
        data = std::make_shared<CNodeFeature>(At(p).data().toString());
    }

    QStringList drops;
    bool allowStart = true;

private:
    QAbstractItemView& m_view;
    QBUI::CWidgetHostWnd m_host;
    CTreeCtrlDraggingExpander m_expander;
};

// Two trees show the same model, and a list stands beside them without drag support. The widgets
// go to the frame through its layout, and frame is declared before the hosts and supports, so it
// outlives the fixture's own references to its widgets.
struct DragDrop : ::testing::Test, SGenTreeSample {
    QWidget frame;
    CGenTreeCtrlMFCImpl* source = new CGenTreeCtrlMFCImpl;
    CGenTreeCtrlMFCImpl* target = new CGenTreeCtrlMFCImpl;
    QListWidget* unregistered = new QListWidget;
    QBUI::CWidgetHostWnd unregisteredHost{unregistered, false};
    CDragDropControllerPtr controller = std::make_shared<CDragDropController>();
    // Owned by the target's support once SetUp has passed it on; this pointer stays only for
    // looking at it and firing it.
    CManualTimer* timer = new CManualTimer;
    std::shared_ptr<CViewSupport> sourceSupport;
    std::shared_ptr<CViewSupport> targetSupport;
    CDragStartTV starter;

    void SetUp() override
    {
        auto* layout = new QHBoxLayout(&frame);
        for (QWidget* w : {static_cast<QWidget*>(source), static_cast<QWidget*>(target), static_cast<QWidget*>(unregistered)})
            layout->addWidget(w);
        unregistered->addItem("not a drop target");
        for (CGenTreeCtrlMFCImpl* tree : {source, target}) {
            tree->InitImageList();
            tree->SetRootItem(model);
            // Node 1 is opened in both trees so that the nodes the tests aim at have visible rows.
            tree->expand(tree->IndexOfNode(tree->FindNode(CTestGenTree::KeyOf(1))));
        }
        frame.resize(600, 260);
        frame.move(40, 40);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QBUI::CDragDropHookQtImpl::Hook(*controller, &frame);
        sourceSupport = std::make_shared<CViewSupport>(controller, *source, std::make_unique<CManualTimer>());
        targetSupport = std::make_shared<CViewSupport>(controller, *target, CDragHoverTimerPtr(timer));
        starter.HookWindow(source, sourceSupport);
    }
    void TearDown() override
    {
        // Ends a drag that a failed check left running, then releases the mouse button, so that
        // neither reaches the next test.
        controller->CancelDrag();
        QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
    }

    QPoint NodeAt(CGenTreeCtrlMFCImpl* tree, unsigned id, int dx = 0)
    {
        // The point lies 12 pixels into the node's rectangle at half its height, in frame
        // coordinates because mouse events are sent to the frame's window. dx shifts it sideways
        // within the row.
        const QRect r = tree->visualRect(tree->IndexOfNode(tree->FindNode(CTestGenTree::KeyOf(id))));
        return tree->viewport()->mapTo(&frame, QPoint(r.left() + 12 + dx, r.center().y()));
    }
    QPoint In(QWidget* w) { return w->mapTo(&frame, w->rect().center()); }

    void StartOn(unsigned id)
    {
        QWindow* window = frame.windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, NodeAt(source, id));
        QTest::mouseMove(window, NodeAt(source, id, QApplication::startDragDistance() + 4));
        ASSERT_TRUE(controller->GetDragTask()) << "the drag started";
        EXPECT_EQ(QWidget::mouseGrabber(), &frame);
    }
    // The floating image of the running drag; null when none exists.
    static QLabel* DragImage()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "dragImage")
                return qobject_cast<QLabel*>(w);
        }
        return nullptr;
    }
    void MoveTo(QPoint p) { QTest::mouseMove(frame.windowHandle(), p); }
    Qt::CursorShape Cursor() const
    {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c ? c->shape() : Qt::BitmapCursor;  // "none" as a shape no drag sets
    }
    void ExpectEndedWithoutDrop()
    {
        EXPECT_FALSE(controller->GetDragTask());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is given back";
        EXPECT_EQ(DragImage(), nullptr);
        // Gamma takes drops while a drag runs, so a release there that drops nothing proves that
        // the cancelled drag is really over.
        QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, NodeAt(target, gamma));
        EXPECT_TRUE(targetSupport->drops.isEmpty());
        EXPECT_TRUE(sourceSupport->drops.isEmpty());
    }
};

TEST_F(DragDrop, ADropReachesTheTargetsSupport)
{
    StartOn(alpha);
    MoveTo(NodeAt(target, gamma));
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);
    EXPECT_TRUE(target->hasFocus() || QApplication::focusWidget() == target);
    QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, NodeAt(target, gamma));
    EXPECT_EQ(targetSupport->drops, QStringList{"Alpha on Gamma"});
    EXPECT_TRUE(sourceSupport->drops.isEmpty());
    EXPECT_FALSE(controller->GetDragTask());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DragDrop, EscapeTheRightButtonOrDeactivationCancel)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cancels = {
        {"Escape", [&] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key_Escape); }},
        {"right button", [&] { QTest::mousePress(frame.windowHandle(), Qt::RightButton, {}, NodeAt(target, gamma)); }},
        {"window deactivated", [&] {
             QEvent e(QEvent::WindowDeactivate);
             QApplication::sendEvent(&frame, &e);
         }},
        {"application deactivated", [&] {
             QEvent e(QEvent::ApplicationDeactivate);
             QApplication::sendEvent(qApp, &e);
         }},
    };
    // All four cases run on one fixture, so each cancel has to leave the controller ready for the
    // next StartOn.
    for (const auto& [name, cancel] : cancels) {
        SCOPED_TRACE(name);
        StartOn(alpha);
        MoveTo(NodeAt(target, gamma));
        ASSERT_TRUE(controller->GetDragTask());
        cancel();
        ExpectEndedWithoutDrop();
        // Gives back the right button for the case that pressed it; it must be up before the next
        // round.
        QTest::mouseRelease(frame.windowHandle(), Qt::RightButton, {}, NodeAt(target, gamma));
    }
}

TEST_F(DragDrop, AnUnregisteredWindowShowsNoDropAndGetsNoDrop)
{
    StartOn(alpha);
    // Going over the target first gives the drag a current target and an image, so the null target
    // below shows that leaving cleared it.
    MoveTo(NodeAt(target, gamma));
    ASSERT_NE(DragImage(), nullptr);
    MoveTo(In(unregistered));
    EXPECT_EQ(Cursor(), Qt::ForbiddenCursor);
    ASSERT_TRUE(controller->GetDragTask());
    EXPECT_EQ(controller->GetDragTask()->GetCurrentTarget(), nullptr);
    QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, In(unregistered));
    EXPECT_FALSE(controller->GetDragTask());
    EXPECT_TRUE(targetSupport->drops.isEmpty());
    EXPECT_TRUE(sourceSupport->drops.isEmpty());
}

TEST_F(DragDrop, AHoveredNodeOpensAfterASecondButNotTheFirstNodeReached)
{
    StartOn(alpha);
    MoveTo(NodeAt(target, beta));  // the first node reached in the target
    // Six pixels further is still Beta, so no node change has happened and no timer has been
    // started.
    MoveTo(NodeAt(target, beta, 6));
    EXPECT_EQ(timer->starts, 0);
    EXPECT_FALSE(timer->IsRunning());

    MoveTo(NodeAt(target, alpha));  // from Beta on to Alpha: the timer starts
    ASSERT_TRUE(timer->IsRunning());
    EXPECT_EQ(timer->interval, 1000u);
    const QModelIndex alphaIndex = target->IndexOfNode(target->FindNode(CTestGenTree::KeyOf(alpha)));
    EXPECT_FALSE(target->isExpanded(alphaIndex));
    timer->Fire();
    EXPECT_TRUE(target->isExpanded(alphaIndex));
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_NE(target->FindNode(CTestGenTree::KeyOf(a1)), 0u) << "the opened node shows its children";

    MoveTo(NodeAt(target, beta));
    MoveTo(In(unregistered));  // off every node: the timer stops
    EXPECT_FALSE(timer->IsRunning());
}

TEST_F(DragDrop, AListStartsADragOnARowMovedByTheStartDistance)
{
    auto* list = new QListWidget;
    list->addItems({"one", "two"});
    frame.layout()->addWidget(list);
    // The list joins a frame already on screen, so the layout is applied and events processed
    // before row positions are read.
    frame.layout()->activate();
    QApplication::processEvents();
    auto support = std::make_shared<CViewSupport>(controller, *list, CDragHoverTimerPtr());
    CDragStartLV listStarter;
    listStarter.HookWindow(list, support);

    const int distance = QApplication::startDragDistance();
    const QPoint row = list->viewport()->mapTo(&frame, list->visualItemRect(list->item(1)).center());
    const QPoint empty = list->viewport()->mapTo(&frame, QPoint(10, list->viewport()->height() - 10));
    struct SCase {
        const char* what;
        QPoint from;
        int move;
        bool allowed;
        bool starts;
    };
    // The first two cases sit on either side of the limit: with a distance of 10, a move of 10
    // starts a drag and one of 9 does not. The last two move far enough, so it is the missing row
    // or the refusal that stops them.
    const SCase cases[] = {
        {"a row moved by the start distance", row, distance, true, true},
        {"a row moved less", row, distance - 1, true, false},
        {"no row under the press", empty, distance + 4, true, false},
        {"the support refuses", row, distance + 4, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support->allowStart = c.allowed;
        QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, c.from);
        QTest::mouseMove(frame.windowHandle(), c.from + QPoint(c.move, 0));
        ASSERT_EQ(!!controller->GetDragTask(), c.starts);
        if (c.starts) {
            EXPECT_EQ(controller->GetDragTask()->GetSource(), support.get());
        }
        QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, c.from + QPoint(c.move, 0));
        EXPECT_FALSE(controller->GetDragTask());
    }
    // Only the first case dragged. Its move was sideways, so the release still lay on the row
    // "two", and a view may be the target of its own drag.
    EXPECT_EQ(support->drops, QStringList{"two on two"}) << "dropped where it started";
}

TEST_F(DragDrop, TheDragImageFollowsTheCursorOverATreeNode)
{
    StartOn(beta);
    const QPoint over = NodeAt(target, gamma);
    MoveTo(over);
    auto* image = DragImage();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->isVisible());
    const QPoint cursor = frame.mapToGlobal(over);
    // The image's top left corner sits one pixel right of and below the cursor, so the cursor's
    // own point stays clear of the image.
    EXPECT_EQ(image->pos(), cursor + QPoint(1, 1));
    EXPECT_EQ(target->indexAt(target->viewport()->mapFromGlobal(cursor)).data().toString(), "Gamma");

    // The picture a user sees: the window with the translucent image where it floats.
    QPixmap shot = frame.grab();
    {
        // grab renders only the frame and its children, so the image window is painted in by hand,
        // at its own opacity and moved from screen to frame coordinates.
        QPainter painter(&shot);
        painter.setOpacity(image->windowOpacity());
        painter.drawPixmap(image->pos() - frame.mapToGlobal(QPoint(0, 0)), image->pixmap());
    }
    const std::filesystem::path file = qbtest::ScreenshotDir() / "dnd-drag-image.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(file.string())));
    const QImage picture = QImage(QString::fromStdString(file.string()));
    // The sample point lies 30 across and 10 down in the 90 by 20 image. Over a grey or white
    // ground, kFrameColour at opacity a leaves blue ahead of red by 150 times a, so the margin of
    // 60 needs an opacity above 0.4.
    const QColor inside = picture.pixelColor(over + QPoint(1, 1) + QPoint(30, 10));
    EXPECT_GT(inside.blue(), inside.red() + 60) << "the blue drag image lies over the node";
    // The image covers 1 to 20 pixels below the cursor, so 30 below is past its lower edge.
    const QColor below = picture.pixelColor(over + QPoint(30, 30));
    EXPECT_GT(below.red(), 200) << "the tree around it shows as it is";
}

} // namespace
