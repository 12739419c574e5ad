#include "testsupport/model/ISAttrTestValue.h"
#include "testsupport/scan/ScannerFixture.h"
#include "testsupport/scan/TestMediaWriter.h"
#include "testsupport/scan/TestMp3Writer.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleI.h"

#include "model/attributes/CVQISAttrDouble.h"
#include "model/attributes/CVQISAttrDword.h"
#include "model/attributes/CVQISAttrLong.h"
#include "model/attributes/CVQISAttrString.h"
#include "model/attributes/CVQISAttrWord.h"

#include "platform/win/StrConv.h"

#include <FreeImage.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

class MediaScanTest : public CScannerFixture {
protected:
    void SetUp() override
    {
        CScannerFixture::SetUp();
        std::filesystem::create_directories(drive.Path() / "media");
        qbtest::WriteTestMp3(drive.Path() / "media" / "песня.mp3",
                             {.tag = qbtest::SMp3Spec::ETag::Id3v2Utf16, .title = L"Звезда по имени Солнце",
                              .artist = L"Кино", .track = 5, .year = 1989});
        WritePicture("media/photo.jpg", 1600, 1200, FIF_JPEG, "Harbour at dawn");
        WritePicture("media/A.PNG", 300, 200, FIF_PNG);
        WritePicture("media/art.tif", 90, 60, FIF_TIFF);
        qbtest::WriteTestMedia(drive.Path() / "media" / "clip.avi",
                               {.width = 64, .height = 48, .seconds = 12, .fps = 2, .audio = true});
    }

    void WritePicture(const std::string& relative, int width, int height, FREE_IMAGE_FORMAT format,
                      const char* comment = nullptr)
    {
        FIBITMAP* dib = FreeImage_Allocate(width, height, 24);
        if (comment)
            FreeImage_SetMetadataKeyValue(FIMD_COMMENTS, dib, "Comment", comment);
        ASSERT_TRUE(FreeImage_Save(format, dib, (drive.Path() / relative).c_str(), 0)) << relative;
        FreeImage_Unload(dib);
    }

    // Scans the folder, saves the catalogue and opens it again: the items as stored.
    CVQISPtr ScanAndReopen()
    {
        std::uint64_t entryId = 0;
        EXPECT_EQ(Scan({At("media")}, entryId), S_OK);
        EXPECT_TRUE(answers->asked.empty());
        EXPECT_EQ(catalog->Save(), S_OK);
        EXPECT_EQ(catalog->Close(), S_OK);
        EXPECT_EQ(CVQCatalog::Open(files.WPath("scan.vqdb"), catalog), S_OK);
        return Walk(Item(entryId), {L"media"});
    }

    template <typename TAttr>
    auto Value(const CVQISPtr& folder, const wchar_t* file, const wchar_t* name)
    {
        const CVQISPtr item = Child(folder, file);
        EXPECT_NE(item, nullptr) << name;
        return item ? ISAttrTestValue<TAttr>(item, name) : std::nullopt;
    }
};

} // namespace

TEST_F(MediaScanTest, SongsPicturesAndVideosGetTheirAttributesAndPreviews)
{
    // The application loads the previews on demand: with them, pictures get their sizes from
    // the loaded picture (a TIFF too, whose header the driver does not read).
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISPreview), S_OK);
    const CVQISPtr media = ScanAndReopen();
    ASSERT_NE(media, nullptr);

    EXPECT_EQ(Value<CVQISAttrString>(media, L"песня.mp3", L"MpTitle"), L"Звезда по имени Солнце");
    EXPECT_EQ(Value<CVQISAttrString>(media, L"песня.mp3", L"MpArt"), L"Кино");
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"песня.mp3", L"MpTr"), 5);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"песня.mp3", L"MpYr"), 1989);
    EXPECT_EQ(Value<CVQISAttrDword>(media, L"песня.mp3", L"MpLen"), 10u);
    EXPECT_EQ(Value<CVQISAttrLong>(media, L"песня.mp3", L"MpBtr"), 128);
    EXPECT_EQ(Value<CVQISAttrDword>(media, L"песня.mp3", L"MpSPS"), 44100u);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"песня.mp3", L"MpChan"), 2);

    EXPECT_EQ(Value<CVQISAttrWord>(media, L"photo.jpg", L"ImgX"), 1600);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"photo.jpg", L"ImgY"), 1200);
    EXPECT_EQ(Value<CVQISAttrString>(media, L"photo.jpg", L"SDADesc"), L"Harbour at dawn");
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"A.PNG", L"ImgX"), 300);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"art.tif", L"ImgX"), 90);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"art.tif", L"ImgY"), 60);

    EXPECT_EQ(Value<CVQISAttrDword>(media, L"clip.avi", L"VidLen"), 12u);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"clip.avi", L"ImgX"), 64);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"clip.avi", L"ImgY"), 48);
    EXPECT_EQ(Value<CVQISAttrDouble>(media, L"clip.avi", L"VidFR"), 2.0);
    EXPECT_EQ(Value<CVQISAttrLong>(media, L"clip.avi", L"MpBtr"), 128);

    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISPreview), S_OK);
    CVQCatModulePtr module;
    ASSERT_TRUE(catalog->GetModule(GUID_CM_ISPreview, &module));
    const auto previews = std::dynamic_pointer_cast<VQISPreview::CCatModuleI>(module);
    ASSERT_NE(previews, nullptr);
    for (const wchar_t* name : {L"photo.jpg", L"A.PNG", L"art.tif", L"clip.avi"})
        EXPECT_TRUE(previews->HasPreviews(Child(media, name)->GetID())) << qbwin::WideToUtf8(name);
    EXPECT_FALSE(previews->HasPreviews(Child(media, L"песня.mp3")->GetID()));
}

TEST_F(MediaScanTest, WithoutPreviewsTheImageDriverReadsPictureHeaders)
{
    const CVQISPtr media = ScanAndReopen();
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"photo.jpg", L"ImgX"), 1600);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"photo.jpg", L"ImgY"), 1200);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"photo.jpg", L"ImgBPP"), 24);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"A.PNG", L"ImgX"), 300);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"A.PNG", L"ImgY"), 200);
    // The header alone gives no description, and a TIFF's header is not read.
    EXPECT_EQ(Value<CVQISAttrString>(media, L"photo.jpg", L"SDADesc"), std::nullopt);
    EXPECT_EQ(Value<CVQISAttrWord>(media, L"art.tif", L"ImgX"), std::nullopt);
    // Songs and videos are read all the same.
    EXPECT_EQ(Value<CVQISAttrString>(media, L"песня.mp3", L"MpTitle"), L"Звезда по имени Солнце");
    EXPECT_EQ(Value<CVQISAttrDword>(media, L"clip.avi", L"VidLen"), 12u);
}

namespace {

void PutLe(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 24-bit BMP with a version 5 header (124 bytes), as ImageMagick writes it: the image
// library does not load it.
std::string BmpV5(std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t row = (width * 3 + 3) / 4 * 4;
    std::string bytes = "BM";
    PutLe(bytes, 14 + 124 + row * height, 4);
    PutLe(bytes, 0, 4);
    PutLe(bytes, 14 + 124, 4);
    PutLe(bytes, 124, 4);
    PutLe(bytes, width, 4);
    PutLe(bytes, height, 4);
    PutLe(bytes, 1, 2);  // planes
    PutLe(bytes, 24, 2); // bits per pixel
    PutLe(bytes, 0, 4);  // no compression
    PutLe(bytes, row * height, 4);
    PutLe(bytes, 2835, 4);
    PutLe(bytes, 2835, 4);
    bytes.append(124 - 24 - 16, '\0'); // colours, masks, colour space, intent, profile
    bytes.append(row * height, '\x7F');
    return bytes;
}

} // namespace

TEST_F(MediaScanTest, PicturesTheImageLibraryCannotLoadKeepTheSizeTheirHeaderGives)
{
    drive.Write("odd/v5.bmp", BmpV5(21, 13));
    // An icon as GTK and X programs write it (the image library refuses "const" bits).
    drive.Write("odd/icon.xbm", "#define icon_width 8\n#define icon_height 2\n"
                                "static const unsigned char icon_bits[] = {\n  0xff, 0x00 };\n");
    for (const bool previews : {false, true}) {
        SCOPED_TRACE(previews ? "with previews" : "without previews");
        if (previews) { // the second scan, into the same catalogue
            ASSERT_EQ(catalog->LoadModule(GUID_CM_ISPreview), S_OK);
        }
        std::uint64_t entryId = 0;
        ASSERT_EQ(Scan({At("odd")}, entryId), S_OK);
        const CVQISPtr odd = Walk(Item(entryId), {L"odd"});
        ASSERT_NE(odd, nullptr);
        EXPECT_EQ(Value<CVQISAttrWord>(odd, L"v5.bmp", L"ImgX"), 21);
        EXPECT_EQ(Value<CVQISAttrWord>(odd, L"v5.bmp", L"ImgY"), 13);
        EXPECT_EQ(Value<CVQISAttrWord>(odd, L"v5.bmp", L"ImgBPP"), 24);
        EXPECT_EQ(Value<CVQISAttrWord>(odd, L"icon.xbm", L"ImgX"), 8);
        EXPECT_EQ(Value<CVQISAttrWord>(odd, L"icon.xbm", L"ImgY"), 2);
        EXPECT_EQ(Value<CVQISAttrWord>(odd, L"icon.xbm", L"ImgBPP"), 1);
    }
}
