/*
 * Tests a sheet of video thumbnails in three parts: the layout arithmetic on its own, a sheet
 * drawn from a generated file, and the caption rows. The drawing test calls ComputeLayout with the
 * arguments that CreateThumbnails works from, so it can derive the position of a frame's pixels
 * instead of hard-coding it. Open has to come before CreateThumbnails, which otherwise answers
 * E_UNEXPECTED.
 */
#include "scan/previews/CRKDSVideoFileThumbnailsCreator.h"

#include "core/files/CVQFileMemImpl.h"
#include "scan/imaging/RKFreeImage.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/scan/TestMediaWriter.h"
#include "testsupport/scan/BitmapPixels.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

TEST(CRKDSVideoFileThumbnailsCreator, Layout)
{
    struct Case {
        int columns, rows, width;
        LONG length, videoWidth, videoHeight;
        SVideoSheetLayout expected;
    };
    // The expected thumbnail widths fit (sheet width - 40 - 10 * (columns - 1)) / columns, rounded
    // down: (1024 - 40 - 50) / 6 = 155, and the height follows the picture's ratio, 155 * 480 /
    // 640 = 116. At 570 the same sum gives 80. A single frame has interval 0 and sits at half the
    // length.
    const Case cases[] = {
        // An hour: 29 frames on 6 x 5, the first at 5 s, then every 3590 / 29 s.
        {6, 6, 1024, 3600, 640, 480, {6, 5, 155, 116, 29, 1024, 3590.0 / 29, 5}},
        {6, 6, 1024, 60, 640, 480, {1, 1, 984, 738, 1, 1024, 0, 30}}, // one frame in the middle
        {6, 6, 1024, 8, 320, 240, {1, 1, 984, 738, 1, 1024, 0, 4}},
        {6, 6, 400, 3600, 640, 480, {6, 5, 80, 60, 29, 570, 3590.0 / 29, 5}},   // raised to 570
        {6, 6, 3000, 3600, 640, 480, {6, 5, 326, 244, 29, 2048, 3590.0 / 29, 5}}, // lowered to 2048
        {30, 30, 1024, 100000, 640, 480, {24, 24, 31, 23, 576, 1024, 99990.0 / 576, 5}}, // at most 24 x 24
        {0, 0, 1024, 3600, 640, 480, {1, 1, 984, 738, 1, 1024, 0, 1800}}, // no columns counts as one
    };
    for (const Case& c : cases) {
        SVideoSheetLayout l;
        // A failed call leaves nothing worth comparing in the layout, so the test stops here
        // instead of reporting eight more mismatches.
        ASSERT_EQ(CRKDSVideoFileThumbnailsCreator::ComputeLayout(c.columns, c.rows, c.width, c.length, c.videoWidth,
                                                                 c.videoHeight, l),
                  S_OK);
        const auto& e = c.expected;
        EXPECT_EQ(l.columns, e.columns) << c.length << " " << c.width;
        EXPECT_EQ(l.rows, e.rows) << c.length << " " << c.width;
        EXPECT_EQ(l.thumbWidth, e.thumbWidth) << c.length << " " << c.width;
        EXPECT_EQ(l.thumbHeight, e.thumbHeight) << c.length << " " << c.width;
        EXPECT_EQ(l.frames, e.frames) << c.length << " " << c.width;
        EXPECT_EQ(l.sheetWidth, e.sheetWidth) << c.length << " " << c.width;
        // The interval is a quotient such as 3590 / 29, so it is compared with a tolerance of a
        // few units in the last place, not bit for bit.
        EXPECT_DOUBLE_EQ(l.interval, e.interval) << c.length << " " << c.width;
        EXPECT_DOUBLE_EQ(l.start, e.start) << c.length << " " << c.width;
    }
    // A file without a picture is refused before its size is divided.
    SVideoSheetLayout l;
    EXPECT_EQ(CRKDSVideoFileThumbnailsCreator::ComputeLayout(6, 6, 1024, 3600, 0, 0, l), E_FAIL);
    // One missing dimension is enough for the refusal: a height of 0 would otherwise be a divisor
    // or give empty thumbnails.
    EXPECT_EQ(CRKDSVideoFileThumbnailsCreator::ComputeLayout(6, 6, 1024, 3600, 640, 0, l), E_FAIL);
}

TEST(CRKDSVideoFileThumbnailsCreator, SheetHoldsTheFramesAtTheirTimes)
{
    // Declared before the creator, so that the creator, which has the video open, is destroyed
    // first.
    ScopedTempDir dir;
    // 250 s: two frames, at 5 s and at 125 s.
    qbtest::WriteTestMedia(dir.Path() / "long.avi", {.width = 64, .height = 48, .seconds = 250, .fps = 1});
    CRKDSVideoFileThumbnailsCreator creator;
    ASSERT_EQ(creator.Open(dir.WPath("long.avi")), S_OK);
    RKFreeImage::CFIBitmapPtr sheet;
    ASSERT_EQ(creator.CreateThumbnails(6, 6, 1024, sheet), S_OK);
    ASSERT_TRUE(sheet && sheet->IsValid());

    // Computed from the same numbers as the file: 250 s less 5 s at both ends is 240 s, and two
    // frames 120 s apart fall at 5 s and 125 s.
    SVideoSheetLayout l;
    ASSERT_EQ(CRKDSVideoFileThumbnailsCreator::ComputeLayout(6, 6, 1024, 250, 64, 48, l), S_OK);
    ASSERT_EQ(l.frames, 2);
    EXPECT_EQ(sheet->GetWidth(), 1024u);
    // The layout doesn't give the caption's height, so it is what remains of the sheet after 30
    // pixels of spacing and one thumbnail height plus 10 for each row.
    const int header = static_cast<int>(sheet->GetHeight()) - 30 - (l.thumbHeight + 10) * l.rows;
    EXPECT_GE(header, 4 * 15); // four caption lines

    // A point 2 pixels in from the corner lies outside both caption and frames, so it shows the
    // plain background.
    const RGBQUAD corner = qbtest::PixelFromTop(sheet, 2, 2);
    EXPECT_EQ(corner.rgbRed, 0xEE);
    EXPECT_EQ(corner.rgbGreen, 0xF1);
    EXPECT_EQ(corner.rgbBlue, 0xF6);
    // The caption is written in black at the top left.
    bool dark = false;
    for (int y = 20; y < header + 20 && !dark; ++y)
        for (int x = 20; x < 200 && !dark; ++x)
            dark = qbtest::PixelFromTop(sheet, x, y).rgbRed < 60;
    EXPECT_TRUE(dark);

    // This has to match how the sheet is drawn: the pixels left over by rounding the thumbnail
    // width are split between both sides. Two columns of 487 would give (1024 - 994 - 10) / 2 =
    // 10, and so a first frame at x = 20.
    const int margin = (l.sheetWidth - l.columns * (l.thumbWidth + 10) - 10) / 2;
    const int seconds[] = {5, 125};
    for (int k = 0; k < 2; ++k) {
        const int x = k * (l.thumbWidth + 10) + margin + 10;
        const int y = header + 30;
        const RGBQUAD c = qbtest::PixelFromTop(sheet, x + l.thumbWidth / 2, y + l.thumbHeight / 2);
        // The generated frames are grey, with a level that depends on the second, so one channel
        // tells which moment was grabbed. The 6 levels of slack absorb the losses of video coding
        // and scaling.
        EXPECT_LE(std::abs(c.rgbGreen - qbtest::TestFrameShownGrey(seconds[k])), 6) << k;
    }

    // Saved as a JPEG, the sheet keeps its computed size.
    auto file = std::make_shared<CVQFileMemImpl>();
    ASSERT_EQ(RKFreeImage::SaveBitmap(file, sheet, RKFreeImage::kFormatJPEG), S_OK);
    // Saving leaves the position behind the written data; without the rewind the load would start
    // there and find no image.
    file->Seek(0, FILE_BEGIN);
    RKFreeImage::CFIBitmapPtr loaded;
    ASSERT_EQ(RKFreeImage::LoadBitmapW(file, loaded), S_OK);
    EXPECT_EQ(loaded->GetWidth(), 1024u);
    EXPECT_EQ(loaded->GetHeight(), static_cast<unsigned>(header + 30 + (l.thumbHeight + 10) * l.rows));
}

TEST(CRKDSVideoFileThumbnailsCreator, NoSheetWithoutAPicture)
{
    ScopedTempDir dir;
    qbtest::WriteTestMedia(dir.Path() / "song.mkv", {.seconds = 2, .video = false, .audio = true});
    CRKDSVideoFileThumbnailsCreator creator;
    RKFreeImage::CFIBitmapPtr sheet;
    EXPECT_EQ(creator.CreateThumbnails(6, 6, 1024, sheet), E_UNEXPECTED);
    // Opening a file that has sound alone succeeds; the lack of a picture shows up in
    // CreateThumbnails.
    ASSERT_EQ(creator.Open(dir.WPath("song.mkv")), S_OK);
    EXPECT_TRUE(FAILED(creator.CreateThumbnails(6, 6, 1024, sheet)));
    EXPECT_FALSE(sheet);
}

TEST(CRKDSVideoFileThumbnailsCreator, CaptionKeepsTheFileNameAsItStands)
{
    // The name carries a tag and an entity that must come through as plain characters. The numbers
    // are chosen for their formatting: 1536 / 1024 = 1.50 KB, and 3725 s = 3600 + 2 * 60 + 5,
    // shown as 1:02:05.
    const auto rows = CRKDSVideoFileThumbnailsCreator::CaptionRows(L"/media/disc/<b>Tom &amp; Jerry<br>.avi", 1536,
                                                                   3725, 640, 480);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].second, L"<b>Tom &amp; Jerry<br>.avi");
    EXPECT_EQ(rows[1].second, L"1.50 KB");
    EXPECT_EQ(rows[2].second, L"1:02:05");
    EXPECT_EQ(rows[3].second, L"640x480");
}
