// A catalogue's search-index files and their checksum records damaged by accident (bytes turned
// over in the file): each damage is found at the open and the full repair makes the index again.
#include "catalog/tests/DamagedCatalogCases.h"

#include <gtest/gtest.h>

namespace {

using namespace damagedcatalog;

class DamagedIndexFiles : public DamagedCatalogBase {};

TEST_F(DamagedIndexFiles, EachDamagedIndexFileIsFoundAndTheIndexMadeAgain)
{
    // The suffix is copied into the inner lambda because the damage runs later, from
    // RunDamageCases, when flip's own parameter is long gone; capturing it by reference would
    // leave it dangling.
    const auto flip = [](const std::string& suffix) {
        return OnDatabase([suffix](sqlite3* db) { qbtest::TurnOverStoredFileBytes(db, suffix); });
    };
    // The columns are name, damage, whether the file still opens, the repair expected and the
    // items left. Each damaged file still opens with all its items, since an index can be made
    // again from the catalogue. The intact row shows that a good file asks for no repair.
    RunDamageCases({
        {"intact", [](const std::wstring&) {}, true, kNoRepair, kItems},
        {"terms dictionary", flip(".tis"), true, kFullRepair, kItems},
        {"terms index", flip(".tii"), true, kFullRepair, kItems},
        {"frequencies", flip(".frq"), true, kFullRepair, kItems},
        {"positions", flip(".prx"), true, kFullRepair, kItems},
        {"stored fields", flip(".fdt"), true, kFullRepair, kItems},
        {"stored-field index", flip(".fdx"), true, kFullRepair, kItems},
        {"field names", flip(".fnm"), true, kFullRepair, kItems},
        {"norms", flip(".nrm"), true, kFullRepair, kItems},
        {"deleted documents", flip(".del"), true, kFullRepair, kItems},
        {"segments file", flip("segments_%"), true, kFullRepair, kItems},
        {"checksum record", flip("IdxSums0"), true, kFullRepair, kItems},
        {"index without checksums",
         OnDatabase([](sqlite3* db) { Exec(db, "delete from tblCMStorage where STR_Title like 'IdxSums%'"); }), true,
         kNoRepair, kItems},
        {"index without checksums and a damaged terms dictionary",
         OnDatabase([](sqlite3* db) {
             // With the records gone no checksum can tell on the dictionary, yet this row expects
             // the full repair, while missing records alone, in the row above, call for none.
             Exec(db, "delete from tblCMStorage where STR_Title like 'IdxSums%'");
             qbtest::TurnOverStoredFileBytes(db, ".tis");
         }),
         true, kFullRepair, kItems},
    });
}

} // namespace
