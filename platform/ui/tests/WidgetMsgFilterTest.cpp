/*
 * Checks the way from Qt events to window-style messages and on to a handler. TranslateEvent turns
 * an input event into an id with two parameters, or into nothing when it has no message. A filter
 * installed on a widget hands such messages to the test's handler, whose answer decides whether
 * the widget still gets the event. BroadcastToDescendants sends a message of the program's own
 * through the same handlers, but only once events are pumped.
 */
#include "platform/ui/events/CWidgetMsgFilter.h"
#include "platform/ui/events/WidgetMsg.h"

#include "testsupport/ui/WidgetShots.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(WidgetMsgFilter, InputEventsBecomeWindowMessages)
{
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // With Alt held, the press is expected under the system-key id instead of the plain one.
    QKeyEvent altF(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
    QKeyEvent del(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QKeyEvent unknown(QEvent::KeyPress, Qt::Key_MediaPlay, Qt::NoModifier);
    // The local and global positions differ on purpose: the message must carry the local one, (20
    // << 16) | 10 = 1310730.
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(10, 20), QPointF(110, 220), Qt::LeftButton, Qt::LeftButton,
                     Qt::ControlModifier);
    // Both menu events have the same positions and differ only in their reason. The mouse one must
    // carry the global position, (400 << 16) | 300 = 26214700, and the keyboard one must ignore
    // it.
    QContextMenuEvent keyboardMenu(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(300, 400));
    QContextMenuEvent mouseMenu(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(300, 400));
    QEvent paint(QEvent::Paint);

    struct Case {
        const QEvent* event;
        bool routed;
        UINT id;
        std::uintptr_t wparam;
        std::intptr_t lparam;
    } cases[] = {
        {&f1, true, QBUI::kMsgKeyDown, 0x70, 1},
        {&altF, true, QBUI::kMsgSysKeyDown, 'F', 1},
        {&del, true, QBUI::kMsgKeyUp, 0x2E, 1},
        {&unknown, false, 0, 0, 0},
        // Left button with Ctrl held; the position packs x low, y high.
        {&left, true, QBUI::kMsgLButtonDown, 0x0001 | 0x0008, (20 << 16) | 10},
        // From the keyboard a context menu has no position: (-1, -1).
        {&keyboardMenu, true, QBUI::kMsgContextMenu, 0, static_cast<std::intptr_t>(0xFFFFFFFFu)},
        {&mouseMenu, true, QBUI::kMsgContextMenu, 0, (400 << 16) | 300},
        {&paint, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto msg = QBUI::TranslateEvent(c.event);
        // A mismatch ends the test here, so past this point an empty result is an expected one and
        // its row has nothing more to compare.
        ASSERT_EQ(msg.has_value(), c.routed) << c.event->type();
        if (!msg)
            continue;
        EXPECT_EQ(msg->id, c.id);
        EXPECT_EQ(msg->wparam, c.wparam);
        EXPECT_EQ(msg->lparam, c.lparam);
    }
}

TEST(WidgetMsgFilter, AHandledMessageNeverReachesTheWidget)
{
    QLineEdit edit;
    std::vector<UINT> seen;
    QBUI::CWidgetMsgFilter::Install(&edit, [&](QWidget*, const QBUI::SWidgetMsg& msg) {
        // Noted before the decision, so the list shows the handled key as well as the one passed
        // on.
        seen.push_back(msg.id);
        // The routing takes the letter keys; everything else goes on to the edit.
        return msg.id == QBUI::kMsgKeyDown && msg.wparam == 'A';
    });
    // The message carries the key code, 'A', while the edit would insert the event's text, "a".
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
    // sendEvent delivers before it returns, so no pumping is needed before the checks.
    QApplication::sendEvent(&edit, &a);
    QApplication::sendEvent(&edit, &one);
    EXPECT_EQ(edit.text(), "1");
    EXPECT_EQ(seen, (std::vector<UINT>{QBUI::kMsgKeyDown, QBUI::kMsgKeyDown}));
}

TEST(WidgetMsgFilter, ABroadcastReachesEveryDescendantOnce)
{
    QWidget frame;
    auto* pane = new QWidget(&frame);
    auto* inner = new QWidget(pane);
    auto* edit = new QLineEdit(inner);
    std::vector<QWidget*> got;
    const UINT kLanguageChanged = 0x83E9;
    // The frame gets a handler too, so that a broadcast wrongly reaching it would show up. The
    // cast gives all the elements one type, without which the list would not compile.
    for (QWidget* w : {&frame, pane, inner, static_cast<QWidget*>(edit)}) {
        QBUI::CWidgetMsgFilter::Install(w, [&](QWidget* widget, const QBUI::SWidgetMsg& msg) {
            // Showing or pumping can bring other messages to these handlers; only the broadcast's
            // id is recorded and claimed.
            if (msg.id == kLanguageChanged)
                got.push_back(widget);
            return msg.id == kLanguageChanged;
        });
    }
    // The answer counts the pane, the inner widget and the edit, not the frame it starts from.
    EXPECT_EQ(QBUI::BroadcastToDescendants(&frame, {kLanguageChanged, 1, 2}), 3);
    EXPECT_TRUE(got.empty()) << "a broadcast is posted, not sent";
    qbtest::PumpEvents();
    // Every descendant, the frame itself not.
    std::sort(got.begin(), got.end());
    // Both lists are sorted by address because the order of delivery is not checked; a widget
    // reached twice would still make the first list too long.
    std::vector<QWidget*> expected{pane, inner, edit};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

} // namespace
