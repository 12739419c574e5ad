/*
 * Checks the splash window's life from ShowSplash to HideSplash, and the answers both calls give.
 * The window is looked up among the application's top-level widgets, since the calls hand out no
 * pointer to it. HideSplash answers true once for each successful show here, even if no window
 * appeared.
 */
#include "uifw/widgets/splash/CSplashWnd.h"
#include "uifw/widgets/splash/VQSplash.h"

#include "core/resources/VQResources.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class SplashTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
    }
    void TearDown() override
    {
        // Takes down a splash left over when an ASSERT ends a test early, so the next test starts
        // without one.
        HideSplash();
        SetRCDllFolder(L"");
    }

    static CSplashWnd* ShownSplash()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // A hidden splash may still exist as a widget, so only a visible one counts.
            if (auto* splash = qobject_cast<CSplashWnd*>(widget); splash && splash->isVisible())
                return splash;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(SplashTest, HideWithoutShowAnswersFalse)
{
    EXPECT_FALSE(HideSplash());
    EXPECT_FALSE(IsSplashShown());
}

TEST_F(SplashTest, ShowsTheBitmapUntilHideSplash)
{
    QWidget main;
    main.show();
    ASSERT_TRUE(ShowSplash());
    CSplashWnd* splash = ShownSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(IsSplashShown());
    EXPECT_FALSE(splash->pixmap().isNull());
    qbtest::SaveScreenshot(splash, "splash");

    // Neither a click nor the window manager's close takes it down.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(splash, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(splash, &release);
    // QWidget::close answers false when the widget refuses the close event.
    EXPECT_FALSE(splash->close());
    qbtest::PumpEvents();
    EXPECT_TRUE(IsSplashShown());

    EXPECT_TRUE(HideSplash(&main));
    // Events are pumped before looking, so that a hide finished through the event loop has taken
    // effect.
    qbtest::PumpEvents();
    EXPECT_FALSE(IsSplashShown());
    EXPECT_EQ(ShownSplash(), nullptr);
    EXPECT_FALSE(HideSplash());
}

TEST_F(SplashTest, AMissingBitmapShowsNothingButStillCounts)
{
    ASSERT_TRUE(ShowSplash(999999));
    // The show succeeded but there is no window, so IsSplashShown follows the window and
    // HideSplash follows the show call.
    EXPECT_FALSE(IsSplashShown());
    EXPECT_EQ(ShownSplash(), nullptr);
    EXPECT_TRUE(HideSplash());
    EXPECT_FALSE(HideSplash());
}
