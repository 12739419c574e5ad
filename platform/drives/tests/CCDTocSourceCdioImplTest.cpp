/*
 * Writes small cue sheets over zero-filled data files and checks the table of contents read back
 * from them: start frames, audio flags, the lead-out, and the refusal of paths that are no drive.
 * Each test makes its own temporary folder and source object, so the tests share no state. The
 * expected frames are the cue sheet's times at 75 frames a second plus the 150 frames of the
 * lead-in.
 */
#include "platform/drives/CCDTocSourceCdioImpl.h"

#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

using qbdrv::CCDTocSourceCdioImpl;
using qbdrv::SCDToc;

namespace {

constexpr std::size_t kRawFrameBytes = 2352;

// A disc image: a cue sheet over a raw data file of the given number of frames.
std::wstring WriteImage(const ScopedTempDir& dir, const std::string& tracks, std::size_t frames)
{
    // The cue sheet gives no end time, so the length of this file alone sets the lead-out.
    dir.Write("disc.bin", std::string(frames * kRawFrameBytes, '\0'));
    dir.Write("disc.cue", "FILE \"disc.bin\" BINARY\n" + tracks);
    return dir.WPath("disc.cue");
}

} // namespace

TEST(CCDTocSourceCdioImpl, ReadsStartsAndLeadOutWithTheLeadInCounted)
{
    ScopedTempDir dir;
    const std::wstring cue = WriteImage(dir,
                                        "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                        "  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n"
                                        "  TRACK 03 AUDIO\n    INDEX 01 00:05:10\n",
                                        600);
    CCDTocSourceCdioImpl source(CCDTocSourceCdioImpl::EInput::DevicesAndImages);
    SCDToc toc;
    std::wstring error;
    ASSERT_TRUE(source.ReadToc(cue, toc, error)) << qbwin::WideToUtf8(error);
    ASSERT_EQ(toc.tracks.size(), 3u);
    // 00:02:00 is 2 * 75 = 150 frames and 00:05:10 is 5 * 75 + 10 = 385; with the lead-in of 150
    // they become 300 and 535.
    const DWORD starts[] = {150, 300, 535};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(toc.tracks[i].number, i + 1);
        EXPECT_TRUE(toc.tracks[i].audio);
        EXPECT_EQ(toc.tracks[i].startFrame, starts[i]);
    }
    // The 600 frames of the data file plus the lead-in of 150.
    EXPECT_EQ(toc.leadOutFrame, 750u);
}

TEST(CCDTocSourceCdioImpl, TellsDataTracksFromAudioTracks)
{
    ScopedTempDir dir;
    const std::wstring cue = WriteImage(dir,
                                        "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                                        "  TRACK 02 AUDIO\n    INDEX 01 00:04:00\n",
                                        500);
    CCDTocSourceCdioImpl source(CCDTocSourceCdioImpl::EInput::DevicesAndImages);
    SCDToc toc;
    std::wstring error;
    ASSERT_TRUE(source.ReadToc(cue, toc, error)) << qbwin::WideToUtf8(error);
    ASSERT_EQ(toc.tracks.size(), 2u);
    EXPECT_FALSE(toc.tracks[0].audio);
    EXPECT_TRUE(toc.tracks[1].audio);
    // 00:04:00 is 4 * 75 = 300 frames, plus 150.
    EXPECT_EQ(toc.tracks[1].startFrame, 450u);
}

TEST(CCDTocSourceCdioImpl, RefusesWhatIsNoDriveWithAReason)
{
    ScopedTempDir dir;
    const std::wstring cue = WriteImage(dir, "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n", 200);
    // The length 21 takes in the literal's closing zero after its 20 written bytes.
    dir.Write("garbage.cue", std::string("\x01\x02 not a cue sheet \xff", 21));
    struct {
        CCDTocSourceCdioImpl::EInput input;
        std::wstring path;
    } cases[] = {
        // The program never reads image files: a drive is a device or a mounted disc.
        {CCDTocSourceCdioImpl::EInput::Devices, cue},
        {CCDTocSourceCdioImpl::EInput::Devices, dir.WPath()},
        {CCDTocSourceCdioImpl::EInput::Devices, dir.WPath("missing")},
        {CCDTocSourceCdioImpl::EInput::DevicesAndImages, dir.WPath("garbage.cue")},
    };
    for (const auto& c : cases) {
        // No test writes this mount table, so the real mounts of the machine cannot turn a refusal
        // into a success.
        CCDTocSourceCdioImpl source(c.input, (dir.Path() / "no-mountinfo").string());
        SCDToc toc;
        // A mark that differs from the value of an untouched or a freshly read table, so that any
        // write to the output shows.
        toc.leadOutFrame = 7;
        std::wstring error;
        EXPECT_FALSE(source.ReadToc(c.path, toc, error)) << qbwin::WideToUtf8(c.path);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(toc.leadOutFrame, 7u) << "a failed read leaves the output alone";
    }
}
