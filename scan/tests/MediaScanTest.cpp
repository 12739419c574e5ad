#include "testsupport/fulltext/FullTextTestSupport.h"
#include "testsupport/model/ISAttrTestValue.h"
#include "testsupport/scan/ScannerFixture.h"
#include "testsupport/scan/TestMediaWriter.h"
#include "testsupport/scan/TestMp3Writer.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleI.h"

#include "fulltext/service/CVQSearchEngine.h"

#include "model/collections/ISDriverLookups.h"

#include "model/attributes/CVQISAttrDouble.h"
#include "model/attributes/CVQISAttrDword.h"
#include "model/attributes/CVQISAttrLong.h"
#include "model/attributes/CVQISAttrString.h"
#include "model/attributes/CVQISAttrWord.h"

#include "platform/win/StrConv.h"

#include <FreeImage.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <fcntl.h>
#include <unistd.h>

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

namespace {

// What one file of a scan leaves: the text of its scan-log line (none: no line), and whether
// the video driver took it.
struct SLoggedCase {
    std::string file;
    std::string bytes;
    std::optional<std::wstring> logged; // the scan log's line, when the file has one
    bool video = false;
};

std::string Utf32(const std::u32string& text, bool bigEndian, bool mark)
{
    std::u32string all = mark ? U"\uFEFF" + text : text;
    std::string bytes;
    for (const char32_t c : all)
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((c >> (bigEndian ? 24 - 8 * i : 8 * i)) & 0xFF);
    return bytes;
}

// Packets of a transport stream with the sync byte and nothing a reader could use.
std::string SyncBytesOnly(std::size_t packet, std::size_t count)
{
    std::string bytes(packet * count, '\xff');
    for (std::size_t at = packet == 192 ? 4 : 0; at < bytes.size(); at += packet)
        bytes[at] = '\x47';
    return bytes;
}

// While it lives, the process's standard error goes into a file.
class CStderrCapture {
public:
    explicit CStderrCapture(std::filesystem::path file) : m_file(std::move(file))
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int captured = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(captured, 0);
        ::dup2(captured, STDERR_FILENO);
        ::close(captured);
    }
    ~CStderrCapture() { Stop(); }
    std::string Stop()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        return ScopedTempDir::Read(m_file);
    }

private:
    std::filesystem::path m_file;
    int m_saved = -1;
};

} // namespace

TEST_F(MediaScanTest, OnlyDamagedFilesLeaveALogLineAndNothingReachesStandardError)
{
    const std::u32string page = U"<html><body><p>a lapwing over the 𝄞 marsh</p></body></html>";
    std::string png;
    {
        WritePicture("whole.png", 40, 30, FIF_PNG);
        png = ScopedTempDir::Read(drive.Path() / "whole.png");
    }
    const std::vector<SLoggedCase> cases = {
        // Icons the image library refuses ("const" bits; a comment first) and an empty picture.
        {"icon.xbm", "#define icon_width 8\n#define icon_height 2\nstatic const unsigned char icon_bits[] = {\n 0xff, 0x00 };\n", {}},
        {"drawn.xbm", "/* drawn by hand */\n#define drawn_width 8\n#define drawn_height 1\nstatic unsigned char drawn_bits[] = {\n 0x0f };\n", {}},
        {"empty.png", "", {}},
        // A module's declarations under the transport stream's extension, and a real stream.
        {"index.d.mts", "export declare function glob(pattern: string): string[];\n", {}},
        {"clip.mts", "", {}, true},
        // Pages in UTF-32 with and without the byte-order mark, and a page of zeros.
        {"le.html", Utf32(page, false, false), {}},
        {"be.html", Utf32(page, true, true), {}},
        {"zeros.html", std::string(4096, '\0'), {}},
        // A page whose bytes its own charset cannot convert (the parser's complaint is not ours).
        {"euc.html", "<meta charset=\"EUC-JP\"><p>\x8e\xff\xff a dunlin</p>", {}},
        // Cut off after its header, and a stream of sync bytes with nothing in it: damaged,
        // the video in the media reader's words, which name it.
        {"cut.png", png.substr(0, png.size() / 2), L"Unspecified error"},
        {"hollow.m2ts", SyncBytesOnly(192, 8),
         L"The media content of the file could not be read. The streams of the media file cannot be read: " +
             At("logged/hollow.m2ts"),
         true},
    };
    for (const SLoggedCase& c : cases) {
        if (c.file == "clip.mts")
            qbtest::WriteTestMedia(drive.Path() / "logged" / c.file, {.width = 64, .height = 48, .seconds = 12, .fps = 2});
        else
            drive.Write("logged/" + c.file, c.bytes);
    }
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISPreview), S_OK);
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISFTIndex), S_OK);
    CStderrCapture errors(files.Path() / "stderr.txt");
    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({At("logged")}, entryId), S_OK);
    ASSERT_EQ(catalog->Save(), S_OK);
    EXPECT_EQ(errors.Stop(), "");

    const CVQISPtr folder = Walk(Item(entryId), {L"logged"});
    ASSERT_NE(folder, nullptr);
    std::map<std::wstring, std::wstring> logged;
    for (const VQScan::SScanErrorDisplay& record : answers->logged)
        logged[record.itemPath] = record.message;
    EXPECT_EQ(logged.size(), 2u);
    for (const SLoggedCase& c : cases) {
        SCOPED_TRACE(c.file);
        const CVQISPtr item = Child(folder, qbwin::Utf8ToWide(c.file));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(ItemHasDriver(item, L"DrvDSVid"), c.video);
        const auto line = logged.find(At("logged/" + c.file));
        if (c.logged)
            EXPECT_TRUE(line != logged.end() && line->second == *c.logged)
                << (line == logged.end() ? "no line" : qbwin::WideToUtf8(line->second));
        else
            EXPECT_TRUE(line == logged.end()) << qbwin::WideToUtf8(line->second);
    }
    EXPECT_EQ(Value<CVQISAttrWord>(folder, L"icon.xbm", L"ImgX"), 8);
    EXPECT_EQ(Value<CVQISAttrWord>(folder, L"drawn.xbm", L"ImgY"), 1);
    EXPECT_EQ(Value<CVQISAttrDword>(folder, L"clip.mts", L"VidLen"), 12u);
    // Both pages are read as text.
    std::set<std::uint64_t> found;
    ASSERT_EQ(CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(L"lapwing", L"IS_DOCUMENT_BODY"), nullptr, found),
              S_OK);
    EXPECT_EQ(found, (std::set<std::uint64_t>{Child(folder, L"le.html")->GetID(), Child(folder, L"be.html")->GetID()}));
}
