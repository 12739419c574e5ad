// A catalogue file's pages damaged (zeroed, tables given each other's pages, the file cut
// short): refused as damaged with what it is, or found and mended in place with a copy of the
// damaged file kept, without losing what is readable.
#include "catalog/tests/DamagedCatalogCases.h"

#include <gtest/gtest.h>

namespace {

using namespace damagedcatalog;

class DamagedCatalogPages : public DamagedCatalogBase {};

TEST_F(DamagedCatalogPages, EachDamageIsRefusedOrFoundAndRepairedWithoutLosingWhatIsReadable)
{
    RunDamageCases({
        {"zeroed page of the notes table", ZeroRootPage("tblCM_ISNotes_Data"), true, kFullRepair, kItems, true,
         "tblCM_ISNotes_Data"},
        {"zeroed page of the notes index", ZeroRootPage("IDX_ISNOTES_ID_IS"), true, kFullRepair, kItems, true},
        {"zeroed leaf of the storage table", ZeroMiddlePage("tblCMStorage", "leaf"), true, kFullRepair, kItems, true},
        // Part of an index file lost: its checksum tells, and the index is made again.
        {"zeroed overflow page of the storage table", ZeroMiddlePage("tblCMStorage", "overflow"), true, kFullRepair,
         kItems},
        {"zeroed page of the media-reader sessions", ZeroRootPage("tblCM_ISMediaReader_Sessions"), true, kFullRepair,
         kItems, true},
        {"zeroed page of the media-reader entries", ZeroRootPage("tblCM_ISMediaReader_Data"), true, kFullRepair, kItems,
         true},
        {"zeroed page of the preview table", ZeroRootPage("tblCM_ISPreview_Data"), true, kFullRepair, kItems, true,
         "tblCM_ISPreview_Data"},
        {"zeroed page of the bookmark table", ZeroRootPage("tblCM_ISBkmFolders_Data"), true, kFullRepair, kItems, true,
         "tblCM_ISBkmFolders_Data"},
        {"zeroed page of the storage's parent index", ZeroRootPage("IDX_ID_Parent"), false, kNoRepair, 0},
        {"zeroed page of the categories table", ZeroRootPage("tblCategories"), false, kNoRepair, 0},
        {"the categories table's entry naming the notes table's root page",
         PointRootPageAt("tblCategories", "tblCM_ISNotes_Data"), true, kFullRepair, kItems, true, nullptr, true},
        // Mended: each table is given its own pages back, told by its indexes.
        {"the notes and preview tables' root pages swapped", SwapRootPages("tblCM_ISNotes_Data", "tblCM_ISPreview_Data"),
         true, kFullRepair, kItems, true},
        // The media-reader sessions have no index to tell their pages by.
        {"the notes and media-reader sessions tables' root pages swapped",
         SwapRootPages("tblCM_ISNotes_Data", "tblCM_ISMediaReader_Sessions"), true, kFullRepair, kItems, false, nullptr,
         false, true},
        // Called damaged, not "no catalogue": what it holds can still be copied.
        {.name = "truncated file",
         .damage = [](const std::wstring& path) { std::filesystem::resize_file(qbwin::WideToUtf8(path), 3000); },
         .opens = false,
         .repair = kNoRepair,
         .items = 0,
         .refusedAs = "The file is damaged: it ends early (3000 of "},
        {.name = "truncated file, past its first pages",
         .damage = [](const std::wstring& path) {
             const std::string file = qbwin::WideToUtf8(path);
             std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
         },
         .opens = false,
         .repair = kNoRepair,
         .items = 0,
         .refusedAs = "The file is damaged: it ends early ("},
        // The item table reads the notes' pages and the notes the items': the check of the
        // items cannot run; the full repair gives both their own pages back.
        {.name = "the item and notes tables' root pages swapped",
         .damage = SwapRootPages("tblISData", "tblCM_ISNotes_Data"),
         .opens = true,
         .repair = kFullRepair,
         .items = kItems,
         .pages = true,
         .told = "The file is damaged"},

    });
}

} // namespace
