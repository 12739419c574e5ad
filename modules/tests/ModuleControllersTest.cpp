// The modules' controllers plugged into a window: the properties controller applies an
// edited grid value through the row that owns the grid item; the lending controllers take
// their two commands and change nothing.

#include "modules/inventory/CCmdCtrlInventory.h"
#include "modules/itemprops/CCmdCtrlItemProps.h"
#include "modules/itemprops/CPropItemISAttrImpl.h"
#include "modules/itemprops/CViewModelItemPropsImpl.h"
#include "modules/persons/CCmdCtrlPersons.h"

#include "app/models/CVQAppModelISViewImpl.h"
#include "testsupport/catalog/DrivenItemsFixture.h"
#include "testsupport/uifw/CTestWnd.h"
#include "uifw/propgrid/PropGridNotify.h"

#include <gtest/gtest.h>

using namespace QBUI;
using namespace QBUI::ItemPropsView;

namespace {

// Two files in a driven catalogue, a view model that loads them through the fixture, and the
// controller plugged into a test window. A test picks the current item first and then takes a grid
// item from the model's rows.
class ItemPropsControllerTest : public drivenitems::DrivenItemsTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since Make below needs its catalogue.
        DrivenItemsTest::SetUp();
        song = Make(catalog.Root(), L"song.mp3", {L"DrvFSGenericFile", L"DrvMp3"});
        other = Make(catalog.Root(), L"other.mp3", {L"DrvFSGenericFile", L"DrvMp3"});
        controller->PlugIn(&window);
    }
    // The window is the last member and is destroyed first, so the controller has to let go of it
    // here.
    void TearDown() override { controller->Unplug(); }

    // The grid item of the row of that attribute, made as the view makes it.
    CPropGridItemPtr GridItemOf(const std::wstring& attr)
    {
        // The rows are those of the item that is current now, so SetCurrentIS must have been
        // called. The row that creates the grid item is the one that later accepts its
        // notification.
        for (const CPropItemPtr& row : model->GetRows()) {
            if (std::dynamic_pointer_cast<CPropItemISAttrImpl>(row)->GetAttrName() == attr)
                return row->CreateGridItem();
        }
        ADD_FAILURE() << "no row";
        return nullptr;
    }
    // What the window's routing answers for the grid's notification.
    std::pair<BOOL, LRESULT> Notify(RKMVC::CController& target, UINT code, const CPropGridItemPtr& item)
    {
        // Starts at a value that no case expects, so the 1 or 0 checked later must have been
        // written by the routing.
        LRESULT result = -1;
        const BOOL handled =
            target.OnWndMsg(kMsgPropGridNotify, code, reinterpret_cast<LPARAM>(item.get()), &result);
        return {handled, result};
    }

    CVQISPtr song;
    CVQISPtr other;
    std::shared_ptr<CVQAppModelISViewImpl> isView = std::make_shared<CVQAppModelISViewImpl>();
    // The model takes isView and the controller takes the model, so these three must stay declared
    // in this order.
    std::shared_ptr<CViewModelItemPropsImpl> model = std::make_shared<CViewModelItemPropsImpl>(
        isView, [this](const SISKey& key, CVQISPtr& item) { return Load(key, item); });
    std::shared_ptr<CCmdCtrlItemProps> controller = std::make_shared<CCmdCtrlItemProps>(model);
    CTestWnd window;
};

} // namespace

TEST_F(ItemPropsControllerTest, AValueChangeIsAppliedByItsRowOnly)
{
    model->SetCurrentIS(drivenitems::KeyOf(song));
    const CPropGridItemPtr alias = GridItemOf(L"SDAAls");
    // This changes the grid item alone; the item in the catalogue stays as it was until the
    // notification arrives.
    alias->SetValue(std::wstring(L"Renamed"));

    struct Case {
        const char* what;
        UINT code;
        BOOL handled;
        std::wstring stored;
    };
    // The value change comes last because it is the one that stores; the cases before it expect
    // the attribute to be still empty.
    const std::vector<Case> cases = {
        {"a selection in the grid", 5, FALSE, L""},
        {"a right click", kPropGridRightClick, FALSE, L""},
        {"a value change", kPropGridValueChanged, TRUE, L"Renamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [handled, result] = Notify(*controller, c.code, alias);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(result, c.handled ? 1 : 0);
        EXPECT_EQ(GetISStringAttr(song, L"SDAAls"), c.stored);
    }
}

TEST_F(ItemPropsControllerTest, AGridItemOfRowsRebuiltSinceWritesNothing)
{
    model->SetCurrentIS(drivenitems::KeyOf(song));
    // Keeping this pointer keeps the grid item alive after its row has been replaced, so the
    // notification carries a valid address that no current row owns.
    const CPropGridItemPtr oldAlias = GridItemOf(L"SDAAls");
    model->SetCurrentIS(drivenitems::KeyOf(other));
    oldAlias->SetValue(std::wstring(L"Stale"));

    EXPECT_EQ(Notify(*controller, kPropGridValueChanged, oldAlias).first, FALSE);
    EXPECT_EQ(GetISStringAttr(song, L"SDAAls"), L"");
    // The other item has a row for the same attribute, so this shows that the owner is found by
    // the grid item and not by the attribute's name.
    EXPECT_EQ(GetISStringAttr(other, L"SDAAls"), L"");
}

TEST_F(ItemPropsControllerTest, ClonesReachTheSameViewModelAndOnlyWhilePlugged)
{
    model->SetCurrentIS(drivenitems::KeyOf(song));
    const CPropGridItemPtr description = GridItemOf(L"SDADesc");
    description->SetValue(std::wstring(L"From a clone"));

    RKMVC::CControllerPtr clone = controller->Clone();
    ASSERT_TRUE(clone);
    // The original is plugged in at this point, but its clone does not take that over and refuses
    // the notification.
    EXPECT_EQ(Notify(*clone, kPropGridValueChanged, description).first, FALSE); // not plugged
    EXPECT_EQ(GetISStringAttr(song, L"SDADesc"), L"");

    CTestWnd child;
    clone->PlugIn(&child);
    EXPECT_EQ(Notify(*clone, kPropGridValueChanged, description).first, TRUE);
    EXPECT_EQ(GetISStringAttr(song, L"SDADesc"), L"From a clone");
    // The child window is destroyed before the clone at the end of the test, so the clone is
    // unplugged first.
    clone->Unplug();
}

TEST(LendingControllers, TakeTheirTwoCommandsAndNothingElse)
{
    std::vector<RKMVC::CControllerPtr> controllers = {std::make_shared<QBUI::Inventory::CCmdCtrlInventory>(),
                                                      std::make_shared<QBUI::Persons::CCmdCtrlPersons>()};
    for (const RKMVC::CControllerPtr& controller : controllers) {
        EXPECT_FALSE(controller->OnCmdMsg(281, CN_COMMAND, nullptr, nullptr)); // not plugged
        CTestWnd window;
        // Cloned before the original is plugged in; both then have to pass the same checks in the
        // same window.
        RKMVC::CControllerPtr clone = controller->Clone();
        for (const RKMVC::CControllerPtr& plugged : {controller, clone}) {
            plugged->PlugIn(&window);
            EXPECT_TRUE(plugged->OnCmdMsg(281, CN_COMMAND, nullptr, nullptr));
            EXPECT_TRUE(plugged->OnCmdMsg(282, CN_COMMAND, nullptr, nullptr));
            // 280 and 283 are the direct neighbours of the two accepted commands, so a range one
            // too wide at either end would be noticed.
            EXPECT_FALSE(plugged->OnCmdMsg(280, CN_COMMAND, nullptr, nullptr));
            EXPECT_FALSE(plugged->OnCmdMsg(283, CN_COMMAND, nullptr, nullptr));
            // Frees the window for the clone, and after the clone lets the window end with this
            // pass of the loop.
            plugged->Unplug();
        }
    }
}
