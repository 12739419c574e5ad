/*
 * Runs the picture, plain text and video preview creators on small files made on the spot, and
 * checks the stored preview, the result code and what is left in the item. A test writes bytes
 * into a temporary folder, wraps an item and the path in a source, passes it to CreatePreviews and
 * reads the result back as raw bytes or a decoded JPEG. Options have to be applied before the call
 * that is to use them. Several tests pass one preview vector to successive calls, so a failing
 * call must also empty what an earlier one left there.
 */
#include "scan/drivers/media/CISPDImgImpl.h"
#include "scan/imaging/RKFreeImage.h"
#include "scan/previews/CISPreviewCreatorDSVidImpl.h"
#include "scan/previews/CISPreviewCreatorGenImageImpl.h"
#include "scan/previews/CISPreviewCreatorGenPlainTextImpl.h"
#include "scan/previews/CRKDSVideoFileThumbnailsCreator.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/core/LogFileEntries.h"
#include "testsupport/model/CISTreeTestBuilder.h"
#include "testsupport/model/CScanItemSourceTestDouble.h"
#include "testsupport/model/ISAttrTestValue.h"
#include "testsupport/scan/TestMediaWriter.h"

#include "catalog/previews/CCatModuleI.h"

#include "model/attributes/CVQISAttrString.h"
#include "model/attributes/CVQISAttrWord.h"
#include "model/attrinfo/AttrInfoRegistration.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/log/CRKLog.h"
#include "core/textfiles/CVQStringsFileFileImpl.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace VQISPreview;

namespace {

class PreviewCreatorsTest : public ::testing::Test {
protected:
    // The image driver's attributes, which the image creator writes.
    static void SetUpTestSuite()
    {
        // A function-local static runs the registration once per process, even if the suite is set
        // up again in a repeated run. The cast to void only keeps the variable from counting as
        // unused.
        static const bool registered = [] {
            RegisterISAttributes();
            return true;
        }();
        (void)registered;
    }

    // An item named as the file on disk, and the element over it.
    CScanItemSourceTestDouble Source(const std::string& name, const std::string& bytes)
    {
        // The loops below pass one name with different bytes again and again, so a write has to
        // replace the previous content, or a later case would be compared with the text of an
        // earlier one.
        m_files.Write(name, bytes);
        return CScanItemSourceTestDouble(m_tree.Add(0, qbwin::Utf8ToWide(name)), m_files.WPath(name));
    }
    // The same for a picture: the item carries the image driver, as a scan attaches it.
    CScanItemSourceTestDouble ImageSource(const std::string& name, const std::string& bytes)
    {
        m_files.Write(name, bytes);
        const CVQISImplExPtr item = m_tree.Add(0, qbwin::Utf8ToWide(name));
        // The creator stores width, height and depth as attributes of this driver, so the driver
        // must be on the item before CreatePreviews runs. Items from Source go without it, which
        // is enough for the text creator.
        EXPECT_EQ(AttachISPD(*item, m_imageDriver), S_OK);
        return CScanItemSourceTestDouble(item, m_files.WPath(name));
    }
    static std::string Bytes(const CISPreviewDataPtr& preview)
    {
        CVQFilePtr file;
        EXPECT_EQ(preview->GetData(file), S_OK);
        LONGLONG size = 0;
        EXPECT_EQ(file->GetSize(size), S_OK);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        // The position GetData leaves is not relied on: without the seek, a file left at its end
        // would read as empty.
        file->Seek(0, FILE_BEGIN);
        DWORD read = 0;
        if (size > 0) {
            EXPECT_EQ(file->Read(bytes.data(), static_cast<DWORD>(size), &read), S_OK);
        }
        // Cut to the count really read, so a short read shows as a shorter string and not as
        // trailing zeros. An empty file skips the read and gives an empty string.
        return bytes.substr(0, read);
    }
    // The one preview, a JPEG, decoded; null (the test failed) otherwise.
    static RKFreeImage::CFIBitmapPtr OnlyJpeg(const CISPreviewDataVector& previews)
    {
        CVQFilePtr data;
        // The order matters: the first element is touched only once the size is known to be one.
        // ADD_FAILURE does not stop the caller, which gets null back and has to check it before
        // using the bitmap.
        if (previews.size() != 1 || previews[0]->GetType() != kPreviewJpeg || previews[0]->GetData(data) != S_OK) {
            ADD_FAILURE() << "not one JPEG preview";
            return nullptr;
        }
        data->Seek(0, FILE_BEGIN);
        RKFreeImage::CFIBitmapPtr loaded;
        EXPECT_EQ(RKFreeImage::LoadBitmapW(data, loaded), S_OK);
        return loaded;
    }
    template <typename Creator>
    static void SetOptions(Creator& creator, const std::vector<std::pair<PropID, PropValue>>& values)
    {
        // The creator gets a new set holding only the given values. The ids are the creator's own
        // constants, so a set built for one creator means nothing to another.
        auto props = std::make_shared<CVQPropSetImpl>();
        for (const auto& [id, value] : values)
            props->SetValue(id, value);
        creator.ApplyProps(props);
    }

    // Declared first and so destroyed last: the folder outlives the tree and the driver.
    ScopedTempDir m_files;
    CISTreeTestBuilder m_tree;
    std::shared_ptr<VQScan::CISPDImgImpl> m_imageDriver = std::make_shared<VQScan::CISPDImgImpl>();
};

// A JPEG of that size, as bytes.
std::string JpegBytes(int width, int height)
{
    // Three bytes per pixel and no padding between rows, which is why the stride passed below is
    // width * 3. A 400 by 300 picture takes 360000 bytes, all of one grey.
    std::vector<BYTE> pixels(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height), 0x80);
    RKFreeImage::CFIBitmapPtr bitmap;
    EXPECT_EQ(RKFreeImage::CreateFromBGR24(pixels.data(), width, height, width * 3, bitmap), S_OK);
    auto file = std::make_shared<CVQFileMemImpl>();
    EXPECT_EQ(RKFreeImage::SaveBitmap(file, bitmap, RKFreeImage::kFormatJPEG), S_OK);
    LONGLONG size = 0;
    file->GetSize(size);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file->Seek(0, FILE_BEGIN);
    DWORD read = 0;
    file->Read(bytes.data(), static_cast<DWORD>(size), &read);
    return bytes;
}

// The sides are limited one by one and the proportions are not kept: 1000 by 600 becomes 512 by
// 512, and 10 by 10 becomes 32 by 32. The pairs 32/33 and 512/513 check both edges of the range.
TEST_F(PreviewCreatorsTest, ThumbnailBoxSidesStayWithin32And512)
{
    const struct {
        LONG width, height;
        int boxWidth, boxHeight;
    } cases[] = {{128, 96, 128, 96}, {10, 10, 32, 32}, {32, 33, 32, 33}, {1000, 600, 512, 512}, {512, 513, 512, 512}};
    for (const auto& c : cases) {
        // A new creator for each case, so that no size carries over from the one before.
        CISPreviewCreatorGenImageImpl creator;
        SetOptions(creator, {{CISPreviewCreatorGenImageImpl::kOptWidth, PropValue(c.width)},
                             {CISPreviewCreatorGenImageImpl::kOptHeight, PropValue(c.height)}});
        int width = 0;
        int height = 0;
        creator.GetBoxSize(width, height);
        EXPECT_EQ(width, c.boxWidth) << c.width;
        EXPECT_EQ(height, c.boxHeight) << c.height;
    }
}

TEST_F(PreviewCreatorsTest, AnImageBecomesAJpegThumbnailFittedIntoTheBox)
{
    CISPreviewCreatorGenImageImpl creator;
    // The vector starts with a null entry on purpose: a creator that appended would leave two
    // entries, and OnlyJpeg would fail.
    CISPreviewDataVector previews{nullptr};
    ASSERT_EQ(creator.CreatePreviews(ImageSource("photo.JPG", JpegBytes(400, 300)), previews), S_OK);
    const RKFreeImage::CFIBitmapPtr loaded = OnlyJpeg(previews);
    ASSERT_NE(loaded, nullptr);
    // No box is set, so the default applies. The width decides: 400 shrinks to 128, and 300 * 128
    // / 400 gives 96.
    EXPECT_EQ(loaded->GetWidth(), 128u);
    EXPECT_EQ(loaded->GetHeight(), 96u);
    EXPECT_EQ(loaded->GetBPP(), 24u);

    // An undecodable file and a name of no image format both give E_FAIL and no preview.
    EXPECT_EQ(creator.CreatePreviews(ImageSource("broken.jpg", "not a picture"), previews), E_FAIL);
    // The vector still held the thumbnail of the first call, so this shows that a failure clears
    // it.
    EXPECT_TRUE(previews.empty());
    // The bytes are a whole JPEG this time, so the refusal comes from the extension alone.
    EXPECT_EQ(creator.CreatePreviews(ImageSource("photo.unknownext", JpegBytes(40, 30)), previews), E_FAIL);
    EXPECT_TRUE(previews.empty());
}

TEST_F(PreviewCreatorsTest, TheThumbnailGivesTheItemItsOriginalSize)
{
    // Decoded at a reduced size for the thumbnail, the picture still gives its full size.
    CISPreviewCreatorGenImageImpl creator;
    CISPreviewDataVector previews;
    const CScanItemSourceTestDouble photo = ImageSource("photo.jpg", JpegBytes(1600, 1200));
    ASSERT_EQ(creator.CreatePreviews(photo, previews), S_OK);
    EXPECT_EQ(OnlyJpeg(previews)->GetWidth(), 128u);
    // The attributes are read after CreatePreviews, which sets them. They must give the 1600 by
    // 1200 of the file, not the size of the 128 pixel thumbnail or of a reduced decoding in
    // between.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(photo.GetItem(), L"ImgX"), 1600);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(photo.GetItem(), L"ImgY"), 1200);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(photo.GetItem(), L"ImgBPP"), 24);
    // JpegBytes puts no comment into the picture, so there is nothing to make a description from.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrString>(photo.GetItem(), L"SDADesc"), std::nullopt);
}

TEST_F(PreviewCreatorsTest, AnUndecodablePictureFailsWithOneLogLine)
{
    ScopedTempDir logs;
    CRKLog::Instance().Open(L"app.log", logs.WPath());
    CISPreviewCreatorGenImageImpl creator;
    CISPreviewDataVector previews;
    const CScanItemSourceTestDouble broken = ImageSource("broken.png", "this is not a picture at all");
    EXPECT_EQ(creator.CreatePreviews(broken, previews), E_FAIL);
    // The log is shared by the whole process. Closing it before the file is read ends the writing
    // and keeps later tests from logging into this folder.
    CRKLog::Instance().Close();
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(broken.GetItem(), L"ImgX"), std::nullopt);

    const std::vector<std::string> lines = qbtest::ReadLogEntries(logs.Path() / "app.log");
    ASSERT_EQ(lines.size(), 1u);
    // Only the fixed beginning of the message is compared, so the text that may follow it is left
    // open.
    EXPECT_NE(lines[0].find("GPF or unknown exception. Function: RKFreeImage::LoadBitmapThumbnail. "), std::string::npos);
}

TEST_F(PreviewCreatorsTest, TextFilesAreTakenByTheirMasksIgnoringCase)
{
    CISPreviewCreatorGenPlainTextImpl creator;
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"notes.txt", true}, {L"README.TXT", true}, {L"file_id.diz", true}, {L"FILE_ID.DIZ", true},
        {L"notes.txt.bak", false}, {L"memo.doc", false}};
    // The item is null here, so the name alone has to decide. A mask covers the name to its end,
    // which is why notes.txt.bak is refused.
    for (const auto& [name, accepted] : cases)
        EXPECT_EQ(creator.Accepts(nullptr, name), accepted) << qbwin::WideToUtf8(name);
    // The new masks replace the default ones and do not add to them: a.txt is refused afterwards.
    SetOptions(creator, {{CISPreviewCreatorGenPlainTextImpl::kOptMasks, PropValue(std::wstring(L"*.log,*.md"))}});
    EXPECT_TRUE(creator.Accepts(nullptr, L"a.md"));
    EXPECT_FALSE(creator.Accepts(nullptr, L"a.txt"));
}

TEST_F(PreviewCreatorsTest, TextPreviewKeepsWholeLinesAndCutsTheLastAfterWhiteSpace)
{
    // 20 lines of 500 characters; the default limit of 6000 keeps 11 whole lines and cuts the
    // twelfth (5500 + 500 is not below the limit) after its last white space at index 499 or
    // before; index 0 is never taken.
    const auto line = [](std::size_t space) {
        std::string text(500, 'x');
        if (space != std::string::npos)
            text[space] = ' ';
        return text;
    };
    // The twelfth line is kept up to and including its white space: a space at index 300 leaves
    // 301 characters, one at 499 leaves the whole line. With a space at index 0 or none, the line
    // is dropped.
    const struct {
        std::size_t space;
        std::string twelfth;
    } cases[] = {
        {300, line(300).substr(0, 301)},
        {499, line(499)},
        {0, ""},
        {std::string::npos, ""},
    };
    for (const auto& c : cases) {
        std::string file;
        for (int i = 0; i < 20; ++i)
            file += line(c.space) + "\n";
        // The preview starts with the UTF-8 mark, and the LF of the file becomes CR LF. These
        // added characters do not count towards the limit: 11 lines count as 5500.
        std::string expected = "\xEF\xBB\xBF";
        for (int i = 0; i < 11; ++i)
            expected += line(c.space) + "\r\n";
        // A dropped line leaves no trace, not even an empty line.
        if (!c.twelfth.empty())
            expected += c.twelfth + "\r\n";

        CISPreviewCreatorGenPlainTextImpl creator;
        CISPreviewDataVector previews;
        ASSERT_EQ(creator.CreatePreviews(Source("lines.txt", file), previews), S_OK) << c.space;
        ASSERT_EQ(previews.size(), 1u);
        EXPECT_EQ(previews[0]->GetType(), kPreviewText);
        EXPECT_EQ(Bytes(previews[0]), expected) << c.space;
    }
}

TEST_F(PreviewCreatorsTest, TextPreviewIsUtf8WhateverTheFileAndTheLimitIsCapped)
{
    CISPreviewCreatorGenPlainTextImpl creator;
    CISPreviewDataVector previews;
    // UTF-16LE with its mark: "Ж\nok" becomes UTF-8 with CR LF.
    ASSERT_EQ(creator.CreatePreviews(Source("u16.txt", std::string("\xFF\xFE\x16\x04\n\0o\0k\0", 10)), previews), S_OK);
    // The last line gets its CR LF although the file ends without a line break.
    EXPECT_EQ(Bytes(previews[0]), "\xEF\xBB\xBF\xD0\x96\r\nok\r\n");

    // A limit above 32768 is lowered to it: a line of 40000 words is cut within it.
    SetOptions(creator, {{CISPreviewCreatorGenPlainTextImpl::kOptMaxChars, PropValue(LONG{100000})}});
    std::string words;
    // Words of five characters put the spaces at 4, 9, 14 and so on. The last one below 32768 is
    // at 32764, as 5 * 6552 + 4, and the next would be at 32769.
    while (words.size() < 40000)
        words += "word ";
    ASSERT_EQ(creator.CreatePreviews(Source("long.txt", words), previews), S_OK);
    const std::string bytes = Bytes(previews[0]);
    EXPECT_EQ(bytes.size(), 3 + 32765u + 2); // up to the space at index 32764, then CR LF
    EXPECT_EQ(bytes.substr(bytes.size() - 3), " \r\n");

    // A file that cannot be opened answers its error and makes nothing.
    CScanItemSourceTestDouble gone = Source("gone.txt", "");
    // The source keeps only the path, so the file can vanish between making the source and
    // creating the preview.
    std::filesystem::remove(m_files.Path() / "gone.txt");
    EXPECT_TRUE(FAILED(creator.CreatePreviews(gone, previews)));
    EXPECT_TRUE(previews.empty());
}

TEST_F(PreviewCreatorsTest, TextPreviewDecodesTheFileByItsEncoding)
{
    // The first line as the preview display reads the stored preview back.
    const struct {
        const char* name;
        // The UTF-16 cases pass their length, since a plain literal would end at its first zero
        // byte. The latin-1 literal is split after \xE9 because the following e would be read as
        // another hex digit.
        std::string bytes;
        std::wstring first;
    } cases[] = {
        {"utf-8", "Gda\xC5\x84sk \xE2\x80\x93 Z\xC3\xBCrich\nline 2\n", L"Gda\u0144sk \u2013 Z\u00fcrich"},
        {"utf-8 with its mark", "\xEF\xBB\xBFGda\xC5\x84sk\r\n", L"Gda\u0144sk"},
        {"utf-16le", std::string("\xFF\xFEG\0d\0a\0\x44\x01s\0k\0\n\0", 16), L"Gda\u0144sk"},
        {"utf-16be", std::string("\xFE\xFF\0G\0d\0a\x01\x44\0s\0k", 14), L"Gda\u0144sk"},
        {"latin-1", "Caf\xE9 cr\xE8me br\xFBl\xE9" "e\n", L"Caf\u00e9 cr\u00e8me br\u00fbl\u00e9e"},
        {"windows-1252", "\x80 5 \x96 \x84quoted\x93\x85\n", L"\u20ac 5 \u2013 \u201equoted\u201c\u2026"},
        {"ascii", "plain text\n", L"plain text"},
    };
    CISPreviewCreatorGenPlainTextImpl creator;
    for (const auto& c : cases) {
        CISPreviewDataVector previews;
        ASSERT_EQ(creator.CreatePreviews(Source("enc.txt", c.bytes), previews), S_OK) << c.name;
        ASSERT_EQ(previews.size(), 1u) << c.name;
        CVQFilePtr stored;
        ASSERT_EQ(previews[0]->GetData(stored), S_OK);
        stored->Seek(0, FILE_BEGIN);
        CVQStringsFileFileImpl reader(stored, 0);
        std::wstring first;
        ASSERT_EQ(reader.ReadLine(first), S_OK) << c.name;
        // The expected lines carry no mark although the stored preview begins with one, so the
        // reader has to take it off.
        EXPECT_EQ(first, c.first) << c.name;
    }
}

TEST_F(PreviewCreatorsTest, AVideoBecomesAFrameSheetOnlyWhenItIsAFileOnItsMedium)
{
    CISPreviewCreatorDSVidImpl creator;
    SetOptions(creator, {{CISPreviewCreatorDSVidImpl::kOptWidth, PropValue(LONG{600})}});
    qbtest::WriteTestMedia(m_files.Path() / "clip.avi", {.width = 64, .height = 48, .seconds = 120, .fps = 1});
    CScanItemSourceTestDouble video(MakeTestItem(1), m_files.WPath("clip.avi"));
    CISPreviewDataVector previews;
    ASSERT_EQ(creator.CreatePreviews(video, previews), S_OK);
    const RKFreeImage::CFIBitmapPtr sheet = OnlyJpeg(previews);
    ASSERT_NE(sheet, nullptr);
    SVideoSheetLayout layout;
    // The sheet is compared with the layout computed for the same width, duration and frame size,
    // not with a fixed number. The two sixes have to match the grid the creator uses when only its
    // width is set.
    ASSERT_EQ(CRKDSVideoFileThumbnailsCreator::ComputeLayout(6, 6, 600, 120, 64, 48, layout), S_OK);
    EXPECT_EQ(sheet->GetWidth(), static_cast<UINT>(layout.sheetWidth));

    // Inside an archive: the step does not apply.
    video.SetInsideArchive(true);
    // The same file has just given a sheet, so the flag alone causes this answer. The cast is
    // needed because the literal is unsigned and HRESULT is signed.
    EXPECT_EQ(creator.CreatePreviews(video, previews), static_cast<HRESULT>(0x80860066));
    EXPECT_TRUE(previews.empty());
    // An empty file is no video: no sheet and nothing failed.
    m_files.Write("empty.mp4", "");
    EXPECT_EQ(creator.CreatePreviews(CScanItemSourceTestDouble(MakeTestItem(3), m_files.WPath("empty.mp4")), previews),
              VQ_S_PREVIEW_NONE);
    EXPECT_TRUE(previews.empty());
    // Sound alone makes no sheet.
    qbtest::WriteTestMedia(m_files.Path() / "song.mkv", {.seconds = 2, .video = false, .audio = true});
    // Unlike the empty file, this one is real media without a picture stream, and it counts as a
    // failure.
    EXPECT_TRUE(FAILED(creator.CreatePreviews(CScanItemSourceTestDouble(MakeTestItem(2), m_files.WPath("song.mkv")), previews)));
    EXPECT_TRUE(previews.empty());
}

} // namespace
