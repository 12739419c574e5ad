/*
 * Rewrites file contents held as blobs in a catalogue's storage table, through plain SQL on an
 * open SQLite handle. One function selects the rows, lets a callback edit each blob and stores it
 * back; the other is that function with a callback that inverts bytes in the middle.
 */
#include "testsupport/catalog/StoredFileBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace qbtest {

void ChangeStoredFileBytes(sqlite3* db, const std::string& suffix, const std::string& under,
                           const std::function<void(std::string& bytes)>& change)
{
    std::vector<std::pair<std::int64_t, std::string>> rows;
    sqlite3_stmt* read = nullptr;
    // The recursive part gathers the rows titled ?2 and everything below them through ID_Parent.
    // Left unbound, ?2 is NULL: the recursion then finds nothing, and the "?2 is null" test lets
    // every row with a matching title through.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "with recursive inside(id) as (select rowid from tblCMStorage where STR_Title = ?2 "
                                 "union all select s.rowid from tblCMStorage s join inside on s.ID_Parent = inside.id) "
                                 "select rowid, BIN_Content from tblCMStorage where STR_Title like ?1 and "
                                 "length(BIN_Content) > 0 and (?2 is null or rowid in inside)",
                                 -1, &read, nullptr),
              SQLITE_OK);
    const std::string pattern = "%" + suffix;
    sqlite3_bind_text(read, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    if (!under.empty())
        sqlite3_bind_text(read, 2, under.c_str(), -1, SQLITE_TRANSIENT);
    // All rows are copied out before any is changed, so no update runs while the select is still
    // stepping through the same table.
    while (sqlite3_step(read) == SQLITE_ROW)
        rows.emplace_back(sqlite3_column_int64(read, 0),
                          std::string(static_cast<const char*>(sqlite3_column_blob(read, 1)),
                                      static_cast<std::size_t>(sqlite3_column_bytes(read, 1))));
    sqlite3_finalize(read);
    ASSERT_FALSE(rows.empty()) << "no stored file ends with " << suffix;
    for (auto& [row, bytes] : rows) {
        change(bytes);
        sqlite3_stmt* write = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "update tblCMStorage set BIN_Content=?1 where rowid=?2", -1, &write, nullptr),
                  SQLITE_OK);
        sqlite3_bind_blob(write, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(write, 2, row);
        EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
        sqlite3_finalize(write);
    }
}

void TurnOverStoredFileBytes(sqlite3* db, const std::string& suffix, const std::string& under)
{
    ChangeStoredFileBytes(db, suffix, under, [](std::string& bytes) {
        // Ten bytes have 5, 6 and 7 inverted; three bytes have only 1 and 2, as the bound check
        // stops at the end. An inverted byte always differs from the old one, and a second call
        // restores it.
        for (std::size_t i = 0; i < 3 && bytes.size() / 2 + i < bytes.size(); ++i)
            bytes[bytes.size() / 2 + i] = static_cast<char>(~bytes[bytes.size() / 2 + i]);
    });
}

} // namespace qbtest
