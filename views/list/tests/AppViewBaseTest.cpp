/*
 * Drives the views' common base through a minimal subclass: its icon, its answers to interface
 * queries and the window it creates. Each test builds views of its own, so no view state passes
 * from one test to the next. What they share is the resource folder, which the suite sets before
 * its first test, because icon images are loaded from there, and clears after the last.
 */
#include "views/list/base/CVQAppViewBaseImpl.h"

#include "app/views/CAppViewISI.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace QBUI;

namespace {

class CPlainView : public CVQAppViewBaseImpl {
public:
    using CVQAppViewBaseImpl::CVQAppViewBaseImpl;

protected:
    QWidget* CreateViewWidget(QWidget* parent) override { return new QWidget(parent); }
};

class AppViewBaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetRCDllFolder(QB_DATA_DIR L"/rcdll"); }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }
};

TEST_F(AppViewBaseTest, TheIconIsLoadedOnceAndOnlyWhenTheViewHasOne)
{
    CPlainView none(7);
    EXPECT_EQ(none.GetIcon(), 0u);
    EXPECT_EQ(none.GetIconImage(), nullptr);
    CPlainView list(8, 142);
    EXPECT_EQ(list.GetIcon(), 142u);
    auto first = list.GetIconImage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 16);
    EXPECT_EQ(list.GetIconImage(), first);
    // Building a view with an icon id that cannot be loaded succeeds. The failure comes with the
    // request for the image, and as an exception, unlike the null from a view that has no icon.
    CPlainView missing(9, 4711);
    EXPECT_THROW(missing.GetIconImage(), CVQRCError);
}

TEST_F(AppViewBaseTest, AnswersItsInterfacesWithSharedOwnership)
{
    struct SCase {
        const char* label;
        bool answersAppView;
        GUID iid;
        bool answered;
    } cases[] = {
        {"framework view", true, IID_CAppViewI, true},
        {"program view", true, CVQAppViewI::GetIID(), true},
        {"program view not offered", false, CVQAppViewI::GetIID(), false},
        {"item view not implemented", true, CAppViewISI::GetIID(), false},
        // {7D331C2A-4FB9-41B6-97E8-E6DADBF7C99B}: the search results' interface.
        {"another view's interface", true,
         qbwin::MakeGuid(0x7D331C2A, 0x4FB9, 0x41B6, {0x97, 0xE8, 0xE6, 0xDA, 0xDB, 0xF7, 0xC9, 0x9B}), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto view = std::make_shared<CPlainView>(1, 0, c.answersAppView);
        // Starts non-null so that a refusal has to clear it. With a null start, a query that left
        // the pointer untouched would pass too.
        std::shared_ptr<void> out = std::make_shared<int>(1);
        EXPECT_EQ(view->QueryInterface(c.iid, out), c.answered);
        EXPECT_EQ(out != nullptr, c.answered);
        if (c.answered) {
            EXPECT_EQ(view.use_count(), 2);  // the answer shares the view
        }
    }
}

TEST_F(AppViewBaseTest, TheWindowIsAChildWidgetInAHost)
{
    QWidget parent;
    QBUI::CWidgetHostWnd parentHost(&parent, false);
    auto view = std::make_shared<CPlainView>(1);
    std::shared_ptr<CHostWndI> host = view->CreateWnd(&parentHost, 59648);
    ASSERT_NE(host, nullptr);
    QWidget* widget = QBUI::CWidgetHostWnd::WidgetOf(host.get());
    ASSERT_NE(widget, nullptr);
    // The view's widget hangs directly below the parent host's widget, with no widget of the host
    // between them.
    EXPECT_EQ(widget->parentWidget(), &parent);
    EXPECT_EQ(QBUI::WidgetId(widget), 59648);
    EXPECT_EQ(view->GetWnd(), host.get());
    EXPECT_THROW(view->CreateWnd(nullptr, 1), CVQError);
}

} // namespace
