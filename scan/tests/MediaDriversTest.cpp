/*
 * Runs the MP3, image and video drivers on small media files generated for the tests and checks
 * which attributes they write. The usual path is to write a file to the test drive, build an item
 * for it with the file driver and one media driver attached, call Scan on the media driver
 * directly and read the attributes back, where an empty optional means that no value was written.
 * The last error is shared global state, so tests that check it first store a marker of their own.
 * Image tests also depend on the profile placed in the scan parameters, which has to be set before
 * Scan is called.
 */
#include "scan/drivers/media/CISPDDSVidImpl.h"
#include "scan/drivers/media/CISPDImgImpl.h"
#include "scan/drivers/media/CISPDMp3Impl.h"
#include "scan/drivers/fs/CVQISPDFSFileImpl.h"

#include "testsupport/model/ISAttrTestValue.h"
#include "testsupport/scan/ScanDiscFixture.h"
#include "testsupport/scan/TestMediaWriter.h"
#include "testsupport/scan/TestMp3Writer.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/errors/MediaReadError.h"
#include "scan/imaging/RKFreeImage.h"
#include "scan/previews/CISPreviewCreatorGenImageImpl.h"
#include "scan/profiles/CActiveProfile.h"
#include "scan/services/CVQScanSvcPreviewRetrieverImpl.h"

#include "model/attributes/CVQISAttrDouble.h"
#include "model/attributes/CVQISAttrDword.h"
#include "model/attributes/CVQISAttrLong.h"
#include "model/attributes/CVQISAttrString.h"
#include "model/attributes/CVQISAttrWord.h"
#include "model/coreobjects/CoreObjectPools.h"

#include "core/files/CVQFileMemImpl.h"
#include "platform/win/StrConv.h"

#include <FreeImage.h>

#include <optional>
#include <string>
#include <vector>

using namespace VQScan;

namespace {

// The drivers are ordinary members, so gtest's new fixture object for each test also brings new
// drivers. The services registered in the pools by the suite set-up outlive the single test.
class MediaDriversTest : public CScanDiscFixture {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base's one of the same name, and gtest calls only the
        // hiding one, so the base set-up has to be called from here.
        CScanDiscFixture::SetUpTestSuite();
        // The image driver asks for the preview service and the image preview creator.
        static const bool once = [] {
            // The initialiser of the static local runs once in the process, so a repeated run of
            // the suite, as with --gtest_repeat, does not register the same service and creator a
            // second time.
            GetScanSvcPool().Register(std::make_shared<CVQScanSvcPreviewRetrieverImpl>());
            GetISPreviewCrtPool().Register(std::make_shared<VQISPreview::CISPreviewCreatorGenImageImpl>());
            return true;
        }();
        (void)once;
    }

    // The item of a file on the drive, with the file driver and the driver under test.
    CVQISImplExPtr FileItem(const std::wstring& name, const CVQISPDPtr& driver, const wchar_t* accessor = nullptr)
    {
        CVQISImplExPtr item = tree.Add(disc->GetID(), name, accessor);
        // EXPECT is used here because ASSERT returns from the function without a value, which does
        // not compile in a function that returns an item.
        EXPECT_TRUE(SUCCEEDED(AttachISPD(*item, fileDriver)));
        EXPECT_TRUE(SUCCEEDED(AttachISPD(*item, driver)));
        return item;
    }
    // A profile whose list switches the preview service and the image creator on or off.
    void UseProfile(bool previews, bool imageCreator)
    {
        auto profile = std::make_shared<CProfile>();
        // The entries are found by name, so they use the kName of the same classes that the suite
        // set-up registers. Both go into the space with the empty key, the one selected below.
        profile->AddServiceEntry({}, SServiceEntry{CVQScanSvcPreviewRetrieverImpl::kName, 0x0100, previews, nullptr});
        profile->AddServiceEntry({}, SServiceEntry{VQISPreview::CISPreviewCreatorGenImageImpl::kName, 0x0100, imageCreator,
                                                   nullptr});
        params.profile = std::make_shared<CActiveProfile>(profile);
        // The space selected must be the one the entries were added to, otherwise the switches
        // above would belong to a space that is not in use.
        params.profile->SelectSpace({});
    }
    // Keeps a missing text apart from an empty one: the tests expect L"" for the album of a tagged
    // file, but no value for the description of a picture without a comment.
    static std::optional<std::wstring> Text(const CVQISPtr& item, const wchar_t* name)
    {
        return ISAttrTestValue<CVQISAttrString>(item, name);
    }

    // The drivers are held by shared pointers because attaching one to an item takes a pointer of
    // that kind; several items of a test can share one driver.
    std::shared_ptr<CVQISPDFSFileImpl> fileDriver = std::make_shared<CVQISPDFSFileImpl>();
    std::shared_ptr<CISPDMp3Impl> mp3Driver = std::make_shared<CISPDMp3Impl>();
    std::shared_ptr<CISPDImgImpl> imageDriver = std::make_shared<CISPDImgImpl>();
    std::shared_ptr<CISPDDSVidImpl> videoDriver = std::make_shared<CISPDDSVidImpl>();
};

// A picture of that size as the library encodes it; a JPEG gets the comment when one is given.
std::string PictureBytes(int width, int height, FREE_IMAGE_FORMAT format, const char* comment = nullptr)
{
    // At 24 bits a pixel takes three bytes, so the inner loop below counts bytes, not pixels: a
    // width of 300 fills 900 bytes of each row. The values form a gradient that wraps at 256, for
    // example x = 200, y = 100 gives 300 & 0xFF = 44.
    FIBITMAP* dib = FreeImage_Allocate(width, height, 24);
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, y);
        for (int x = 0; x < width * 3; ++x)
            row[x] = static_cast<BYTE>((x + y) & 0xFF);
    }
    // FreeImage's JPEG writer stores the text under this key as the file's comment; it has to be
    // set before the bitmap is encoded.
    if (comment)
        FreeImage_SetMetadataKeyValue(FIMD_COMMENTS, dib, "Comment", comment);
    FIMEMORY* memory = FreeImage_OpenMemory();
    EXPECT_TRUE(FreeImage_SaveToMemory(format, dib, memory, 0));
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    // The acquired pointer leads into the memory stream's own buffer, so the bytes are copied
    // before the stream is closed.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(dib);
    return bytes;
}

CVQFilePtr MemFile(const std::string& bytes)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    DWORD written = 0;
    EXPECT_EQ(file->Write(bytes.data(), static_cast<DWORD>(bytes.size()), &written), S_OK);
    // Writing leaves the position behind the last byte. Without going back to the start a loader
    // would begin at the end of the data.
    file->Seek(0, FILE_BEGIN);
    return file;
}

} // namespace

TEST_F(MediaDriversTest, AnMp3WithoutATagGetsItsAudioPropertiesButNoTrackOrYear)
{
    // 417-byte frames at 128 kbit/s: 400 frames last 10.4 s, 200 frames 5.2 s.
    const struct {
        // An MP3 frame at 44100 Hz holds 1152 samples, so 400 frames give 400 * 1152 / 44100 =
        // 10.45 s and 200 frames 5.22 s. Both are far enough from the next half second that
        // cutting and rounding give the same 10 and 5.
        int frames;
        bool mono;
        DWORD seconds;
        WORD channels;
    } cases[] = {{400, false, 10, 2}, {200, true, 5, 1}};
    for (const auto& c : cases) {
        const std::wstring name = L"plain" + std::to_wstring(c.frames) + L".mp3";
        qbtest::WriteTestMp3(drive.Path() / qbwin::WideToUtf8(name), {.frames = c.frames, .mono = c.mono});
        const CVQISImplExPtr song = FileItem(name, mp3Driver);
        ASSERT_EQ(mp3Driver->Scan(ElementOf(song), params), S_OK) << c.frames;
        EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(song, L"MpLen"), c.seconds);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrLong>(song, L"MpBtr"), qbtest::kTestMp3KiloBits);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(song, L"MpSPS"), 44100u);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(song, L"MpChan"), c.channels);
        // An absent track or year must stay without a value; a written 0 would fail here.
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(song, L"MpTr"), std::nullopt);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(song, L"MpYr"), std::nullopt);
    }
}

TEST_F(MediaDriversTest, TagTextsKeepEveryCharacterWhateverTheirEncoding)
{
    using ETag = qbtest::SMp3Spec::ETag;
    // Each text needs what its encoding can carry. U+1F3B5 lies above U+FFFF and takes the
    // surrogate pair D83C DFB5 in UTF-16, so reading the units one by one would break it. The
    // UTF-8 title mixes Latin and Cyrillic letters, which rules out a detour through a single-byte
    // code page.
    const struct {
        ETag tag;
        std::wstring title;
        std::wstring artist;
    } cases[] = {
        {ETag::Id3v2Utf16, L"Привет, мир", L"Кино"},
        {ETag::Id3v2Utf16, L"Beyond the plane \U0001F3B5", L"日本の歌手"},
        {ETag::Id3v2Utf8, L"Ölçü ведь", L"Zoë"},
        {ETag::Id3v2Latin1, L"Café olé", L"Björk"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::wstring name = L"tagged" + std::to_wstring(++n) + L".mp3";
        qbtest::WriteTestMp3(drive.Path() / qbwin::WideToUtf8(name),
                             {.tag = c.tag, .title = c.title, .artist = c.artist, .track = 7, .year = 1999});
        const CVQISImplExPtr song = FileItem(name, mp3Driver);
        ASSERT_EQ(mp3Driver->Scan(ElementOf(song), params), S_OK) << n;
        EXPECT_EQ(Text(song, L"MpTitle"), c.title) << n;
        EXPECT_EQ(Text(song, L"MpArt"), c.artist) << n;
        // No album is handed to the writer. For a tagged file the result is an empty text, not a
        // missing attribute.
        EXPECT_EQ(Text(song, L"MpAlb"), L"") << n;
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(song, L"MpTr"), 7) << n;
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(song, L"MpYr"), 1999) << n;
    }
}

TEST_F(MediaDriversTest, ApeNamesAreReadAsMpegFilesAndUnreadableFilesFailWithTheMediaReadError)
{
    // MPEG frames with an APE tag, named ".APE": read as an MPEG file, whatever the case.
    qbtest::WriteTestMp3(drive.Path() / "live.APE", {.tag = qbtest::SMp3Spec::ETag::Ape, .title = L"Ape live", .track = 3});
    const CVQISImplExPtr ape = FileItem(L"live.APE", mp3Driver);
    ASSERT_EQ(mp3Driver->Scan(ElementOf(ape), params), S_OK);
    EXPECT_EQ(Text(ape, L"MpTitle"), L"Ape live");
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(ape, L"MpTr"), 3);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrLong>(ape, L"MpBtr"), qbtest::kTestMp3KiloBits);

    // Any other name is TagLib's to resolve: words are no FLAC file (and TagLib finds no
    // other kind in them). A file that cannot be reached fails with its own code. Either way
    // the text the user sees is the media read error.
    drive.Write("words.flac", std::string(5000, 'w'));
    // The second code is the HRESULT form of Win32 error 2, file not found. What Scan returns
    // therefore differs between the two cases, while the stored last error is the same.
    const std::pair<const wchar_t*, HRESULT> failures[] = {{L"words.flac", E_FAIL},
                                                           {L"missing.mp3", static_cast<HRESULT>(0x80070002)}};
    for (const auto& [name, code] : failures) {
        // The marker shows whether the driver really stores an error: if it failed silently, the
        // checks below would meet "stale" instead of the media read error.
        CVQErrorGlobal::Store(CVQError(E_OUTOFMEMORY, L"stale"));
        const CVQISImplExPtr item = FileItem(name, mp3Driver);
        EXPECT_EQ(mp3Driver->Scan(ElementOf(item), params), code) << qbwin::WideToUtf8(name);
        const CVQError last = CVQErrorGlobal::Snapshot();
        EXPECT_EQ(last.GetCode(), VQ_E_MEDIA_READ);
        EXPECT_EQ(last.GetDescription(), L"The media content of the file could not be read.");
        EXPECT_EQ(ISAttrTestValue<CVQISAttrLong>(item, L"MpBtr"), std::nullopt);
    }
}

// A file of no bytes holds no media: every driver passes it by, writes nothing and leaves no
// error (an empty download is no damaged file); a link to an empty file is not read either.
TEST_F(MediaDriversTest, AnEmptyFileIsNoMediaAndNothingFailed)
{
    UseProfile(false, true);
    const struct {
        const wchar_t* name;
        CVQISPDPtr driver;
        // An attribute the driver writes when it does read such a file, so its absence shows that
        // nothing was taken from the empty one.
        const wchar_t* attribute;
    } cases[] = {
        {L"empty.mp3", mp3Driver, L"MpBtr"},
        {L"empty.flac", mp3Driver, L"MpBtr"},
        {L"empty.png", imageDriver, L"ImgX"},
        {L"empty.avi", videoDriver, L"VidLen"},
        {L"empty.mp4", videoDriver, L"VidLen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(c.name));
        drive.Write(qbwin::WideToUtf8(c.name), "");
        // The marker works the other way round here: it has to survive Scan, because a file that
        // is passed by must not touch the last error.
        CVQErrorGlobal::Store(CVQError(E_OUTOFMEMORY, L"before"));
        const CVQISImplExPtr item = FileItem(c.name, c.driver);
        EXPECT_EQ(c.driver->Scan(ElementOf(item), params), S_OK);
        CVQISAttributePtr written;
        // Passes when the item has no such attribute, when the pointer is null and when the
        // attribute holds a null value.
        EXPECT_FALSE(item->GetAttribute(c.attribute, written) && written && !written->IsNull());
        EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), L"before");
    }
}

TEST_F(MediaDriversTest, DriversTakeTheirFilesByExtensionIgnoringCase)
{
    // Only names are examined, so no files are written. "png" has no dot and thus no extension, in
    // "a.png.txt" only the last extension counts, and "voice.m4a" is taken by none of the three
    // drivers.
    const struct {
        const wchar_t* name;
        bool mp3, image, video;
    } cases[] = {
        {L"A.PNG", false, true, false},      {L"photo.jpeg", false, true, false}, {L"scan.Targa", false, true, false},
        {L"song.MP3", true, false, false},   {L"track.flac", true, false, false}, {L"clip.MKV", false, false, true},
        {L"clip.mpeg", false, false, true},  {L"png", false, false, false},       {L"a.png.txt", false, false, false},
        {L"voice.m4a", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mp3Driver->AcceptsFile(c.name), c.mp3) << qbwin::WideToUtf8(c.name);
        EXPECT_EQ(imageDriver->AcceptsFile(c.name), c.image) << qbwin::WideToUtf8(c.name);
        EXPECT_EQ(videoDriver->AcceptsFile(c.name), c.video) << qbwin::WideToUtf8(c.name);
    }
    EXPECT_EQ(RKFreeImage::GetFormatFromFileName(L"A.PNG"), RKFreeImage::kFormatPNG);
}

TEST_F(MediaDriversTest, TheImageDriverReadsTheHeaderWhenNoImagePreviewIsMade)
{
    // These items belong to no catalogue, so no preview module makes their previews: the
    // driver reads the size whatever the profile says (the whole scans show the other way).
    drive.Write("A.PNG", PictureBytes(300, 200, FIF_PNG));
    // The pairs are the preview service and the image creator: both on, only the creator on, only
    // the service on. The output after a failed width check prints them as two digits, such as 01.
    const std::pair<bool, bool> profiles[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& [previews, imageCreator] : profiles) {
        UseProfile(previews, imageCreator);
        const CVQISImplExPtr picture = FileItem(L"A.PNG", imageDriver);
        ASSERT_EQ(imageDriver->Scan(ElementOf(picture), params), S_OK);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(picture, L"ImgX"), 300) << previews << imageCreator;
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(picture, L"ImgY"), 200);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(picture, L"ImgBPP"), 24);
    }

    // Without previews: a format whose header is not read keeps no size and succeeds; a
    // damaged header fails.
    UseProfile(false, true);
    // The text starts with the PSD signature but has no complete header behind it. Success with no
    // size therefore shows that the content of this format is not judged, unlike the PNG below.
    drive.Write("art.psd", "8BPS and nothing that follows");
    const CVQISImplExPtr art = FileItem(L"art.psd", imageDriver);
    EXPECT_EQ(imageDriver->Scan(ElementOf(art), params), S_OK);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(art, L"ImgX"), std::nullopt);
    drive.Write("broken.png", "not a picture at all");
    const CVQISImplExPtr broken = FileItem(L"broken.png", imageDriver);
    EXPECT_TRUE(FAILED(imageDriver->Scan(ElementOf(broken), params)));
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(broken, L"ImgX"), std::nullopt);
}

TEST_F(MediaDriversTest, AReducedJpegTellsItsOriginalSizeAndItsCommentBecomesTheDescription)
{
    // The case without a comment matters because FreeImage keeps its notes on the original size
    // among the comments too. Taking whichever comment comes first would turn such a note into the
    // description.
    const struct {
        const char* comment;
        std::optional<std::wstring> description;
    } cases[] = {{"Harbour at dawn", L"Harbour at dawn"}, {nullptr, std::nullopt}};
    for (const auto& c : cases) {
        RKFreeImage::CFIBitmapPtr loaded;
        ASSERT_EQ(RKFreeImage::LoadBitmapThumbnail(MemFile(PictureBytes(1600, 1200, FIF_JPEG, c.comment)),
                                                   RKFreeImage::kFormatJPEG, 128, loaded),
                  S_OK);
        ASSERT_LT(loaded->GetWidth(), 1600u); // decoded at a reduced size
        // No photo.jpg is written to the drive: the attributes are filled from the bitmap already
        // loaded from memory, and the item only receives them.
        const CVQISImplExPtr picture = FileItem(L"photo.jpg", imageDriver);
        CISPDImgImpl::WriteImageAttributes(*picture, *loaded);
        // The check above proved the bitmap narrower than 1600, so this number cannot be its own
        // width; it has to come from the original size noted with it.
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(picture, L"ImgX"), 1600);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(picture, L"ImgY"), 1200);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(picture, L"ImgBPP"), 24);
        // The library's size notes are never taken as the description.
        EXPECT_EQ(Text(picture, L"SDADesc"), c.description);
    }

    // A picture loaded whole, without comments, gives its own size.
    RKFreeImage::CFIBitmapPtr whole;
    // Nothing is reduced here, so there is no original size to prefer and the bitmap's own 40 by
    // 30 is expected.
    ASSERT_EQ(RKFreeImage::LoadBitmapW(MemFile(PictureBytes(40, 30, FIF_PNG)), whole), S_OK);
    const CVQISImplExPtr small = FileItem(L"small.png", imageDriver);
    CISPDImgImpl::WriteImageAttributes(*small, *whole);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(small, L"ImgX"), 40);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(small, L"ImgY"), 30);
    EXPECT_EQ(Text(small, L"SDADesc"), std::nullopt);
}

TEST_F(MediaDriversTest, AVideoGetsItsLengthFrameAndSoundWithTheBitRateInKilobits)
{
    // Twelve seconds at 2 frames per second make 24 frames. Channels and audio bit rate are not
    // set, so the 2 and 128 expected below follow the writer's defaults and have to change with
    // them.
    qbtest::WriteTestMedia(drive.Path() / "clip.avi", {.width = 64, .height = 48, .seconds = 12, .fps = 2, .audio = true});
    const CVQISImplExPtr clip = FileItem(L"clip.avi", videoDriver);
    ASSERT_EQ(videoDriver->Scan(ElementOf(clip), params), S_OK);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(clip, L"VidLen"), 12u);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(clip, L"ImgX"), 64);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(clip, L"ImgY"), 48);
    // Compared exactly, which works because 2.0 has an exact binary form; a rate such as 29.97
    // would need a tolerance.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDouble>(clip, L"VidFR"), 2.0);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(clip, L"MpChan"), 2);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(clip, L"MpSPS"), 44100u);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrLong>(clip, L"MpBtr"), 128); // kbit/s, as an audio file's

    // Sound alone: its length and sound, no frame size.
    qbtest::WriteTestMedia(drive.Path() / "tone.mkv", {.seconds = 3, .video = false, .audio = true, .channels = 1,
                                                       .audioBitRate = 64000});
    const CVQISImplExPtr tone = FileItem(L"tone.mkv", videoDriver);
    ASSERT_EQ(videoDriver->Scan(ElementOf(tone), params), S_OK);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(tone, L"VidLen"), 3u);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(tone, L"MpChan"), 1);
    // A kilobit is 1000 bits: 64000 / 1000 = 64, where dividing by 1024 would give 62.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrLong>(tone, L"MpBtr"), 64);
    // With no picture stream the width and frame rate stay without a value instead of becoming 0.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(tone, L"ImgX"), std::nullopt);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDouble>(tone, L"VidFR"), std::nullopt);
}

TEST_F(MediaDriversTest, AVideoThatIsNoFileOnItsMediumOrNoMediaWritesNothing)
{
    // A proper video lies on the drive under the very name the item carries, so the refusal below
    // is due to the accessor and not to a missing or damaged file.
    qbtest::WriteTestMedia(drive.Path() / "clip.avi", {.seconds = 2});
    // Reached through an archive's accessor: the step does not apply.
    const CVQISImplExPtr member = FileItem(L"clip.avi", videoDriver, L"Acc7Z");
    EXPECT_EQ(videoDriver->Scan(ElementOf(member), params), VQ_E_SCAN_STEP_NOT_APPLICABLE);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(member, L"VidLen"), std::nullopt);

    // Content of 4096 equal letters has no container header despite the extension. Unlike a file
    // of no bytes, which succeeds without attributes, this one has to fail.
    drive.Write("junk.avi", std::string(4096, 'j'));
    const CVQISImplExPtr junk = FileItem(L"junk.avi", videoDriver);
    EXPECT_TRUE(FAILED(videoDriver->Scan(ElementOf(junk), params)));
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(junk, L"VidLen"), std::nullopt);
}
