/*
 * Checks the ten-number text form of a window placement and its way through the settings into a
 * widget and back. The format, parse and screen tests work on plain values, while the last two
 * tests save and load with real widgets that are not shown. A refused load has to leave the
 * widget's geometry as it was, so those tests compare the geometry as well as the result.
 */
#include "uifw/widgets/wndhelpers/VQWindowPlacement.h"

#include "core/settings/CVQSettingsFileRegImpl.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class WindowPlacement : public ::testing::Test {
protected:
    // The order of these members matters: m_configHome takes m_tmp's path while it is built, and
    // m_settings is built once the variable is set. They are destroyed in reverse, so the
    // directory outlives the settings.
    ScopedTempDir m_tmp;
    ScopedEnv m_configHome{"XDG_CONFIG_HOME", (m_tmp.Path() / "user").string()};
    CVQSettingsFileRegImpl m_settings{HKEY_CURRENT_USER, L"software\\Quillbrook\\UI"};
};

TEST_F(WindowPlacement, TextFormKeepsRightBeforeTop)
{
    SWindowPlacement p;
    p.showCmd = kPlacementShowMaximized;
    p.normal = QRect(10, 20, 300, 200);
    // The edges are written as left, right, top, bottom, with right and bottom exclusive: 10 + 300
    // = 310 and 20 + 200 = 220. QRect::right() would give 309.
    EXPECT_EQ(FormatWindowPlacement(p), L"3,0,-1,-1,-1,-1,10,310,20,220");
    const auto back = ParseWindowPlacement(L"3,0,-1,-1,-1,-1,10,310,20,220");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->showCmd, 3);
    EXPECT_EQ(back->normal, QRect(10, 20, 300, 200));
    // Blanks around the numbers are read as the stored form's reader reads them.
    EXPECT_TRUE(ParseWindowPlacement(L" 1, 0 ,-1,-1,-1,-1,0,640,0,480 "));
}

TEST_F(WindowPlacement, MalformedTextsAreRefused)
{
    const wchar_t* bad[] = {
        L"1,0,-1,-1,-1,-1,0,640,0",          // nine numbers
        L"1,0,-1,-1,-1,-1,0,640,0,480,5",    // eleven
        L"1,0,-1,-1,-1,-1,0,640,0,480x",     // stray text
        L"1,0,-1,-1,-1,-1,0,640,,480",       // an empty field
        L"1;0;-1;-1;-1;-1;0;640;0;480",      // another separator
        L"1,0,-1,-1,-1,-1,0,99999999999,0,480", // beyond 32 bits
        L"1,0,-1,-1,-1,-1,640,0,0,480",      // right left of left
        L"1,0,-1,-1,-1,-1,0,640,480,480",    // no height
        L"",
    };
    for (const wchar_t* text : bad)
        EXPECT_FALSE(ParseWindowPlacement(text)) << QString::fromWCharArray(text).toStdString();
}

TEST_F(WindowPlacement, ARectangleOnAnyScreenCountsNotOnlyOnThePrimary)
{
    // A primary screen and one to its right.
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    EXPECT_TRUE(MeetsAnyScreen(QRect(100, 100, 800, 600), screens));
    EXPECT_TRUE(MeetsAnyScreen(QRect(2200, 100, 800, 600), screens)); // wholly on the second
    // The second screen's columns end at 3199 and its rows at 1023, so a corner of 100 by 124
    // pixels is shared.
    EXPECT_TRUE(MeetsAnyScreen(QRect(3100, 900, 800, 600), screens));  // partly on it
    EXPECT_FALSE(MeetsAnyScreen(QRect(3300, 100, 800, 600), screens)); // right of both
    EXPECT_FALSE(MeetsAnyScreen(QRect(2000, 1100, 800, 600), screens)); // below both
    // Without screens there is nothing to meet, so the answer is no.
    EXPECT_FALSE(MeetsAnyScreen(QRect(100, 100, 800, 600), {}));
}

TEST_F(WindowPlacement, ASavedPlacementIsRestored)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget saved;
    // Placed relative to the primary screen, whose origin need not be 0,0, so that the rectangle
    // meets a screen when it is loaded.
    saved.setGeometry(screen.x() + 30, screen.y() + 40, 320, 240);
    ASSERT_TRUE(SaveWindowPlacement(m_settings, L"MainWindow", &saved));

    QWidget restored;
    ASSERT_TRUE(LoadWindowPlacement(m_settings, L"MainWindow", &restored));
    EXPECT_EQ(restored.geometry(), QRect(screen.x() + 30, screen.y() + 40, 320, 240));
    EXPECT_FALSE(restored.isMaximized());

    ASSERT_TRUE(m_settings.SetString(L"MainWindow", L"3,0,-1,-1,-1,-1,10,410,10,310"));
    ASSERT_TRUE(LoadWindowPlacement(m_settings, L"MainWindow", &restored));
    // The state is a set of flags, so the maximized bit is tested by itself.
    EXPECT_TRUE(restored.windowState() & Qt::WindowMaximized);
}

TEST_F(WindowPlacement, RefusedPlacementsLeaveTheWindowAlone)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int farX = screen.right() + 100000;
    const std::wstring offEveryScreen = L"1,0,-1,-1,-1,-1," + std::to_wstring(farX) + L"," + std::to_wstring(farX + 400) +
                                        L",0,300";
    // The first text parses but lies off the screens, the second has nine numbers and does not
    // parse. Both refusals must look the same to the caller.
    const std::wstring texts[] = {offEveryScreen, L"1,0,-1,-1,-1,-1,0,640,0"};
    for (const std::wstring& text : texts) {
        QWidget window;
        window.setGeometry(50, 60, 200, 100);
        ASSERT_TRUE(m_settings.SetString(L"MainWindow", text));
        EXPECT_FALSE(LoadWindowPlacement(m_settings, L"MainWindow", &window));
        EXPECT_EQ(window.geometry(), QRect(50, 60, 200, 100));
    }
    QWidget window;
    EXPECT_FALSE(LoadWindowPlacement(m_settings, L"Missing", &window));
}

} // namespace
