/*
 * Builds known content into the fixture's open catalogue, creating one first if needed. Items are
 * made parent first, since each is attached to its parent on creation, and their keys are gathered
 * for the caller. The note and the previews come last because they are stored in separate modules
 * under the ID of an existing item.
 */
#include "testsupport/services/ItemListCatalog.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"
#include "catalog/previews/CCatModuleI.h"
#include "core/files/CVQFileMemImpl.h"
#include "model/helpers/ISAttrHelpers.h"

#include <cstdio>

namespace {

// The key holds the item's ID with a second part of 0; a null item gives a default key.
SISKey KeyOf(const CVQISPtr& item) { return item ? SISKey(static_cast<LONGLONG>(item->GetID()), 0) : SISKey(); }

VQISPreview::CISPreviewDataPtr MakePreview(DWORD type, const void* data, std::size_t size)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    EXPECT_EQ(file->Write(data, static_cast<DWORD>(size)), S_OK);
    // Writing leaves the position at the end, so the file is rewound for readers to start at the
    // first byte.
    EXPECT_EQ(file->Seek(0, 0), S_OK);
    return std::make_shared<VQISPreview::CISPreviewDataFileImpl>(type, file);
}

} // namespace

SItemListCatalog BuildItemListCatalog(ItemCatalogFixture& catalog, const std::vector<BYTE>& jpeg)
{
    SItemListCatalog ids;
    if (!catalog.Catalog())
        catalog.Create();
    CVQISPtr root = catalog.Root();
    CVQISPtr media = catalog.MakeFolder(root, L"Media");
    ids.media = KeyOf(media);
    // Items are created in the order that MediaRows() lists them; a new row has to be added in
    // both places.
    ids.albums = KeyOf(catalog.MakeFolder(media, L"Albums"));
    ids.song = KeyOf(MakeReportTestItem(catalog, media, L"song.mp3", L"DrvMp3", [](CVQISImpl& item) {
        PutISStringAttr(item, L"MpTitle", L"Morning Song");
        PutISStringAttr(item, L"MpArt", L"The Quills");
        PutISStringAttr(item, L"MpAlb", L"Brook");
        PutISDwordAttr(item, L"MpLen", 245);
    }));
    CVQISPtr photo = MakeReportTestItem(catalog, media, L"photo.jpg", L"DrvImg", [](CVQISImpl& item) {
        PutISWordAttr(item, L"ImgX", 640);
        PutISWordAttr(item, L"ImgY", 480);
        PutISWordAttr(item, L"ImgBPP", 24);
        PutISStringAttr(item, L"SDADesc", L"Harbour at dawn");
    });
    ids.photo = KeyOf(photo);
    ids.clip = KeyOf(MakeReportTestItem(catalog, media, L"clip.avi", L"DrvDSVid", [](CVQISImpl& item) {
        PutISDwordAttr(item, L"VidLen", 90);
        PutISWordAttr(item, L"ImgX", 320);
        PutISWordAttr(item, L"ImgY", 240);
    }));
    ids.track = KeyOf(MakeReportTestItem(catalog, media, L"Track 01", L"DrvCDATrack"));
    ids.readme = KeyOf(MakeReportTestItem(catalog, media, L"readme.txt", L"DrvTestReportFile", [](CVQISImpl& item) {
        PutISUInt64Attr(item, L"FileSize", 1234);
    }));
    ids.link = KeyOf(MakeReportTestItem(catalog, media, L"Home page", L"DrvWLnk", [](CVQISImpl& item) {
        PutISStringAttr(item, L"WLnkURL", L"https://example.org/");
    }));

    auto notes = catalog.LoadedModule<CVQCatModuleISNotesI>(GUID_CM_ISNotes);
    CVQISNotePtr note;
    // The note is created empty for the photo, given its text, and then handed back to the module
    // through UpdateISNote. If the module is not loaded, the photo simply has no note.
    if (notes && notes->AddISNote(photo->GetID(), note) && note) {
        note->SetText(L"Taken from the pier.");
        EXPECT_TRUE(notes->UpdateISNote(note));
    }
    auto previews = catalog.LoadedModule<VQISPreview::CCatModuleI>(GUID_CM_ISPreview);
    if (previews) {
        if (!jpeg.empty()) {
            EXPECT_EQ(previews->SetPreviews(photo->GetID(), {MakePreview(VQISPreview::kPreviewJpeg, jpeg.data(), jpeg.size())},
                                            true),
                      S_OK);
        }
        // Starts with the UTF-8 byte order mark. The size passed below leaves out the closing
        // zero, so 19 bytes are stored: 3 for the mark, 14 for the text and 2 for the line end.
        const char text[] = "\xEF\xBB\xBFRead me first.\r\n";
        EXPECT_EQ(previews->SetPreviews(static_cast<ULONGLONG>(ids.readme.id),
                                        {MakePreview(VQISPreview::kPreviewText, text, sizeof(text) - 1)}, true),
                  S_OK);
    }
    return ids;
}

std::wstring FileOfFolderName(int i)
{
    // Six digits with leading zeros make name order equal number order up to 999999. Even the
    // longest int fits the 32 characters.
    wchar_t name[32];
    std::swprintf(name, 32, L"file%06d.dat", i);
    return name;
}

// Scatters the sizes: files 1, 2 and 3 get 856000, 703000 and 550000. As 1009 is prime, sizes
// repeat only after 1009 files, so file 1010 has the size of file 1. The cast comes first so that
// the product is computed in 64 bits.
ULONGLONG FileOfFolderSize(int i) { return static_cast<ULONGLONG>(i) * 7919 % 1009 * 1000; }

SISKey BuildFolderOfFiles(ItemCatalogFixture& catalog, int count, SISKeyArray* files)
{
    if (!catalog.Catalog())
        catalog.Create();
    CVQISPtr folder = catalog.MakeFolder(catalog.Root(), L"Files");
    // Keys from an earlier call are dropped, so files[0] is file 1 of this folder.
    if (files)
        files->clear();
    for (int i = 1; i <= count; ++i) {
        CVQISPtr item = MakeReportTestItem(catalog, folder, FileOfFolderName(i), L"DrvTestReportFile",
                                           [i](CVQISImpl& made) { PutISUInt64Attr(made, L"FileSize", FileOfFolderSize(i)); });
        if (files)
            files->push_back(KeyOf(item));
    }
    return KeyOf(folder);
}
