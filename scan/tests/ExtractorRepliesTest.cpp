#include "scan/sandbox/ExtractorReplies.h"
#include "scan/sandbox/ExtractorWork.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace VQScan;
using namespace VQScan::Extractor;

namespace {

SMessage Reply(EReply code, std::vector<SValue> values)
{
    SMessage reply;
    reply.code = static_cast<std::uint8_t>(code);
    reply.values = std::move(values);
    return reply;
}

} // namespace

TEST(ExtractorRepliesTest, WhatTheExtractorReadsArrivesUnchanged)
{
    SMp3Info info;
    info.title = L"Ünïcode ☂ \U0001F600";
    info.artist = L"A";
    info.genre = L"Jazz";
    info.track = 65535;
    info.year = 1999;
    info.length = 4000000000u;
    info.bitRate = -1;
    info.sampleRate = 44100;
    info.channels = 2;
    info.mask = SMp3Info::kTitle | SMp3Info::kTrack | SMp3Info::kLength;
    SMp3Info read;
    ASSERT_EQ(S_OK, ReadAudioTagsReply(MakeAudioTagsReply(info), read));
    EXPECT_EQ(std::tie(info.title, info.artist, info.album, info.comment, info.genre, info.track, info.year, info.length,
                       info.bitRate, info.sampleRate, info.channels, info.mask),
              std::tie(read.title, read.artist, read.album, read.comment, read.genre, read.track, read.year, read.length,
                       read.bitRate, read.sampleRate, read.channels, read.mask));

    RKFreeImage::SBasicBitmapInfo size{640, 65535, 32}, sizeRead;
    ASSERT_EQ(S_OK, ReadImageInfoReply(MakeImageInfoReply(size), sizeRead));
    EXPECT_EQ(std::tie(size.width, size.height, size.bpp), std::tie(sizeRead.width, sizeRead.height, sizeRead.bpp));

    // A failure arrives as its own code.
    EXPECT_EQ(E_OUTOFMEMORY, ReadImageInfoReply(MakeFailedReply(E_OUTOFMEMORY), sizeRead));
}

TEST(ExtractorRepliesTest, RepliesThatDoNotHoldWhatWasAskedAreRefused)
{
    using V = SValue;
    struct SCase {
        const char* what;
        SMessage reply;
    } cases[] = {
        {"unknown reply code", Reply(static_cast<EReply>(7), {V::Integer(1), V::Integer(1), V::Integer(1)})},
        {"a value missing", Reply(EReply::kDone, {V::Integer(1), V::Integer(1)})},
        {"a value too many", Reply(EReply::kDone, {V::Integer(1), V::Integer(1), V::Integer(1), V::Integer(1)})},
        {"text for a number", Reply(EReply::kDone, {V::Integer(1), V::Text("1"), V::Integer(1)})},
        {"width past its field", Reply(EReply::kDone, {V::Integer(65536), V::Integer(1), V::Integer(1)})},
        {"negative depth", Reply(EReply::kDone, {V::Integer(1), V::Integer(1), V::Integer(-1)})},
        {"failure without a code", Reply(EReply::kFailed, {})},
        {"failure with a success code", Reply(EReply::kFailed, {V::Integer(0)})},
        {"failure code past 32 bits", Reply(EReply::kFailed, {V::Integer(0x180004005ll)})},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        RKFreeImage::SBasicBitmapInfo info{9, 9, 9};
        EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadImageInfoReply(c.reply, info));
        EXPECT_EQ(9, info.width); // untouched
    }
    // The audio reply's texts must be texts.
    SMessage audio = MakeAudioTagsReply(SMp3Info());
    audio.values.back() = V::Bytes("Jazz");
    SMp3Info info;
    EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadAudioTagsReply(audio, info));
}

TEST(ExtractorRepliesTest, RequestsThatAreNotUnderstoodAreAnsweredAsSuch)
{
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    SMessage unknown;
    unknown.code = 0x7F;
    SMessage noName = MakeAudioTagsRequest(L"a.mp3");
    noName.values.clear();
    SMessage textFormat = MakeImageInfoRequest(2);
    textFormat.values[0] = SValue::Text("2");
    for (const SMessage* request : {&unknown, &noName, &textFormat})
        EXPECT_EQ(E_INVALIDARG, ReplyResult(PerformRequest(*request, fd)));
    // A file the decoder cannot read is the decoder's failure, not a refusal.
    EXPECT_TRUE(FAILED(ReplyResult(PerformRequest(MakeImageInfoRequest(2), fd))));
    EXPECT_NE(E_INVALIDARG, ReplyResult(PerformRequest(MakeImageInfoRequest(2), fd)));
    ::close(fd);
}
