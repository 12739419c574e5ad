/*
 * Drives the row data behind an item list, held in an object the fixture's Rows() creates, against
 * small catalogues. In these tests columns are loaded first, then keys or a folder are given, and
 * rows are read by position or found by key. A row's text, image and item are worked out on
 * request and then kept, so a change in the catalogue shows only after ResetRow. Sorting and
 * removing move rows, which is why the tests look positions up again with FindRow instead of
 * keeping old ones.
 */
#include "views/list/tests/ListTestCatalog.h"

#include "catalog/catalog/CVQCatalog.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"

#include <algorithm>

using namespace QBUI;

namespace {

using ListRowsTest = ListTestCatalog;

// The order by name for the items of ids.media: the folder first, then the rest with case ignored.
// By plain character codes "Home page" and "Track 01" would come before "clip.avi".
const std::vector<std::wstring> kByName = {L"Albums",     L"clip.avi", L"Home page", L"photo.jpg",
                                           L"readme.txt", L"song.mp3", L"Track 01"};

TEST_F(ListRowsTest, NoKeysGiveNoRows)
{
    OpenSmall();
    auto rows = Rows();
    rows->LoadColumns();
    rows->SetItems({});
    EXPECT_EQ(rows->GetRowCount(), 0u);
    EXPECT_EQ(rows->FindRow(ids.song), -1);
    SISKey key;
    // A row out of range is reported in two ways: GetItemKey returns false, while GetItem and
    // GetCellText throw.
    EXPECT_FALSE(rows->GetItemKey(0, key));
    EXPECT_THROW(rows->GetItem(0), CVQError);
    EXPECT_THROW(rows->GetCellText(0, 1), CVQError);
    EXPECT_EQ(rows->GetCellText(0, 99), L"");  // an unknown column is checked first
}

TEST_F(ListRowsTest, RowsGoByNameUntilASortIsChosen)
{
    OpenSmall();
    auto rows = Rows();
    rows->LoadColumns();
    // Both variables start with values other than those expected, so the checks below prove that
    // GetSort writes -1 and true even when it returns false.
    int column = 0;
    bool ascending = false;
    EXPECT_FALSE(rows->GetSort(column, ascending));
    EXPECT_EQ(column, -1);
    EXPECT_TRUE(ascending);
    CVQISPtr media = Load(ids.media);
    rows->SetFolder(media);
    EXPECT_EQ(Names(*rows), kByName);
    EXPECT_FALSE(rows->GetSort(column, ascending));  // the order by name is no chosen sort

    // Column 1 holds the name, the same column the default order goes by. Descending therefore
    // reverses the six other items and leaves Albums on top.
    rows->Sort(1, false);
    ASSERT_TRUE(rows->GetSort(column, ascending));
    EXPECT_EQ(column, 1);
    EXPECT_FALSE(ascending);
    // Folders stay first whatever the direction.
    EXPECT_EQ(Names(*rows), (std::vector<std::wstring>{L"Albums", L"Track 01", L"song.mp3", L"readme.txt", L"photo.jpg",
                                                       L"Home page", L"clip.avi"}));
    CVQISPtr folder;
    ASSERT_TRUE(rows->GetFolder(folder));
    EXPECT_EQ(folder, media);
}

TEST_F(ListRowsTest, RemovingRowsKeepsEveryOtherRowInItsPlace)
{
    OpenSmall();
    struct SCase {
        const char* label;
        std::vector<std::wstring> removed;  // names whose keys are given
        std::vector<std::wstring> left;
    } cases[] = {
        {"the first row", {L"Albums"}, {L"clip.avi", L"Home page", L"photo.jpg", L"readme.txt", L"song.mp3", L"Track 01"}},
        {"a middle record", {L"photo.jpg"}, {L"Albums", L"clip.avi", L"Home page", L"readme.txt", L"song.mp3", L"Track 01"}},
        {"the last row and the first", {L"Track 01", L"Albums"}, {L"clip.avi", L"Home page", L"photo.jpg", L"readme.txt", L"song.mp3"}},
        {"a key without a row", {}, kByName},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto rows = Rows();
        rows->LoadColumns();
        // Given out of name order, so that record numbers and positions differ.
        rows->SetItems({ids.song, ids.link, ids.photo, ids.albums, ids.track, ids.readme, ids.clip});
        SISKeyArray keys;
        // Keys are collected in the order of the names, not of the rows. For "Track 01" then
        // "Albums" the last row's key comes before the first row's, so RemoveItems can't rely on
        // ascending input.
        for (const std::wstring& name : c.removed) {
            for (unsigned r = 0; r < rows->GetRowCount(); ++r) {
                if (rows->GetCellText(r, 1) == name) {
                    SISKey key;
                    ASSERT_TRUE(rows->GetItemKey(r, key));
                    keys.push_back(key);
                }
            }
        }
        // With no name to look up, the list gets one key that no row has. RemoveItems must ignore
        // it and leave all seven rows.
        if (c.removed.empty())
            keys.push_back(SISKey(987654, 0));
        rows->RemoveItems(keys);
        EXPECT_EQ(Names(*rows), c.left);
        // Finding a row by key must agree with reading the key at a position after the rows have
        // closed up. Without photo.jpg, for example, readme.txt moves from row 4 to row 3.
        for (unsigned r = 0; r < rows->GetRowCount(); ++r) {
            SISKey key;
            ASSERT_TRUE(rows->GetItemKey(r, key));
            EXPECT_EQ(rows->FindRow(key), static_cast<int>(r));
        }
    }
}

TEST_F(ListRowsTest, OneItemInTwoRowsAndKeysThatDifferByTheirExtraWord)
{
    OpenSmall();
    auto rows = Rows();
    rows->LoadColumns();
    // The same item id with another extra word makes a different key, so this row must be found
    // and removed apart from the rows of ids.song.
    const SISKey other(ids.song.id, 1);
    rows->SetItems({ids.song, ids.photo, ids.song, other});
    ASSERT_EQ(rows->GetRowCount(), 4u);
    const int first = rows->FindRow(ids.song);
    const int extra = rows->FindRow(other);
    ASSERT_GE(first, 0);
    ASSERT_GE(extra, 0);
    EXPECT_NE(first, extra);
    // One key takes away one row, even though two rows carry it: four rows become three, and
    // ids.song can still be found.
    rows->RemoveItems({ids.song});
    EXPECT_EQ(rows->GetRowCount(), 3u);
    EXPECT_GE(rows->FindRow(ids.song), 0);  // the second row of the item stays
    EXPECT_GE(rows->FindRow(other), 0);
}

TEST_F(ListRowsTest, ResetRowFormatsTheTextAgainFromTheItem)
{
    OpenSmall();
    auto rows = Rows();
    rows->LoadColumns();
    rows->SetItems({ids.photo});
    EXPECT_EQ(rows->GetCellText(0, 1), L"photo.jpg");
    EXPECT_EQ(rows->GetCellText(0, 6), L"Harbour at dawn");
    // The alias is changed on the item the row itself hands out. The text formatted earlier stays
    // until the row is reset.
    SetISAlias(rows->GetItem(0), L"pier.jpg");
    EXPECT_EQ(rows->GetCellText(0, 1), L"photo.jpg");  // formatted once
    rows->ResetRow(0);
    EXPECT_EQ(rows->GetCellText(0, 1), L"pier.jpg");
}

TEST_F(ListRowsTest, ADeletedItemGivesEmptyValuesKeepsItsRowAndSortsLast)
{
    OpenSmall();
    auto rows = Rows();
    rows->LoadColumns();
    rows->SetItems({ids.song, ids.photo, ids.readme});
    // By name the rows are photo.jpg, readme.txt, song.mp3, so the item about to be deleted stands
    // at row 0 and has to travel to row 2 in the sort below.
    const int photo = rows->FindRow(ids.photo);
    ASSERT_EQ(models.catalog->GetCatalog()->GetISModule()->DeleteIS({static_cast<ULONGLONG>(ids.photo.id)}), S_OK);
    rows->ResetRow(static_cast<unsigned>(photo));
    EXPECT_EQ(rows->GetItem(static_cast<unsigned>(photo)), nullptr);
    EXPECT_EQ(rows->GetCellText(static_cast<unsigned>(photo), 1), L"");
    EXPECT_EQ(rows->GetImageIndex(static_cast<unsigned>(photo), 1), 0);
    EXPECT_EQ(rows->GetOverlayIndex(static_cast<unsigned>(photo)), 0);
    EXPECT_EQ(rows->GetRowCount(), 3u);
    // An empty text would come first in a plain ascending comparison. Ending up last shows that a
    // row without an item is placed by a rule of its own.
    rows->Sort(1, true);
    EXPECT_EQ(rows->FindRow(ids.photo), 2);
    EXPECT_EQ(rows->GetCellText(0, 1), L"readme.txt");
    EXPECT_EQ(rows->GetCellText(1, 1), L"song.mp3");
}

// A row whose item failed to load is not tried again on every request: it stays unreadable,
// whatever happens to the catalogue, until it is reset.
TEST_F(ListRowsTest, AnUnreadableRowStaysSoUntilItIsReset)
{
    SISKeyArray files;
    OpenFiles(2, &files);
    auto rows = Rows();
    rows->LoadColumns();
    rows->SetItems(files);
    const unsigned first = 0;
    SISKey key;
    ASSERT_TRUE(rows->GetItemKey(first, key));
    const std::wstring name = rows->GetCellText(first, 1);
    ASSERT_FALSE(name.empty());
    // Saved before closing, because the same files have to be found again once the catalogue is
    // reopened from its path.
    ASSERT_EQ(models.catalog->GetCatalog()->Save(), S_OK);
    Forget();
    ASSERT_EQ(models.catalog->CloseCatalog(), S_OK);
    // Reset while the catalogue is closed, so the text request on the next line tries to load the
    // item and fails. That failure is what the row remembers.
    rows->ResetRow(first);
    EXPECT_EQ(rows->GetCellText(first, 1), L"");

    ASSERT_EQ(models.catalog->OpenCatalog(Path()), S_OK);
    models.executor->RunPending();
    Adopt(models.catalog->GetCatalog());
    // The files' test driver enters the providers map as the program's drivers do, so that
    // their items load again from the file.
    const CVQISPDPtr driver = GetISPDPool().GetByName(L"DrvTestReportFile");
    // Called for its effect only: the map has to exist before the event is fired, or nothing would
    // be there to take the driver in.
    GetAttrInfoProvidersMap();
    CVQEvent<CAttrInfoProviderCreatedEvt>::Fire(CAttrInfoProviderCreatedEvt{driver.get()});
    EXPECT_EQ(rows->GetItem(first), nullptr);
    EXPECT_EQ(rows->GetCellText(first, 1), L"");
    EXPECT_EQ(rows->GetImageIndex(first, 1), 0);
    EXPECT_EQ(rows->GetOverlayIndex(first), 0);
    rows->Sort(1, true);
    EXPECT_EQ(rows->FindRow(key), 1);  // still unreadable, so last

    // The sort has moved the row from 0 to 1, so its position is looked up again before the reset.
    const auto row = static_cast<unsigned>(rows->FindRow(key));
    rows->ResetRow(row);
    EXPECT_EQ(rows->GetCellText(row, 1), name);
    EXPECT_NE(rows->GetItem(row), nullptr);
}

TEST_F(ListRowsTest, SortsByTheFieldsValueInBothDirections)
{
    SISKeyArray files;
    OpenFiles(12, &files);
    auto rows = Rows();
    rows->LoadColumns();
    rows->SetItems(files);
    // Holds the file numbers 1 to 12, which are then ordered by size to build the expected names
    // independently of the list.
    std::vector<int> order(12);
    for (int i = 0; i < 12; ++i)
        order[static_cast<std::size_t>(i)] = i + 1;
    // std::sort leaves equal elements in no fixed order, so the expected names are definite only
    // while the twelve sizes differ.
    std::sort(order.begin(), order.end(), [](int a, int b) { return FileOfFolderSize(a) < FileOfFolderSize(b); });
    for (bool ascending : {true, false}) {
        rows->Sort(3, ascending);  // size
        std::vector<std::wstring> expected;
        for (int i : order)
            expected.push_back(FileOfFolderName(i));
        if (!ascending)
            std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(Names(*rows), expected) << ascending;
    }
}

} // namespace
