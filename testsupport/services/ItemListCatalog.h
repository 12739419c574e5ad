#pragma once
// The small catalogue of the item-list tests, over the report test items: every kind of row
// the lists show, with a description, a note and stored previews, and a folder of many plain
// files for the tests and benchmarks of large lists. Built into the fixture's open catalogue
// (one is created at the fixture's path when it has none), not saved: the test drivers'
// attribute blocks are not read back from a file, so the items are read from the item
// module's cache of the open catalogue. A window test lets the
// application's catalogue model create the catalogue and adopts it into the fixture first.

#include "testsupport/services/ReportTestItems.h"

#include "model/item/SISKey.h"

#include <vector>

struct SItemListCatalog {
    // Below the discs root: "Media", holding (in this order) the folder "Albums", "song.mp3"
    // (MP3: title, artist, album, length), "photo.jpg" (picture 640x480, 24 bits, a
    // description, a note and the given picture preview), "clip.avi" (video: length, 320x240),
    // "Track 01" (audio-CD track without attributes), "readme.txt" (document, 1234 bytes, a
    // text preview) and the web link "Home page".
    SISKey media, albums, song, photo, clip, track, readme, link;
    // The children of "Media" in that order.
    SISKeyArray MediaRows() const { return {albums, song, photo, clip, track, readme, link}; }
};

// jpeg: the bytes of the photo's stored preview (none when empty).
SItemListCatalog BuildItemListCatalog(ItemCatalogFixture& catalog, const std::vector<BYTE>& jpeg = {});

// A folder "Files" below the discs root with count documents: file i (from 1) is named
// FileOfFolderName(i) and has the size FileOfFolderSize(i) (in no order of i, all different below 1009); the folder's key, and the files' keys in creation order
// when wanted.
SISKey BuildFolderOfFiles(ItemCatalogFixture& catalog, int count, SISKeyArray* files = nullptr);

std::wstring FileOfFolderName(int i);
ULONGLONG FileOfFolderSize(int i);
