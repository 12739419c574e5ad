// The rows of the item-properties view on a small catalogue: what each shows, what applying
// writes to the item, and what it refuses.

#include "modules/itemprops/CPropItemISAliasImpl.h"
#include "modules/itemprops/CPropItemISAttrImpl.h"
#include "modules/itemprops/CPropItemISCtgImpl.h"
#include "modules/itemprops/CPropItemISDescriptionImpl.h"

#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "model/categories/CISCtgIconHelper.h"
#include "model/categories/CVQCatModuleISCtgI.h"
#include "testsupport/catalog/DrivenItemsFixture.h"

#include <gtest/gtest.h>

using namespace QBUI;
using namespace QBUI::ItemPropsView;

namespace {

// Tests row objects by themselves, without view model or grid: each test builds a row from a grid
// id, the item and a category id, then drives its grid item directly.
class ItemPropsRowsTest : public drivenitems::DrivenItemsTest {
protected:
    void SetUp() override
    {
        DrivenItemsTest::SetUp();
        song = Make(catalog.Root(), L"song.mp3", {L"DrvFSGenericFile", L"DrvMp3"});
    }

    // Reads the attribute and not the display name, so an item without alias gives an empty text
    // here although its row shows "song.mp3".
    std::wstring StoredAlias() const { return GetISStringAttr(song, L"SDAAls"); }
    // Creates the category below the module's root and adds it to those the song already has. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void AddCategory(const std::wstring& name)
    {
        CVQCatModuleISCtgPtr categories = catalog.Catalog()->GetCategoriesModule();
        ASSERT_TRUE(categories);
        CVQISCategoryPtr category = categories->AddCategory(name, categories->GetRoot());
        ASSERT_TRUE(category);
        CISCtgIconHelper helper(song);
        // Starts from the categories already set, so adding Jazz keeps Rock.
        auto col = helper.GetCategories();
        ASSERT_TRUE(col->Add(category));
        helper.SetCategories(*col);
    }

    CVQISPtr song;
};

} // namespace

TEST_F(ItemPropsRowsTest, WithoutAliasTheNameOnTheMediumIsShownAndApplyingStoresIt)
{
    CPropItemISAliasImpl row(7, song, 5551);
    row.Refresh(); // no grid item yet: nothing
    const CPropGridItemPtr item = row.CreateGridItem();
    // The grid item is made once; a second call returns the same object.
    EXPECT_EQ(item, row.CreateGridItem());
    EXPECT_EQ(item->GetID(), 7u);
    EXPECT_EQ(item->GetText(), L"song.mp3");
    EXPECT_FALSE(item->IsReadOnly());
    EXPECT_FALSE(item->GetCaption().empty()); // the registered display name
    EXPECT_EQ(StoredAlias(), L"");

    // Nothing was typed, yet applying turns the name shown into a stored alias.
    row.Apply();
    EXPECT_EQ(StoredAlias(), L"song.mp3");
}

TEST_F(ItemPropsRowsTest, TheAliasRowWritesOnlyAValidName)
{
    SetISAlias(song, L"Best song");
    struct Case {
        std::wstring typed;
        std::wstring stored;
    };
    const std::vector<Case> cases = {
        {L"", L"Best song"},        // a cleared alias is ignored
        {L"a:b", L"Best song"},     // no valid name: refused
        {L"x/y", L"Best song"},     // a separator: refused
        {L"   ", L"Best song"},     // blanks only: refused
        {L"Live take", L"Live take"},
    };
    // The cases share one song, so each starts from what the one before left: "Best song" up to
    // the blanks, then "Live take".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        CPropItemISAliasImpl row(1, song, 5551);
        const CPropGridItemPtr item = row.CreateGridItem();
        item->SetValue(c.typed);
        row.Apply();
        EXPECT_EQ(StoredAlias(), c.stored);
        // A refused name such as "a:b" must be replaced by "Best song" as soon as Apply returns.
        // The cleared alias is left out of this check and compared only after the refresh; for
        // "Live take" typed and stored are equal.
        if (!c.typed.empty() && c.stored != c.typed) {
            EXPECT_EQ(item->GetText(), c.stored); // the stored name is shown again
        }
        row.Refresh();
        EXPECT_EQ(item->GetText(), c.stored);
    }
}

TEST_F(ItemPropsRowsTest, TheDescriptionIsStoredAsTypedAndEmptyNotNull)
{
    CPropItemISDescriptionImpl row(2, song, 5551);
    const CPropGridItemPtr item = row.CreateGridItem();
    EXPECT_EQ(item->GetKind(), EPropGridItemKind::MultiLine);
    EXPECT_EQ(item->GetLineCount(), 3);
    EXPECT_EQ(item->GetHeight(), 42);
    EXPECT_EQ(item->GetText(), L"");

    // The empty text comes second, so it has to overwrite a stored description.
    for (const std::wstring text : {L"first line\nsecond line", L""}) {
        item->SetValue(text);
        row.Apply();
        CVQISAttributePtr attr;
        ASSERT_TRUE(song->GetAttribute(L"SDADesc", attr));
        // Asked of the attribute itself, because an empty text and a null one can look the same
        // when read as a string.
        EXPECT_FALSE(attr->IsNull());
        EXPECT_EQ(GetISStringAttr(song, L"SDADesc"), text);
    }

    // Written elsewhere: a refresh shows it.
    SetISStringAttr(song, L"SDADesc", std::wstring(L"from elsewhere"));
    row.Refresh();
    EXPECT_EQ(item->GetText(), L"from elsewhere");
}

TEST_F(ItemPropsRowsTest, TheCategoriesRowShowsTheNamesInNameOrder)
{
    CPropItemISCtgImpl row(3, song, 5551);
    const CPropGridItemPtr item = row.CreateGridItem();
    EXPECT_TRUE(item->IsReadOnly());
    EXPECT_EQ(item->GetText(), L"");

    AddCategory(L"Rock");
    AddCategory(L"Jazz");
    row.Refresh();
    // Rock was added first, so the order shown is by name and not by insertion.
    EXPECT_EQ(item->GetText(), L"Jazz; Rock");
    // Text that a refresh puts in does not count as an edit by the user.
    EXPECT_FALSE(item->IsValueChanged());
    row.Apply(); // writes nothing
    EXPECT_EQ(item->GetText(), L"Jazz; Rock");
}

TEST_F(ItemPropsRowsTest, AnAttributeRowShowsTheValueTextReadOnly)
{
    struct Case {
        std::wstring attr;
        std::wstring shown;
    };
    SetISStringAttr(song, L"MpTitle", std::wstring(L"Blue in Green"));
    const std::vector<Case> cases = {
        {L"MpTitle", L"Blue in Green"},
        {L"MpArt", L""}, // null: an empty cell
    };
    for (const Case& c : cases) {
        CPropItemISAttrImpl row(4, song, c.attr, 5553);
        const CPropGridItemPtr item = row.CreateGridItem();
        EXPECT_TRUE(item->IsReadOnly());
        EXPECT_EQ(item->GetText(), c.shown);
        EXPECT_EQ(item, row.CreateGridItem());
    }

    // An attribute the item cannot give.
    CPropItemISAttrImpl missing(5, song, L"VidLen", 5556);
    // Without a grid item the refresh has nothing to update and does not throw; the missing
    // attribute shows only when the item is created.
    missing.Refresh();
    EXPECT_THROW(missing.CreateGridItem(), CVQError);
    // Neither unregistered names nor BLOBs get a generic row.
    EXPECT_EQ(CreateAttrRow(6, song, L"NoSuchKey", 5557), nullptr);
    EXPECT_EQ(CreateAttrRow(6, song, L"SDAInfOr", 5552), nullptr);
    // The same call with a registered text attribute does give a row, so the two nulls above come
    // from the attributes.
    EXPECT_NE(CreateAttrRow(6, song, L"MpTitle", 5553), nullptr);
}
