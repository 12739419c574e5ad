// The containers and codecs of today's videos (H.264 in MP4 and Matroska, VP8 and VP9 in WebM,
// with AAC, Vorbis or Opus sound) get their properties and their frame sheet as an AVI does.

#include "scan/drivers/fs/CVQISPDFSFileImpl.h"
#include "scan/drivers/media/CISPDDSVidImpl.h"
#include "scan/previews/CRKDSVideoFileThumbnailsCreator.h"

#include "testsupport/model/ISAttrTestValue.h"
#include "testsupport/scan/ScanDiscFixture.h"
#include "testsupport/scan/TestMediaWriter.h"

#include "model/attributes/CVQISAttrDouble.h"
#include "model/attributes/CVQISAttrDword.h"
#include "model/attributes/CVQISAttrLong.h"
#include "model/attributes/CVQISAttrWord.h"

#include "platform/win/StrConv.h"
#include "testsupport/scan/BitmapPixels.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

using namespace VQScan;

namespace {

// One clip that both tests write to the drive under this name. The codec names go to
// WriteTestMedia as they stand.
struct SContainerCase {
    const char* file;
    const char* videoCodec;
    const char* audioCodec;
    // Whether the container tells the sound's bit rate (Matroska and WebM keep none).
    bool soundBitRate;
};

// Each test runs every row on one drive, so the two WebM rows need different file names.
const SContainerCase kContainers[] = {
    {"clip.mp4", "libx264", "aac", true},
    {"clip.mov", "libx264", "aac", true},
    {"clip.mkv", "libx264", "libvorbis", false},
    {"clip.webm", "libvpx", "libopus", false},
    {"clip-vp9.webm", "libvpx-vp9", "libopus", false},
};

class VideoContainersTest : public CScanDiscFixture {
protected:
    // Adds a file item below the disc and attaches both drivers to it, the file driver first. A
    // failed attach is reported, but the item is still returned.
    CVQISImplExPtr FileItem(const std::string& name)
    {
        CVQISImplExPtr item = tree.Add(disc->GetID(), qbwin::Utf8ToWide(name));
        EXPECT_TRUE(SUCCEEDED(AttachISPD(*item, fileDriver)));
        EXPECT_TRUE(SUCCEEDED(AttachISPD(*item, videoDriver)));
        return item;
    }

    std::shared_ptr<CVQISPDFSFileImpl> fileDriver = std::make_shared<CVQISPDFSFileImpl>();
    std::shared_ptr<CISPDDSVidImpl> videoDriver = std::make_shared<CISPDDSVidImpl>();
};

} // namespace

// Only names are judged here, so no file is written. "A.MP4" covers upper case, and "mp4" is a
// bare name without an extension.
TEST_F(VideoContainersTest, TheVideoDriverTakesEveryCommonVideoContainer)
{
    for (const wchar_t* name : {L"a.mp4", L"A.MP4", L"a.m4v", L"a.mov", L"a.webm", L"a.mkv", L"a.ogv", L"a.m2ts",
                                L"a.vob", L"a.avi", L"a.flv", L"a.3gp"})
        EXPECT_TRUE(videoDriver->AcceptsFile(name)) << qbwin::WideToUtf8(name);
    // TypeScript sources share ".ts" with MPEG transport streams; sound and pictures are others'.
    for (const wchar_t* name : {L"a.ts", L"a.mp3", L"a.jpg", L"a.txt", L"mp4"})
        EXPECT_FALSE(videoDriver->AcceptsFile(name)) << qbwin::WideToUtf8(name);
}

TEST_F(VideoContainersTest, EachContainerGetsItsLengthFrameAndSound)
{
    for (const SContainerCase& c : kContainers) {
        // The checks below are the same lines for every container, so the trace tells which file
        // failed.
        SCOPED_TRACE(c.file);
        qbtest::WriteTestMedia(drive.Path() / c.file,
                               {.width = 64, .height = 48, .seconds = 12, .fps = 2, .audio = true, .sampleRate = 48000,
                                .videoCodec = c.videoCodec, .audioCodec = c.audioCodec});
        const CVQISImplExPtr clip = FileItem(c.file);
        // Fatal, because the attributes read below are what this scan leaves on the item. A
        // failure also ends the loop, so later containers are not tried.
        ASSERT_EQ(videoDriver->Scan(ElementOf(clip), params), S_OK);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(clip, L"VidLen"), 12u);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(clip, L"ImgX"), 64);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(clip, L"ImgY"), 48);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrDouble>(clip, L"VidFR"), 2.0);
        // The channel count is not among the options given to the writer, so 2 is what it writes
        // by default.
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(clip, L"MpChan"), 2);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(clip, L"MpSPS"), 48000u);
        // A bit rate the file does not tell stays empty instead of reading 0.
        const std::optional<LONG> soundRate = ISAttrTestValue<CVQISAttrLong>(clip, L"MpBtr");
        // The value must be known to exist before it is dereferenced, hence the fatal check.
        if (c.soundBitRate) {
            ASSERT_TRUE(soundRate.has_value());
            EXPECT_GT(*soundRate, 0);
        } else {
            EXPECT_EQ(soundRate, std::nullopt);
        }
        // The video's bit rate may be missing in any of the containers, but when there is one it
        // must be above 0.
        const std::optional<DWORD> videoRate = ISAttrTestValue<CVQISAttrDword>(clip, L"VidBtr");
        EXPECT_TRUE(!videoRate || *videoRate > 0);
    }
}

TEST_F(VideoContainersTest, EachContainerGetsAFrameSheetOfTheFramesAtTheirTimes)
{
    for (const SContainerCase& c : kContainers) {
        SCOPED_TRACE(c.file);
        // 490 s: four frames, at 5, 125, 245 and 365 s.
        qbtest::WriteTestMedia(drive.Path() / c.file,
                               {.width = 64, .height = 48, .seconds = 490, .fps = 1, .videoCodec = c.videoCodec});
        CRKDSVideoFileThumbnailsCreator creator;
        ASSERT_EQ(creator.Open(drive.WPath(c.file)), S_OK);
        EXPECT_EQ(creator.GetMediaDet()->GetLength(), 490);
        RKFreeImage::CFIBitmapPtr sheet;
        ASSERT_EQ(creator.CreateThumbnails(6, 6, 1024, sheet), S_OK);
        ASSERT_TRUE(sheet && sheet->IsValid());

        SVideoSheetLayout l;
        // Takes the same limits as CreateThumbnails above and the clip's length and size, so that
        // the positions computed below are those of the sheet just made.
        ASSERT_EQ(CRKDSVideoFileThumbnailsCreator::ComputeLayout(6, 6, 1024, 490, 64, 48, l), S_OK);
        ASSERT_EQ(l.frames, 4);
        // What is left at the top once 30 pixels and the rows are taken off. A sheet 200 high with
        // one row of thumbnails 100 high gives 200 - 30 - 110 = 60.
        const int header = static_cast<int>(sheet->GetHeight()) - 30 - (l.thumbHeight + 10) * l.rows;
        // The cells and one closing gap of 10 are centred in the sheet. Four columns of 200 in a
        // width of 1024 give (1024 - 840 - 10) / 2 = 87, so frame 1 starts at x = 210 + 87 + 10 =
        // 307.
        const int margin = (l.sheetWidth - l.columns * (l.thumbWidth + 10) - 10) / 2;
        const int seconds[] = {5, 125, 245, 365};
        for (int k = 0; k < l.frames; ++k) {
            const int x = k * (l.thumbWidth + 10) + margin + 10;
            // Samples the middle of the thumbnail, away from its edges. The height does not depend
            // on k, so all four frames are expected in the first row.
            const RGBQUAD shown = qbtest::PixelFromTop(sheet, x + l.thumbWidth / 2, header + 30 + l.thumbHeight / 2);
            // The grey tells which second a frame belongs to. The tolerance of 6 levels leaves
            // room for lossy coding and scaling.
            EXPECT_LE(std::abs(shown.rgbGreen - qbtest::TestFrameShownGrey(seconds[k])), 6) << "frame " << k;
        }
    }
}
