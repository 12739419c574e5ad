// A catalogue's item tree damaged (child lists, parents, an item's stored data) and its
// application storage looped: the quick repair the open runs mends each, deleting nothing.
#include "catalog/tests/DamagedCatalogCases.h"

#include <gtest/gtest.h>

namespace {

using namespace damagedcatalog;

class DamagedItemTree : public DamagedCatalogBase {};

TEST_F(DamagedItemTree, EachDamageIsMendedByTheQuickRepairDeletingNothing)
{
    const auto unreadableLast = [](std::function<void(std::string&)> change) {
        return OnDatabase([change](sqlite3* db) { ChangeAttrData(db, kLastRow, change); });
    };
    RunDamageCases({
        // The item tree's damage is mended by the quick repair, whichever modules are loaded.
        {"a child listed twice",
         OnDatabase([](sqlite3* db) { ChangeChildList(db, kRootRow, [](auto& ids) { ids.push_back(ids.front()); }); }),
         true, kQuickRepair, kItems},
        {"a child list naming the root (a loop)",
         OnDatabase([](sqlite3* db) {
             std::int64_t root = -1;
             sqlite3_stmt* q = nullptr;
             sqlite3_prepare_v2(db, kRootRow, -1, &q, nullptr);
             if (sqlite3_step(q) == SQLITE_ROW)
                 root = sqlite3_column_int64(q, 0);
             sqlite3_finalize(q);
             ChangeChildList(db, kFolderRow, [root](auto& ids) { ids.push_back(static_cast<std::uint64_t>(root)); });
         }),
         true, kQuickRepair, kItems},
        {"a child id without a row",
         OnDatabase([](sqlite3* db) { ChangeChildList(db, kFolderRow, [](auto& ids) { ids.push_back(100000); }); }),
         true, kQuickRepair, kItems},
        // An item whose data does not load is counted, and kept with a name made from what
        // can be read in the folder of recovered items (one more item).
        {.name = "a group of an unknown kind",
         .damage = unreadableLast([](std::string& bytes) { bytes[8] = '\x63'; }),
         .opens = true,
         .repair = kQuickRepair,
         .items = kItems + 1,
         .told = "1 items cannot be read",
         .recovered = "Item [0-9]+ \\(could not be read\\)"},
        {.name = "a group of a huge length",
         .damage = unreadableLast([](std::string& bytes) { PutLe32(bytes, 4, 0xFFFFFFF0u); }),
         .opens = true,
         .repair = kQuickRepair,
         .items = kItems + 1,
         .told = "1 items cannot be read",
         .recovered = "Item [0-9]+ \\(could not be read\\)"},
        {.name = "a value of a huge size",
         .damage = unreadableLast([](std::string& bytes) {
             // The last length word of the first group's block is that of its last value of a
             // size of its own.
             const std::size_t end = 8 + Le32(bytes, 4);
             ASSERT_LE(end, bytes.size());
             PutLe32(bytes, end - 4, 0x7FFFFFF0u);
         }),
         .opens = true,
         .repair = kQuickRepair,
         .items = kItems + 1,
         .told = "1 items cannot be read",
         .recovered = "Item [0-9]+ \\(could not be read\\)"},
        // Two items that are each other's parent, one of them still listed by its folder: both
        // are given back to the folder's tree, nothing is lost.
        {.name = "a parent loop with a listed child",
         .damage = OnDatabase([](sqlite3* db) {
             const std::int64_t folder = RowOf(db, kFolderRow);
             std::vector<std::uint64_t> listed;
             ChangeChildList(db, kFolderRow, [&](auto& ids) {
                 listed = ids;
                 ids.resize(1);
             });
             ASSERT_EQ(listed.size(), 2u) << folder;
             SetParent(db, static_cast<std::int64_t>(listed[0]), static_cast<std::int64_t>(listed[1]));
             SetParent(db, static_cast<std::int64_t>(listed[1]), static_cast<std::int64_t>(listed[0]));
         }),
         .opens = true,
         .repair = kQuickRepair,
         .items = kItems,
         .told = "2 items cannot be reached from a root"},
        // The same loop that no folder lists any more: both are kept in the folder of
        // recovered items, the one that closed the loop on top.
        {.name = "a parent loop listed by no folder",
         .damage = OnDatabase([](sqlite3* db) {
             std::vector<std::uint64_t> listed;
             ChangeChildList(db, kFolderRow, [&](auto& ids) {
                 listed = ids;
                 ids.clear();
             });
             ASSERT_EQ(listed.size(), 2u);
             SetParent(db, static_cast<std::int64_t>(listed[0]), static_cast<std::int64_t>(listed[1]));
             SetParent(db, static_cast<std::int64_t>(listed[1]), static_cast<std::int64_t>(listed[0]));
         }),
         .opens = true,
         .repair = kQuickRepair,
         .items = kItems + 1,
         .told = "2 items cannot be reached from a root",
         .recovered = "lighthouse.jpg"},
        // The scan profiles' storage is its own parent: hidden, until the repair puts it back.
        {.name = "a loop in the application storage",
         .damage = OnDatabase([](sqlite3* db) {
             Exec(db, "update tblCMStorage set ID_Parent = rowid where STR_Title = 'scanprofiles'");
         }),
         .opens = true,
         .repair = kQuickRepair,
         .items = kItems,
         .told = "The storage inside the catalog is damaged: 2 of its parts (such as the scan profiles) cannot be "
                 "reached."},
    });
}

} // namespace
