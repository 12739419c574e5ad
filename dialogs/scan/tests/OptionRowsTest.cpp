// The option rows of configurable core objects over a scan profile: what each object shows,
// defaults shown without touching the profile, and writing back only what changed.

#include "dialogs/scan/optionrows/COptionRows.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/archive/VQPropSetHelpers.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "scan/previews/CISPreviewCreatorGenImageImpl.h"
#include "scan/services/CVQScanSvcDescRetrieverImpl.h"
#include "testsupport/uifw/ScopedStringTable.h"

#include <gtest/gtest.h>

using namespace QBUI;
using namespace QBUI::COProps;

namespace {

// Runs the chain from a core object's name to its option rows, their grid items and the service
// entry in the scan profile. CreatePagePropItems makes the rows, CreateGridItem builds an item
// from the stored options or the defaults, SetValue changes that item, and Apply carries a change
// into the profile. Reading and building leave the profile alone, so the tests check the absence
// of an entry as carefully as its contents. The fixture's profile is the state that rows, edits
// and checks share.
class OptionRowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        // The function-local static makes registration happen once in the process, even when the
        // suite is set up again by a repeated run.
        static const bool registered = [] {
            GetScanSvcPool().Register(std::make_shared<VQScan::CVQScanSvcDescRetrieverImpl>());
            GetISPreviewCrtPool().Register(std::make_shared<VQISPreview::CISPreviewCreatorGenImageImpl>());
            return true;
        }();
        (void)registered;
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    CPropItemArray Rows(const std::wstring& object)
    {
        CPropItemArray rows;
        // EXPECT rather than ASSERT, because a fatal assertion can be used only in functions that
        // return void.
        EXPECT_TRUE(CreatePagePropItems({L"", object, profile}, rows));
        return rows;
    }
    bool HasEntry(const std::wstring& object) const
    {
        VQScan::SServiceEntry entry;
        return profile->FindServiceEntry(object, entry);
    }
    CVQPropSetPtr StoredOptions(const std::wstring& object) const
    {
        VQScan::SServiceEntry entry;
        EXPECT_TRUE(profile->FindServiceEntry(object, entry));
        return entry.options;
    }

    // GoogleTest constructs a new fixture for every test, so each one starts with an empty
    // profile.
    std::shared_ptr<VQScan::CProfile> profile = std::make_shared<VQScan::CProfile>();
};

} // namespace

TEST_F(OptionRowsTest, EachObjectShowsItsOptionsWithTheirDefaults)
{
    struct Shown {
        EPropGridItemKind kind;
        std::wstring value;
        std::wstring caption;
        UINT category;
    };
    struct Case {
        std::wstring object;
        std::vector<Shown> rows;
    };
    // An object that is unknown or has no options is no failure: creation succeeds and gives zero
    // rows.
    const std::vector<Case> cases = {
        {L"SS_DescRtrv",
         {{EPropGridItemKind::Check, L"", L"Take descriptions", 10414},
          {EPropGridItemKind::Check, L"", L"Take notes", 10414},
          {EPropGridItemKind::Text, L"descript.ion;files.bbs;00index.txt", L"Description lists", 10414},
          {EPropGridItemKind::Text, L"file_id.diz", L"Notes files", 10414}}},
        {L"ISPreviewCrtImg", {{EPropGridItemKind::Size, L"128 x 96", L"Preview size", 10430}}},
        {L"ss_descrtrv", {}}, // names compare with case
        {L"SS_CRC", {}},      // no options to show
    };
    for (const Case& c : cases) {
        // Narrowing character by character is enough here because the object names are plain
        // ASCII.
        SCOPED_TRACE(std::string(c.object.begin(), c.object.end()));
        const CPropItemArray rows = Rows(c.object);
        // Fatal on purpose: the loop below uses the same index for the expected rows, which must
        // not run past their end.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const CPropGridItemPtr item = rows[i]->CreateGridItem();
            // Both calls must give the same item. An edit made through one call would otherwise be
            // lost to the next call and to Apply.
            EXPECT_EQ(item, rows[i]->CreateGridItem());
            EXPECT_EQ(item->GetKind(), c.rows[i].kind);
            // A check row has no value text, so its state is read through GetCheck, as done for
            // the first row after the loop.
            EXPECT_EQ(item->GetValueText(), c.rows[i].value);
            EXPECT_EQ(item->GetCaption(), c.rows[i].caption);
            EXPECT_FALSE(item->GetDescription().empty());
            EXPECT_EQ(rows[i]->GetCategoryID(), c.rows[i].category);
            EXPECT_EQ(rows[i]->GetID(), 0u);
        }
    }
    EXPECT_TRUE(Rows(L"SS_DescRtrv")[0]->CreateGridItem()->GetCheck());
    // Showing the defaults must not create an entry, even though items were built for each row.
    EXPECT_FALSE(HasEntry(L"SS_DescRtrv"));
}

TEST_F(OptionRowsTest, TheProfileGainsTheEntryOnlyWhenAChangedRowApplies)
{
    // Row order differs from option numbers: row 1 is option 4, row 2 is option 1 and row 3 is
    // option 2.
    const CPropItemArray rows = Rows(L"SS_DescRtrv");
    for (const CPropItemPtr& row : rows)
        row->CreateGridItem();

    // Items exist now, so this pass shows that Apply compares values and does not write just
    // because an item was built.
    for (const CPropItemPtr& row : rows)
        row->Apply(); // nothing changed
    EXPECT_FALSE(HasEntry(L"SS_DescRtrv"));
    EXPECT_FALSE(profile->IsModified());

    rows[1]->CreateGridItem()->SetValue(false);
    rows[3]->CreateGridItem()->SetValue(std::wstring(L"readme.txt"));
    for (const CPropItemPtr& row : rows)
        row->Apply();
    ASSERT_TRUE(HasEntry(L"SS_DescRtrv"));
    EXPECT_TRUE(profile->IsModified());
    // Starts as true, so the false expected below has to come from the stored options.
    bool takeNotes = true;
    std::wstring notes;
    std::wstring lists;
    EXPECT_TRUE(GetPropBool(StoredOptions(L"SS_DescRtrv"), 4, takeNotes));
    EXPECT_TRUE(GetPropString(StoredOptions(L"SS_DescRtrv"), 2, notes));
    EXPECT_TRUE(GetPropString(StoredOptions(L"SS_DescRtrv"), 1, lists));
    EXPECT_FALSE(takeNotes);
    EXPECT_EQ(notes, L"readme.txt");
    // This row was not edited, yet its default is in the stored set: the new entry starts from the
    // complete defaults and the changed values go over them.
    EXPECT_EQ(lists, L"descript.ion;files.bbs;00index.txt");
}

TEST_F(OptionRowsTest, TheSizeRowWritesWidthAndHeightAsTwoOptions)
{
    const CPropItemArray rows = Rows(L"ISPreviewCrtImg");
    ASSERT_EQ(rows.size(), 1u);
    rows[0]->Apply(); // no grid item yet: nothing
    EXPECT_FALSE(HasEntry(L"ISPreviewCrtImg"));

    // A single item carries both numbers; Apply splits 200 x 150 into option 1 for the width and
    // option 2 for the height.
    rows[0]->CreateGridItem()->SetValue(SPropGridSize{200, 150});
    rows[0]->Apply();
    LONG width = 0;
    LONG height = 0;
    EXPECT_TRUE(GetPropInt(StoredOptions(L"ISPreviewCrtImg"), 1, width));
    EXPECT_TRUE(GetPropInt(StoredOptions(L"ISPreviewCrtImg"), 2, height));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);

    // Rows made again show what the profile holds now.
    EXPECT_EQ(Rows(L"ISPreviewCrtImg")[0]->CreateGridItem()->GetValueText(), L"200 x 150");
}

TEST_F(OptionRowsTest, AnOptionMissingFromTheSetMakesNoItem)
{
    // An entry whose options lack the notes switch and hold the lists' names as a number.
    auto options = std::make_shared<CVQPropSetImpl>();
    options->SetValue(3, true);
    // The default here is a text, so a number shows whether the item's kind comes from the stored
    // value or from a fixed description of the row.
    options->SetValue(1, LONG{7});
    profile->AddServiceEntry(L"", {L"SS_DescRtrv", 0x0100, true, options});

    const CPropItemArray rows = Rows(L"SS_DescRtrv");
    // Asked twice because a failed build must not be remembered as a finished item: the second
    // call has to throw as well, not return null.
    EXPECT_THROW(rows[1]->CreateGridItem(), CVQError);
    EXPECT_THROW(rows[1]->CreateGridItem(), CVQError);
    // The kind the set holds decides the item.
    EXPECT_EQ(rows[2]->CreateGridItem()->GetKind(), EPropGridItemKind::Number);
    EXPECT_EQ(rows[2]->CreateGridItem()->GetValueText(), L"7");
}

TEST_F(OptionRowsTest, AMissingTextStopsTheBuildWithTheRowsMadeSoFar)
{
    {
        // The texts of the first row only.
        ScopedStringTable partial({{10501, "Take descriptions"}, {10502, "Takes descriptions."}});
        // Starts with three null rows, so a final size of 1 proves two things: the old contents
        // are dropped, and the row completed before the failure is kept.
        CPropItemArray rows = {nullptr, nullptr, nullptr};
        EXPECT_FALSE(CreatePagePropItems({L"", L"SS_DescRtrv", profile}, rows));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->CreateGridItem()->GetCaption(), L"Take descriptions");
    }
    // Sets the resource folder and loads the modules again once the partial table has gone out of
    // scope, so that later tests in this process find the full texts.
    SetRCDllFolder(QB_DATA_DIR L"/rcdll");
    LoadResourceModules();
}
