/*
 * Writes small media files into a temporary folder, opens them with CDSMediaDetWrapper and checks
 * the reported streams, length, formats and grabbed frames. The order matters: OpenFile has to
 * succeed before GetFrame can deliver, and a failed open leaves the object as if nothing had been
 * opened.
 */
#include "scan/sandbox/CDSMediaDetWrapper.h"

#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/scan/TestMediaWriter.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Averages the three colour channels of the middle pixel, away from the edges. The zeroed colour
// makes a failed pixel read come out as 0 instead of garbage.
int CentreGrey(const RKFreeImage::CFIBitmapPtr& frame)
{
    RGBQUAD c{};
    FreeImage_GetPixelColor(frame->GetHandle(), frame->GetWidth() / 2, frame->GetHeight() / 2, &c);
    return (c.rgbRed + c.rgbGreen + c.rgbBlue) / 3;
}

} // namespace

TEST(CDSMediaDetWrapper, DescribesVideoAndAudioStreams)
{
    ScopedTempDir dir;
    qbtest::WriteTestMedia(dir.Path() / "clip.avi", {.width = 64, .height = 48, .seconds = 12, .fps = 2, .audio = true});
    CDSMediaDetWrapper det;
    ASSERT_EQ(det.OpenFile(dir.WPath("clip.avi")), S_OK);
    EXPECT_EQ(det.GetPath(), dir.WPath("clip.avi"));
    ASSERT_EQ(det.GetStreams().size(), 2u);
    // Kind 1 is the video stream and kind 0 the audio stream; video comes first.
    EXPECT_EQ(det.GetStreams()[0].kind, 1);
    EXPECT_EQ(det.GetStreams()[1].kind, 0);
    EXPECT_EQ(det.GetLength(), 12);
    EXPECT_EQ(det.GetVideoWidth(), 64);
    EXPECT_EQ(det.GetVideoHeight(), 48);
    EXPECT_DOUBLE_EQ(det.GetFrameRate(), 2.0);
    EXPECT_EQ(det.GetAudioChannels(), 2);
    EXPECT_EQ(det.GetAudioSamplesPerSec(), 44100);
    EXPECT_EQ(det.GetAudioAvgBytesPerSec(), 16000); // 128 kbit/s
}

TEST(CDSMediaDetWrapper, GrabsTheFrameShownAtATime)
{
    ScopedTempDir dir;
    qbtest::WriteTestMedia(dir.Path() / "clip.avi", {.width = 64, .height = 48, .seconds = 12, .fps = 2});
    CDSMediaDetWrapper det;
    ASSERT_EQ(det.OpenFile(dir.WPath("clip.avi")), S_OK);
    // Out of order, so that seeking backwards is exercised too.
    for (const double t : {7.6, 0.2, 3.0, 11.9, 5.0}) {
        RKFreeImage::CFIBitmapPtr frame;
        ASSERT_EQ(det.GetFrame(t, 40, 30, frame), S_OK) << t;
        EXPECT_EQ(frame->GetWidth(), 40u);
        EXPECT_EQ(frame->GetHeight(), 30u);
        // The expected grey depends on the whole second, so 7.6 is compared with the value for 7.
        // The margin of 6 allows for small changes in brightness.
        EXPECT_LE(std::abs(CentreGrey(frame) - qbtest::TestFrameShownGrey(static_cast<int>(t))), 6) << t;
    }
}

TEST(CDSMediaDetWrapper, AudioOnlyFileHasNoFrames)
{
    ScopedTempDir dir;
    qbtest::WriteTestMedia(dir.Path() / "tone.mkv", {.seconds = 3, .video = false, .audio = true});
    CDSMediaDetWrapper det;
    RKFreeImage::CFIBitmapPtr frame;
    EXPECT_EQ(det.GetFrame(1, 40, 30, frame), E_UNEXPECTED); // nothing open yet
    ASSERT_EQ(det.OpenFile(dir.WPath("tone.mkv")), S_OK);
    EXPECT_FALSE(det.HasVideo());
    EXPECT_EQ(det.GetVideoWidth(), 0);
    EXPECT_EQ(det.GetLength(), 3);
    // Having a file open is not enough: without video the call fails and the frame pointer stays
    // empty.
    EXPECT_TRUE(FAILED(det.GetFrame(1, 40, 30, frame)));
    EXPECT_FALSE(frame);
}

TEST(CDSMediaDetWrapper, RefusesWhatIsNotMedia)
{
    ScopedTempDir dir;
    // The name promises a video but the content is plain text, so the extension alone must not get
    // the file accepted.
    dir.Write("notes.avi", std::string(4096, 'x'));
    CDSMediaDetWrapper det;
    EXPECT_TRUE(FAILED(det.OpenFile(dir.WPath("notes.avi"))));
    EXPECT_TRUE(FAILED(det.OpenFile(dir.WPath("missing.avi"))));
    EXPECT_TRUE(det.GetStreams().empty());
    RKFreeImage::CFIBitmapPtr frame;
    EXPECT_EQ(det.GetFrame(0, 10, 10, frame), E_UNEXPECTED);
}
