/*
 * Checks that a widget's events reach a message map as window messages before the widget handles
 * them. RouteWidgetMessages ties a line edit to a handler; a message the map handles ends there,
 * and one it does not hold goes on to the edit. The tests send Qt events and compare what the map
 * recorded with the text in the edit.
 */
#include "uifw/widgets/routing/VQWidgetRouting.h"

#include "platform/ui/events/WidgetMsg.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/CMsgTarget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A message handler over a message map, as a viewport offers its controller's map.
class MapHandler : public RKMVC::CMsgHandlerI {
public:
    BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override
    {
        return m_target.OnWndMsg(message, wparam, lparam, result);
    }
    BOOL OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info) override
    {
        return m_target.OnCmdMsg(id, code, extra, info);
    }
    bool Query(DWORD) override { return false; }
    // Lets a test add entries directly to the map that OnWndMsg looks in.
    CMsgMap& Map() { return m_target.GetMsgMap(); }

private:
    CMsgTarget m_target;
};

TEST(WidgetRouting, TheMessageMapSeesTheWidgetsMessagesFirst)
{
    QWidget view;
    auto* edit = new QLineEdit(&view);
    new QVBoxLayout(&view);
    view.layout()->addWidget(edit);

    MapHandler handler;
    std::vector<WPARAM> keys;
    std::vector<LPARAM> languages;
    // A result of 0 still counts as handled: the X key below gets 0 as well and never reaches the
    // edit.
    handler.Map().AddMessage(WM_KEYDOWN, [&](WPARAM key, LPARAM) -> LRESULT {
        keys.push_back(key);
        return 0;
    });
    handler.Map().AddMessage(0x83E9, [&](WPARAM, LPARAM lang) -> LRESULT {
        languages.push_back(lang);
        return 0;
    });
    RouteWidgetMessages(edit, handler);

    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(edit, &f2);
    // The map sees the Windows virtual key code, 0x71 for F2, and not Qt's own key value.
    EXPECT_EQ(keys, std::vector<WPARAM>{0x71});

    // A language change broadcast from the top reaches the routed control.
    QBUI::BroadcastToDescendants(&view, {0x83E9, 0, 1031});
    qbtest::PumpEvents();
    EXPECT_EQ(languages, std::vector<LPARAM>{1031});

    // Keys the map handles never reach the control.
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(edit, &x);
    EXPECT_EQ(edit->text(), "");
    // The key arrives as the code 'X' although the event's text is a small "x".
    EXPECT_EQ(keys, (std::vector<WPARAM>{0x71, 'X'}));
}

TEST(WidgetRouting, MessagesTheMapDoesNotHoldReachTheControl)
{
    QLineEdit edit;
    MapHandler handler;
    int clicks = 0;
    // The map has an entry, but not for keys, so the key press must pass by it and type its
    // letter.
    handler.Map().AddMessage(WM_LBUTTONDOWN, [&](WPARAM, LPARAM) -> LRESULT { return ++clicks; });
    RouteWidgetMessages(&edit, handler);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(&edit, &x);
    EXPECT_EQ(edit.text(), "x");
    EXPECT_EQ(clicks, 0);
}

} // namespace
