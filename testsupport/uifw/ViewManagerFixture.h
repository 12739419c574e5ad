#pragma once
// A view manager as the main window sets it up, with test doubles: the dock container
// (id 2, states 0 to 2) added before the tab container (id 1, state 3), both parented on
// one frame window, and factories for two view kinds.

#include "testsupport/uifw/CTestAppViewFactory.h"
#include "testsupport/uifw/CTestCommandBars.h"
#include "testsupport/uifw/CTestViewContainer.h"
#include "testsupport/uifw/CTestWnd.h"
#include "uifw/views/CAppViewManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ViewManagerFixture : public testing::Test {
protected:
    static constexpr int kKindList = 1;
    static constexpr int kKindTree = 2;
    static constexpr int kTabbed = RKUIMFC::kViewStateTabbed;
    static constexpr int kDocked = RKUIMFC::kViewStateDocked;

    ViewManagerFixture()
    {
        manager->AddContainer(dock);
        manager->AddContainer(tab);
        manager->RegisterFactory(kKindList, lists);
        manager->RegisterFactory(kKindTree, trees);
    }

    // Opens a view with a drawn id; answers the id.
    int Open(int kind, int state = kTabbed)
    {
        RKUIMFC::CAppViewPtr view;
        EXPECT_TRUE(manager->OpenView(kind, state, 0, &view));
        return view ? view->GetId() : -1;
    }

    RKUIMFC::CAppViewPtr View(int viewId) const
    {
        std::size_t index = 0;
        return manager->FindViewIndex(viewId, index) ? manager->GetViewAt(index) : nullptr;
    }

    // The view ids in record order (most recently activated first).
    std::vector<int> Order() const
    {
        std::vector<int> ids;
        for (std::size_t i = 0; i < manager->GetViewCount(); ++i)
            ids.push_back(manager->GetViewAt(i)->GetId());
        return ids;
    }

    RKUIMFC::CAppViewPtr Active() const
    {
        RKUIMFC::CAppViewPtr view;
        manager->GetActiveView(view);
        return view;
    }

    CTestWnd frame{0, L"frame"};
    CTestCommandBars bars;
    std::shared_ptr<RKUIMFC::CAppViewManager> manager = std::make_shared<RKUIMFC::CAppViewManager>(&bars);
    std::shared_ptr<CTestViewContainer> dock = std::make_shared<CTestViewContainer>(2, std::set<int>{0, 1, 2}, &frame);
    std::shared_ptr<CTestViewContainer> tab = std::make_shared<CTestViewContainer>(1, std::set<int>{3}, &frame);
    std::shared_ptr<CTestAppViewFactory> lists = std::make_shared<CTestAppViewFactory>();
    std::shared_ptr<CTestAppViewFactory> trees = std::make_shared<CTestAppViewFactory>();
};
