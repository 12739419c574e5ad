/*
 * Tests how an audio CD's table of contents becomes tracks, playing times and the CDDB disc id. A
 * fake source hands out tables by drive path; the fixture's Open stores one there and lets the
 * disc object read it, after which the getters work from what was read. Positions are absolute
 * frames of 1/75 s that include the 150 frames before the first track. Tables without audio and
 * damaged tables are refused with different codes.
 */
#include "scan/cdaudio/CVQCDAudioInfo.h"

#include "testsupport/scan/CCDTocSourceFake.h"

#include "core/errors/VQError.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// There are 75 frames to a second and 4500 to a minute. No lead-in offset is added, so Msf(50, 10,
// 70) = 225000 + 750 + 70 = 225820 is already an absolute position.
constexpr DWORD Msf(DWORD m, DWORD s, DWORD f) { return m * 4500 + s * 75 + f; }

qbdrv::SCDTocTrack Track(UINT number, bool audio, DWORD start) { return qbdrv::SCDTocTrack{number, audio, start}; }

struct CDAudioFixture : ::testing::Test {
    std::shared_ptr<CCDTocSourceFake> source = std::make_shared<CCDTocSourceFake>();

    // Stores the table under the same path on each call, so a loop can open one table after
    // another through the shared source.
    HRESULT Open(const qbdrv::SCDToc& toc, CVQCDAudioInfo& disc)
    {
        source->SetDisc(L"/dev/sr0", toc);
        return disc.Open(L"/dev/sr0");
    }
};

} // namespace

// Published discs with their published ids: the starts and the playing time as a CDDB
// server holds them.
TEST_F(CDAudioFixture, DiscIdsOfKnownDiscs)
{
    struct {
        qbdrv::SCDToc toc;
        // The id packs a checksum of the start seconds, the playing time and the track count. For
        // the one-track disc: the start 150 / 75 = 2 s gives the digit sum 02, 3612 - 2 = 3610 s
        // is 0E1A, and one track is 01, together 0x020E1A01.
        DWORD id;
    } cases[] = {
        {CCDTocSourceFake::AudioDisc(
             {150, 15095, 28530, 40556, 60479, 81952, 100762, 112675, 128656, 145954}, 2260 * 75 + 37),
         0x6808D20A},
        {CCDTocSourceFake::AudioDisc({150, 20972, 36331, 50117, 69524, 86255, 101371, 112896, 131608, 138844, 157390,
                                      174137, 193697, 208667, 224774, 238280},
                                     3342 * 75 + 74),
         0xF00D0C10},
        {CCDTocSourceFake::AudioDisc({150}, 3612 * 75), 0x020E1A01},
    };
    for (const auto& c : cases) {
        CVQCDAudioInfo disc(source);
        ASSERT_EQ(Open(c.toc, disc), S_OK);
        EXPECT_EQ(disc.GetDiscKind(), kCDDiscAudio);
        EXPECT_EQ(disc.GetTrackCount(), c.toc.tracks.size());
        // Odd frames are dropped: 2260 * 75 + 37 frames count as 2260 s.
        EXPECT_EQ(disc.GetTotalSeconds(), c.toc.leadOutFrame / 75);
        EXPECT_EQ(disc.GetDiscId(), c.id) << std::hex << disc.GetDiscId();
    }
}

TEST_F(CDAudioFixture, LeadOutCarriesFramesIntoSecondsAndMinutes)
{
    // The last track starts at 50:10:70 and lasts 04:20:10: 70 + 10 + 1 frames carry one
    // second, so the disc ends at 54:31:06.
    CVQCDAudioInfo disc(source);
    // The span from the last start to the lead-out is 245331 - 225820 = 19511 frames, but the last
    // track's length is held one frame shorter, 19510 = 04:20:10. GetLeadOut has to add that frame
    // back to arrive at 54:31:06.
    ASSERT_EQ(Open(CCDTocSourceFake::AudioDisc({150, Msf(50, 10, 70)}, Msf(54, 31, 6)), disc), S_OK);
    const auto& last = disc.GetTracks().back();
    EXPECT_EQ((std::array<int, 3>{last.length.minutes, last.length.seconds, last.length.frames}),
              (std::array<int, 3>{4, 20, 10}));
    const SCDMsf leadOut = disc.GetLeadOut();
    EXPECT_EQ((std::array<int, 3>{leadOut.minutes, leadOut.seconds, leadOut.frames}), (std::array<int, 3>{54, 31, 6}));
    EXPECT_EQ(disc.GetTotalSeconds(), 54u * 60 + 31);

    DWORD length = 0, start = 0;
    ASSERT_TRUE(disc.GetTrackInfo(1, length, start));
    EXPECT_EQ(length, 4u * 60 + 20);
    EXPECT_EQ(start, Msf(50, 10, 70));
    ASSERT_TRUE(disc.GetTrackInfo(0, length, start));
    EXPECT_EQ(start, 150u);
    // (225820 - 150) / 75 is 3008 s, rounded down. Here no frame is taken off, unlike at the
    // lead-out.
    EXPECT_EQ(length, (Msf(50, 10, 70) - 150) / 75) << "a track reaches the next one's start";

    // Track indexes count from zero, so 2 is just past the end. The odd values show that a refused
    // call leaves both outputs untouched.
    length = 11;
    start = 12;
    EXPECT_FALSE(disc.GetTrackInfo(2, length, start));
    EXPECT_EQ(length, 11u);
    EXPECT_EQ(start, 12u);
    EXPECT_EQ(source->reads, 1) << "the table of contents is read once";
}

TEST_F(CDAudioFixture, MixedModeDiscsCountTheirAudioTracksOnly)
{
    // A data track before twelve audio tracks.
    qbdrv::SCDToc first;
    first.tracks.push_back(Track(1, false, 150));
    // Track 2 starts at 20150 and track 13 at 130150, which leaves the lead-out at 140150 above
    // all starts.
    for (UINT n = 2; n <= 13; ++n)
        first.tracks.push_back(Track(n, true, 150 + n * 10000));
    first.leadOutFrame = 150 + 14 * 10000;
    CVQCDAudioInfo disc(source);
    ASSERT_EQ(Open(first, disc), S_OK);
    EXPECT_EQ(disc.GetDiscKind(), kCDDiscMixed);
    EXPECT_EQ(disc.GetTrackCount(), 12u);
    // The id's low byte is the track count, and it counts the 12 audio tracks, not all 13.
    EXPECT_EQ(disc.GetDiscId() & 0xFF, 12u);
    DWORD length = 0, start = 0;
    ASSERT_TRUE(disc.GetTrackInfo(0, length, start));
    // Index 0 is the first audio track, which is number 2 on the disc; the data track takes no
    // index.
    EXPECT_EQ(start, 150u + 2 * 10000);

    // Audio tracks before a data session: the last audio track ends where the data begins.
    qbdrv::SCDToc extra = CCDTocSourceFake::AudioDisc({150, 30150}, 0);
    // The data track and the real lead-out are added by hand, replacing the 0 passed above.
    extra.tracks.push_back(Track(3, false, 60150));
    extra.leadOutFrame = 90150;
    CVQCDAudioInfo enhanced(source);
    ASSERT_EQ(Open(extra, enhanced), S_OK);
    EXPECT_EQ(enhanced.GetDiscKind(), kCDDiscMixed);
    EXPECT_EQ(enhanced.GetTrackCount(), 2u);
    EXPECT_EQ(enhanced.GetTracks().back().length.ToFrames(), 30000u);
    // Playing time ends with the audio: 30150 + 30000 + 1 = 60151 frames or 802 s, not the 1202 s
    // up to the lead-out at 90150.
    EXPECT_EQ(enhanced.GetTotalSeconds(), 60151u / 75);
}

TEST_F(CDAudioFixture, DataDiscIsNoAudioCD)
{
    qbdrv::SCDToc data;
    data.tracks.push_back(Track(1, false, 150));
    data.leadOutFrame = 300000;
    CVQCDAudioInfo disc(source);
    const HRESULT hr = Open(data, disc);
    // Written as a number to pin the value that callers receive, not just the name of the
    // constant.
    EXPECT_EQ(hr, static_cast<HRESULT>(0x8007006E));
    EXPECT_EQ(hr & 0xFFFF, 0x6E);
    // Although Open fails, the kind is set, so a caller can still learn that the disc holds no
    // audio.
    EXPECT_EQ(disc.GetDiscKind(), kCDDiscNoAudio);
    EXPECT_EQ(disc.GetTrackCount(), 0u);
    EXPECT_EQ(disc.GetDiscId(), 0u);

    qbdrv::SCDToc blank;
    CVQCDAudioInfo empty(source);
    EXPECT_EQ(Open(blank, empty), VQ_E_CD_NO_AUDIO);
}

TEST_F(CDAudioFixture, DamagedTablesOfContentsAreRefused)
{
    qbdrv::SCDToc manyTracks;
    // Starts rise evenly and the lead-out lies behind them, so the count is the one thing wrong: a
    // CD has at most 99 tracks.
    for (UINT n = 1; n <= 100; ++n)
        manyTracks.tracks.push_back(Track(n, true, 150 * n));
    manyTracks.leadOutFrame = 150 * 101;
    // A start must be at least 150, starts must rise strictly and the lead-out must lie beyond the
    // last one. Each row breaks one of these rules or a limit on size.
    const qbdrv::SCDToc cases[] = {
        CCDTocSourceFake::AudioDisc({150, 9000, 9000}, 20000),  // a start repeated
        CCDTocSourceFake::AudioDisc({150, 9000, 4000}, 20000),  // starts falling
        CCDTocSourceFake::AudioDisc({150, 9000}, 9000),         // lead-out at the last start
        CCDTocSourceFake::AudioDisc({150, 9000}, 100),          // lead-out before it
        CCDTocSourceFake::AudioDisc({149, 9000}, 20000),        // a start inside the lead-in
        CCDTocSourceFake::AudioDisc({150}, Msf(100, 0, 0)),     // longer than a disc can be
        CCDTocSourceFake::AudioDisc({150}, 0xFFFFFFFF),
        manyTracks,
    };
    for (const auto& toc : cases) {
        CVQCDAudioInfo disc(source);
        // Damage gives E_FAIL rather than the no-audio code, so a caller can skip a data disc and
        // still report a bad one.
        EXPECT_EQ(Open(toc, disc), E_FAIL);
        EXPECT_EQ(disc.GetTrackCount(), 0u);
        EXPECT_NE(CVQErrorGlobal::Snapshot().GetDescription().find(L"damaged"), std::wstring::npos);
    }
}

TEST_F(CDAudioFixture, UnreadableDriveFailsWithTheSourcesReason)
{
    CVQCDAudioInfo disc(source);
    EXPECT_EQ(disc.Open(L"/dev/sr1"), E_FAIL);
    // The source's own text has to survive; Open must not replace it with a general one.
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), L"\"/dev/sr1\" is not a CD drive.");
    EXPECT_EQ(disc.GetTrackCount(), 0u);
}

TEST_F(CDAudioFixture, ObjectsMadeWithoutASourceReadThroughTheOneInPlace)
{
    // Has to stand before the disc is made, since a disc constructed without a source takes the
    // one in place.
    const ScopedCDTocSource scoped(source);
    source->SetDisc(L"/dev/sr0", CCDTocSourceFake::AudioDisc({150, 20000}, 40000));
    CVQCDAudioInfo disc;
    ASSERT_EQ(disc.Open(L"/dev/sr0"), S_OK);
    EXPECT_EQ(disc.GetTrackCount(), 2u);
    EXPECT_EQ(source->reads, 1);
}
