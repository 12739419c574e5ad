// The item-properties view model on a small catalogue: which rows an item gets under which
// category, following the selection, and its three signals.

#include "modules/itemprops/CViewModelItemPropsImpl.h"

#include "app/events/VQAppCoreEvents.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "core/errors/VQError.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImpl.h"
#include "modules/itemprops/CPropItemISAttrImpl.h"
#include "testsupport/catalog/DrivenItemsFixture.h"

#include <boost/signals2/connection.hpp>

#include <gtest/gtest.h>

using namespace QBUI;
using namespace QBUI::ItemPropsView;
using drivenitems::KeyOf;

namespace {

// Sets up four items whose drivers give different rows, and one counter for each of the model's
// three signals. Tests reach the model either through the selection in isView, by Select, or
// directly by SetCurrentIS; the two differ in how a failed load is reported.
class ItemPropsViewModelTest : public drivenitems::DrivenItemsTest {
protected:
    void SetUp() override
    {
        DrivenItemsTest::SetUp();
        folder = Make(catalog.Root(), L"Music", {L"DrvFSDirectory"});
        song = Make(folder, L"song.mp3", {L"DrvFSGenericFile", L"DrvMp3"});
        disc = Make(catalog.Root(), L"Audio CD", {L"DrvCDARoot"});
        summed = Make(folder, L"notes.txt", {L"DrvFSGenericFile"});
        // Only this file gets a checksum, which is why it alone shows the SDACRC row.
        PutISDwordAttr(*std::dynamic_pointer_cast<CVQISImpl>(summed), L"SDACRC", 0x0A1B2C3Du);
        // Connected before the first selection, so the counters start at zero with the model still
        // empty.
        connections.emplace_back(model->ConnectRowsRebuilt([this] { ++rebuilt; }));
        connections.emplace_back(model->ConnectChanged([this] { ++changed; }));
        connections.emplace_back(model->ConnectCurrentColChanged([this] { ++collections; }));
    }

    // Passes the call on to the fixture's Load and counts it, so a test can tell that the model
    // did not read the item again.
    HRESULT CountedLoad(const SISKey& key, CVQISPtr& item)
    {
        ++loads;
        return Load(key, item);
    }

    // (attribute name, category) of every row.
    std::vector<std::pair<std::wstring, UINT>> Rows() const
    {
        std::vector<std::pair<std::wstring, UINT>> rows;
        // The cast result is used untested: the rows of this model, the alias and description
        // among them, all have to be CPropItemISAttrImpl objects.
        for (const CPropItemPtr& row : model->GetRows())
            rows.emplace_back(std::dynamic_pointer_cast<CPropItemISAttrImpl>(row)->GetAttrName(), row->GetCategoryID());
        return rows;
    }
    // The item becomes both the focus and the whole selection; a null item gives a null key and an
    // empty selection.
    void Select(const CVQISPtr& item)
    {
        isView->SetSelection(item ? KeyOf(item) : SISKey(), item ? SISKeyArray{KeyOf(item)} : SISKeyArray{}, 0);
    }

    CVQISPtr folder;
    CVQISPtr song;
    CVQISPtr disc;
    CVQISPtr summed;
    std::shared_ptr<CVQAppModelISViewImpl> isView = std::make_shared<CVQAppModelISViewImpl>();
    int loads = 0;
    // Held by a unique_ptr so that a test can destroy the model while isView lives on.
    std::unique_ptr<CViewModelItemPropsImpl> model = std::make_unique<CViewModelItemPropsImpl>(
        isView, [this](const SISKey& key, CVQISPtr& item) { return CountedLoad(key, item); });
    std::vector<boost::signals2::scoped_connection> connections;
    int rebuilt = 0;
    int changed = 0;
    int collections = 0;
};

using RowList = std::vector<std::pair<std::wstring, UINT>>;

// These five lead the rows of each item tested, in this order and under the one category 5551.
const RowList kGeneral = {{L"SDAAls", 5551}, {L"SDADesc", 5551}, {L"SDAScanDate", 5551}, {L"SDACtg", 5551}, {L"SDARPart", 5551}};

// Takes the first list by value, so kGeneral itself is not extended.
RowList With(RowList rows, const RowList& more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

} // namespace

TEST_F(ItemPropsViewModelTest, AnItemGetsTheGeneralRowsThenThoseOfEachDriver)
{
    struct Case {
        const char* what;
        CVQISPtr item;
        RowList rows;
    };
    // Hidden descriptors (AHidden) and BLOB attributes (SDAInfOr) give no row.
    const std::vector<Case> cases = {
        {"folder", folder, With(kGeneral, {{L"CrtDate", 5552}, {L"ModDate", 5552}})},
        {"mp3 file", song,
         With(kGeneral, {{L"FileSize", 5552}, {L"ModDate", 5552}, {L"MpTitle", 5553}, {L"MpArt", 5553}, {L"MpLen", 5553}})},
        {"audio CD", disc, With(kGeneral, {{L"MpAlb", 5557}})},
        // A checksum a scan computed follows the general rows.
        {"checksummed file", summed, With(kGeneral, {{L"SDACRC", 5551}, {L"FileSize", 5552}, {L"ModDate", 5552}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = rebuilt;
        Select(c.item);
        EXPECT_EQ(model->GetCurrentIS(), KeyOf(c.item));
        EXPECT_EQ(Rows(), c.rows);
        // One rebuild for a selection, however many rows it brings.
        EXPECT_EQ(rebuilt, before + 1);
    }
}

TEST_F(ItemPropsViewModelTest, GridIdsKeepGrowingAcrossRebuilds)
{
    const auto ids = [this] {
        std::vector<UINT> ids;
        for (const CPropItemPtr& row : model->GetRows())
            ids.push_back(row->GetID());
        return ids;
    };
    model->SetCurrentIS(KeyOf(song));
    // Five general rows, then the file's three descriptors (the BLOB took id 8 and made no
    // row), then the MP3 driver's three.
    EXPECT_EQ(ids(), (std::vector<UINT>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11}));
    model->SetCurrentIS(KeyOf(disc));
    // The count goes on from 11: five general rows take 12 to 16 and the disc's MpAlb takes 17.
    EXPECT_EQ(ids(), (std::vector<UINT>{12, 13, 14, 15, 16, 17}));
    // A hidden descriptor is passed over without an id.
    model->SetCurrentIS(KeyOf(folder));
    // Five general rows take 18 to 22, CrtDate and ModDate 23 and 24, so there is no gap such as
    // the BLOB left at 8.
    EXPECT_EQ(ids(), (std::vector<UINT>{18, 19, 20, 21, 22, 23, 24}));
}

TEST_F(ItemPropsViewModelTest, TheSameKeyAgainDoesNothing)
{
    Select(song);
    // Taken after the first selection, whose load is expected; the three calls below must add
    // none.
    const int loaded = loads;
    model->SetCurrentIS(KeyOf(song));
    Select(song); // the same selection: the item-view model stays quiet
    isView->SetSelection(KeyOf(song), {KeyOf(song), KeyOf(folder)}, 0); // another selection, the same focus
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(loads, loaded);
}

TEST_F(ItemPropsViewModelTest, OnlyAChangeOfTheShownItemFiresChanged)
{
    Select(song);
    struct Case {
        const char* what;
        SISChangeRecords records;
        // The expected count, compared below with the fixture's counter of the same name.
        int changed;
    };
    const std::vector<Case> cases = {
        {"another item", {{KeyOf(folder), 4, 0}}, 0},
        {"the shown item among others", {{KeyOf(folder), 4, 0}, {KeyOf(song), 4, 0}}, 1},
        {"no items", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter adds up over the cases, so each starts again from zero.
        changed = 0;
        CVQMVCMsgISChangedImpl message(c.records);
        isView->Notify(0, &message);
        // Two records of which one names the shown item give one signal, not two.
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(rebuilt, 1); // the rows stay
    }

    // A change relayed of the current collection.
    isView->OnCurrentISColChanged({}, nullptr);
    EXPECT_EQ(collections, 1);
}

TEST_F(ItemPropsViewModelTest, DeletingTheShownItemFollowsTheSelectionAgain)
{
    Select(song);
    // Another item deleted: nothing.
    CVQMVCMsgISDeletedImpl other({KeyOf(disc)});
    isView->Notify(0, &other);
    EXPECT_EQ(rebuilt, 1);

    // The shown, focused item deleted: no focus is left, the rows go.
    CVQMVCMsgISDeletedImpl shown({KeyOf(song)});
    // Only the message is sent, the item itself stays in the catalogue; the model reacts to the
    // focus that isView has left.
    isView->Notify(0, &shown);
    EXPECT_TRUE(model->GetCurrentIS().IsNull());
    EXPECT_TRUE(model->GetRows().empty());
    // Emptying the rows counts as a rebuild: one for selecting the song, one for losing it.
    EXPECT_EQ(rebuilt, 2);
}

TEST_F(ItemPropsViewModelTest, AnItemThatCannotBeReadLeavesNoRowsAndNoRebuild)
{
    Select(song);
    // Called directly, the model lets the load error through to the caller.
    EXPECT_THROW(model->SetCurrentIS(SISKey(987654, 0)), CVQError);
    EXPECT_TRUE(model->GetRows().empty());
    // The key is taken over although its item could not be read, while the old rows are gone and
    // the rebuilt signal stays at the song's one.
    EXPECT_EQ(model->GetCurrentIS(), SISKey(987654, 0));
    EXPECT_EQ(rebuilt, 1);

    // From the selection the failure is swallowed.
    isView->SetSelection(SISKey(987655, 0), {SISKey(987655, 0)}, 0);
    EXPECT_EQ(model->GetCurrentIS(), SISKey(987655, 0));
    EXPECT_EQ(rebuilt, 1);
}

TEST_F(ItemPropsViewModelTest, NoHandlerRunsAfterTheModelIsGone)
{
    // isView outlives the model, so the calls below still fire its signals; the model must have
    // disconnected itself.
    model.reset();
    Select(song); // would touch the destroyed model
    isView->OnCurrentISColChanged({}, nullptr);
    EXPECT_EQ(rebuilt, 0);
    EXPECT_EQ(collections, 0);
    // A model without an item-view model is refused at construction.
    EXPECT_THROW(CViewModelItemPropsImpl(std::shared_ptr<CVQAppModelISViewImpl>()), CVQError);
}
