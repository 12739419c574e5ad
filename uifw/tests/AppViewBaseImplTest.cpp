// The view base: its title from the language strings or the window, its defaults.

#include "testsupport/uifw/CTestAppView.h"
#include "testsupport/uifw/CTestWnd.h"
#include "testsupport/uifw/ScopedStringTable.h"

#include <gtest/gtest.h>

TEST(AppViewBase, TheTitleIsTheViewStringUpToItsFirstLineFeed)
{
    // The character reference &#10; stands for a line feed, so string 903 has two lines and its
    // title ends before the second. String 904 has no line feed and is taken whole.
    ScopedStringTable strings({{903, "Catalog&#10;Shows the catalogue tree"}, {904, "Notes"}});
    CTestWnd wnd(0, L"window text");
    CTestAppView tree(903, &wnd);
    CTestAppView notes(904, &wnd);
    EXPECT_EQ(tree.GetTitle(), L"Catalog");
    EXPECT_EQ(notes.GetTitle(), L"Notes");
}

TEST(AppViewBase, WithoutAStringTheWindowTextIsTakenAndKeptOnceFound)
{
    ScopedStringTable strings({});
    CTestWnd wnd(0, L"");
    // The table is empty, so id 40001 has no string and GetTitle falls back to the window's text.
    CTestAppView view(40001, &wnd);
    EXPECT_EQ(view.GetTitle(), L"");
    wnd.SetText(L"Search results");
    EXPECT_EQ(view.GetTitle(), L"Search results");  // an empty title was not kept
    wnd.SetText(L"Renamed");
    EXPECT_EQ(view.GetTitle(), L"Search results");
}

TEST(AppViewBase, DefaultsOfTheBase)
{
    CTestWnd wnd;
    CTestAppView view(7, &wnd);
    EXPECT_EQ(view.GetId(), 7);
    EXPECT_EQ(view.GetIcon(), 0u);
    EXPECT_EQ(view.GetTooltip(), L"");
    EXPECT_EQ(view.GetFrameStyle(), 0x00C80000u);
    // Filled beforehand so that the check shows the base clearing the vector, not just adding
    // nothing to it.
    std::vector<int> states{0, 3};
    view.CAppViewBaseImpl::GetSwitchableStates(states);  // the base, not the double
    EXPECT_TRUE(states.empty());
    EXPECT_FALSE(view.CAppViewBaseImpl::CanSwitchState());
    // Locks are counted: after two Lock calls the first Unlock still leaves the view locked.
    view.Lock();
    view.Lock();
    view.Unlock();
    EXPECT_TRUE(view.IsLocked());
    view.Unlock();
    EXPECT_FALSE(view.IsLocked());
}
