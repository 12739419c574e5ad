/*
 * Checks the typed layer over the extractor's messages, from both ends. Most tests build a reply
 * with a Make function, read it back with the matching Read function and compare, then damage
 * single values by index and expect VQ_E_EXTRACTOR_REPLY with the caller's output untouched.
 * Others hand requests to PerformRequest on an open descriptor and look at the code inside its
 * reply. Failures also travel through CVQErrorGlobal, which is shared state, so a test has to look
 * at it before the next failing call replaces it.
 */
#include "scan/sandbox/ExtractorReplies.h"
#include "scan/sandbox/ExtractorWork.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"
#include "scan/video/CMediaFileDecoder.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/scan/TestMediaWriter.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/mem.h>
}

#include <climits>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <span>
#include <unistd.h>

using namespace VQScan;
using namespace VQScan::Extractor;

namespace {

// Builds a reply value by value, so that a test can send what the Make functions would not
// produce, such as a wrong type or a text past its cap.
SMessage Reply(EReply code, std::vector<SValue> values)
{
    SMessage reply;
    reply.code = static_cast<std::uint8_t>(code);
    reply.values = std::move(values);
    return reply;
}

// While it lives, every allocation of FFmpeg's past a few bytes fails (FFmpeg's default limit
// comes back after it).
struct SFFmpegAllocationLimit {
    // The limit is global to FFmpeg, not tied to this object. The destructor sets the default
    // rather than the earlier value, so an inner instance would lift the limit of an outer one; a
    // copy would do the same, hence the deleted copies.
    SFFmpegAllocationLimit() { av_max_alloc(64); }
    ~SFFmpegAllocationLimit() { av_max_alloc(INT_MAX); }
    SFFmpegAllocationLimit(const SFFmpegAllocationLimit&) = delete;
    SFFmpegAllocationLimit& operator=(const SFFmpegAllocationLimit&) = delete;
};

} // namespace

TEST(ExtractorRepliesTest, WhatTheExtractorReadsArrivesUnchanged)
{
    // The values sit where a narrower or signed field would change them: 4000000000 does not fit a
    // signed 32-bit integer, 65535 is the largest 16-bit value, and the title holds a character
    // beyond 16 bits. The mask names only three fields, yet the others, empty texts included, must
    // arrive as well.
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

TEST(ExtractorRepliesTest, AFailureArrivesWithItsOwnWordsAsTheLastError)
{
    // 3000 umbrellas are 9000 bytes in UTF-8. The expected text is the cap divided by three,
    // rounded down: a cap of 1000 bytes, for example, would keep 333 characters, 999 bytes, and no
    // part of the next.
    const std::wstring umbrellas(3000, L'\u2602'); // three bytes each: past the cap
    const struct {
        HRESULT code;
        std::wstring sent;
        std::wstring read;
    } cases[] = {
        {E_OUTOFMEMORY, L"", L""},
        {HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), L"Media files cannot be read: the library libx.so.1 is missing \u2602",
         L"Media files cannot be read: the library libx.so.1 is missing \u2602"},
        // Cut at a whole character within the cap.
        {E_FAIL, umbrellas, umbrellas.substr(0, kMaxFailureTextBytes / 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Whatever was stored before is not taken for the reply's words.
        CVQErrorGlobal::Store(CVQError(c.code, L"stale"));
        // The stale error has the same code as the reply, so only its description can give it
        // away. The case with no words therefore expects an empty description, not the old one.
        const SMessage reply = MakeFailedReply(c.code, c.sent);
        // The cap covers the whole encoded reply, not just the text, so the longest words must
        // still leave room for the header and the code.
        EXPECT_LE(EncodePayload(reply).size(), kMaxFailedReplyBytes);
        RKFreeImage::SBasicBitmapInfo info;
        EXPECT_EQ(c.code, ReadImageInfoReply(reply, info));
        const CVQError last = CVQErrorGlobal::Snapshot();
        EXPECT_EQ(c.code, last.GetCode());
        EXPECT_EQ(c.read, last.GetDescription());
    }
    // A frame of a few pixels still has room for a failure's words.
    EXPECT_GE(MaxReplyBytes(MakeMediaFrameRequest(1.0, 1, 1)), kMaxFailedReplyBytes);
    EXPECT_GE(MaxReplyBytes(MakeMediaFramesRequest({1.0}, 1, 1)), kMaxFailedReplyBytes);
}

TEST(ExtractorRepliesTest, RepliesThatDoNotHoldWhatWasAskedAreRefused)
{
    using V = SValue;
    // Apart from its fault each reply is well formed, so nothing else should get it refused.
    // 0x180004005 has the same low 32 bits as 0x80004005 (E_FAIL), so cutting it to 32 bits before
    // checking would take it for a real failure. A failure carrying 0 would otherwise reach the
    // caller as S_OK.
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
        {"failure's words as bytes", Reply(EReply::kFailed, {V::Integer(0x80004005ll), V::Bytes("words")})},
        {"failure's words as a number", Reply(EReply::kFailed, {V::Integer(0x80004005ll), V::Integer(1)})},
        {"failure's words twice", Reply(EReply::kFailed, {V::Integer(0x80004005ll), V::Text("a"), V::Text("b")})},
        {"failure's words past the cap",
         Reply(EReply::kFailed, {V::Integer(0x80004005ll), V::Text(std::string(kMaxFailureTextBytes + 1, 'a'))})},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Nines stand in no reply here, so a reader that wrote fields before it had checked them
        // all would show.
        RKFreeImage::SBasicBitmapInfo info{9, 9, 9};
        EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadImageInfoReply(c.reply, info));
        EXPECT_EQ(9, info.width); // untouched
    }
    // The audio reply's texts must be texts.
    SMessage audio = MakeAudioTagsReply(SMp3Info());
    // The same kind of content under the wrong type: the reader has to look at the value's type,
    // not just at its bytes.
    audio.values.back() = V::Bytes("Jazz");
    SMp3Info info;
    EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadAudioTagsReply(audio, info));
}

TEST(ExtractorRepliesTest, RequestsThatAreNotUnderstoodAreAnsweredAsSuch)
{
    // An empty input is enough here: the malformed requests have to be turned down for their form,
    // whatever the descriptor holds.
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    SMessage unknown;
    unknown.code = 0x7F;
    SMessage noName = MakeAudioTagsRequest(L"a.mp3");
    noName.values.clear();
    SMessage textFormat = MakeImageInfoRequest(2);
    textFormat.values[0] = SValue::Text("2");
    SMessage noTimes = MakeMediaFramesRequest({}, 4, 3);
    SMessage textTime = MakeMediaFramesRequest({1.0, 2.0}, 4, 3);
    // Index 3 holds one of the two times; the other stays a number, so checking the first time
    // alone would not do.
    textTime.values[3] = SValue::Text("2");
    SMessage tooManyFrames = MakeMediaFramesRequest(std::vector<double>(kMaxMediaFrames + 1, 1.0), 4, 3);
    // The count is exactly at its limit and passes, so it is the size that must be refused: one
    // frame of 8192 x 8192 at three bytes a pixel is already 192 MiB.
    SMessage framesTooLarge = MakeMediaFramesRequest(std::vector<double>(kMaxMediaFrames, 1.0), 8192, 8192);
    // This request takes no values, so even one extra makes it not understood.
    SMessage pageWithOptions = MakeHtmlTextRequest();
    pageWithOptions.values.push_back(SValue::Integer(1));
    for (const SMessage* request :
         {&unknown, &noName, &textFormat, &noTimes, &textTime, &tooManyFrames, &framesTooLarge, &pageWithOptions})
        EXPECT_EQ(E_INVALIDARG, ReplyResult(PerformRequest(*request, fd)));
    // A file the decoder cannot read is the decoder's failure, not a refusal, in its words.
    EXPECT_TRUE(FAILED(ReplyResult(PerformRequest(MakeImageInfoRequest(2), fd))));
    // The same descriptor with a well-formed request must fail differently, which tells a bad
    // request from a bad file.
    EXPECT_NE(E_INVALIDARG, ReplyResult(PerformRequest(MakeImageInfoRequest(2), fd)));
    EXPECT_TRUE(FAILED(ReplyResult(PerformRequest(MakeMediaStreamsRequest(), fd))));
    // Taken directly after the streams request, whose words these are; another failure would
    // replace them.
    const std::wstring words = CVQErrorGlobal::Snapshot().GetDescription();
    EXPECT_NE(words.find(L"media file"), std::wstring::npos) << qbwin::WideToUtf8(words);
    EXPECT_NE(words.find(L"/proc/self/fd/"), std::wstring::npos) << qbwin::WideToUtf8(words);
    ::close(fd);
}

// FFmpeg's allocations that fail (in an extractor, at its memory limit) are answered as running
// out of memory, which the program takes for a stopped reader, not as a file it cannot read.
TEST(ExtractorRepliesTest, AMediaDecoderOutOfMemoryIsAnsweredAsSuch)
{
    ScopedTempDir dir;
    // Two seconds at two frames a second put a frame every half second, so the times 0.5 and 1.0
    // used below both lie within the clip.
    qbtest::WriteTestMedia(dir.Path() / "clip.avi", {.width = 64, .height = 48, .seconds = 2, .fps = 2});
    const int fd = ::open((dir.Path() / "clip.avi").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Opened before any limit applies, so that the later cases fail in GetFrame and not in
    // OpenFile.
    CMediaFileDecoder opened;
    ASSERT_EQ(S_OK, opened.OpenFile(dir.WPath("clip.avi")));
    RKFreeImage::CFIBitmapPtr frame;
    // The order matters. The third case fails under the limit and then succeeds without it, which
    // leaves the decoder of "opened" open; only then does the fourth case reach the allocations
    // for the packet and the frames.
    const struct {
        const char* what;
        std::function<HRESULT()> work;
    } cases[] = {
        {"the streams", [&] { return ReplyResult(PerformRequest(MakeMediaStreamsRequest(), fd)); }},
        {"a frame", [&] { return ReplyResult(PerformRequest(MakeMediaFrameRequest(0.5, 32, 24), fd)); }},
        {"a frame of a file opened before", [&] { return opened.GetFrame(0.5, 32, 24, frame); }},
        // Its decoder is open now: the packet and the frames are what is allocated.
        {"another frame of that file", [&] { return opened.GetFrame(1.0, 32, 24, frame); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HRESULT limited = S_OK;
        {
            // The inner scope lifts the limit before the checks run, and before the work is
            // repeated.
            const SFFmpegAllocationLimit limit;
            limited = c.work();
        }
        EXPECT_EQ(E_OUTOFMEMORY, limited);
        // The same work must succeed once memory is back, so a failed attempt may leave neither
        // the descriptor nor the opened file unusable.
        EXPECT_EQ(S_OK, c.work());
    }
    ::close(fd);
}

TEST(ExtractorRepliesTest, ThumbnailsArriveUnchangedAndOnlyWithinTheirCaps)
{
    VQISPreview::SImageThumbnail thumbnail;
    thumbnail.attributes = {.width = 4000, .height = 3000, .bpp = 8, .hasDescription = true, .description = L"Bay ☂"};
    thumbnail.width = 128;
    thumbnail.height = 96;
    // The box needs 128 x 96 x 3 = 36864 bytes. As 7 is odd, the pattern runs through all 256 byte
    // values, NUL included, so pixels handled as a C string or as text would not survive.
    for (int i = 0; i < 128 * 96 * 3; ++i)
        thumbnail.pixels.push_back(static_cast<char>(i * 7));
    VQISPreview::SImageThumbnail read;
    ASSERT_EQ(S_OK, ReadImageThumbnailReply(MakeImageThumbnailReply(thumbnail), 128, 96, read));
    EXPECT_EQ(thumbnail.attributes, read.attributes);
    EXPECT_EQ(std::tie(thumbnail.width, thumbnail.height, thumbnail.pixels), std::tie(read.width, read.height, read.pixels));

    using V = SValue;
    // The values of the thumbnail above with one of them changed.
    const auto with = [&](std::size_t index, V value) {
        SMessage reply = MakeImageThumbnailReply(thumbnail);
        reply.values[index] = std::move(value);
        return reply;
    };
    SMessage extra = MakeImageThumbnailReply(thumbnail);
    extra.values.push_back(V::Integer(0));
    // The wrapping width shows why each side is checked against the box before multiplying: (2^62
    // + 128) x 96 x 3 is 36864 modulo 2^64, exactly the number of pixel bytes sent, so a check of
    // the product alone would accept it. The pixel cases are off by a single byte, 36863 and
    // 36865.
    const struct {
        const char* what;
        SMessage reply;
    } cases[] = {
        {"wider than the box", with(5, V::Integer(129))},
        {"taller than the box", with(6, V::Integer(97))},
        {"no width", with(5, V::Integer(0))},
        {"negative height", with(6, V::Integer(-96))},
        {"a pixel too few", with(7, V::Bytes(thumbnail.pixels.substr(1)))},
        {"a pixel too many", with(7, V::Bytes(thumbnail.pixels + "x"))},
        {"pixels as text", with(7, V::Text(thumbnail.pixels))},
        {"a width that wraps the pixel count", with(5, V::Integer((1ll << 62) + 128))},
        {"a description flag that is no flag", with(3, V::Integer(2))},
        {"original width past its field", with(0, V::Integer(65536))},
        {"a description past its cap",
         with(4, V::Text(std::string(VQISPreview::kMaxThumbnailDescription + 1, 'a')))},
        {"a value too many", extra},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VQISPreview::SImageThumbnail untouched;
        EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadImageThumbnailReply(c.reply, 128, 96, untouched));
        EXPECT_TRUE(untouched.pixels.empty());
    }
    // A box past the largest thumbnail is not the reply's fault.
    EXPECT_EQ(E_INVALIDARG, ReadImageThumbnailReply(MakeImageThumbnailReply(thumbnail), 513, 96, read));
}

TEST(ExtractorRepliesTest, ThumbnailRequestsOutsideTheBoxesAreNotUnderstood)
{
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Each side is tried on its own, at zero and past the largest box. With -1 x -1 the product is
    // positive, so only a check of the single sides catches it. The first pair is spelled out to
    // give the others their type.
    for (const auto& [width, height] : {std::pair{0, 96}, {128, 0}, {513, 96}, {128, 513}, {-1, -1}})
        EXPECT_EQ(E_INVALIDARG, ReplyResult(PerformRequest(MakeImageThumbnailRequest(2, width, height), fd)))
            << width << "x" << height;
    // An accepted box gets as far as the decoder, whose failure on empty input has another code.
    EXPECT_NE(E_INVALIDARG, ReplyResult(PerformRequest(MakeImageThumbnailRequest(2, 128, 96), fd)));
    ::close(fd);
}

TEST(ExtractorRepliesTest, DocumentTextArrivesUnchangedAndOnlyWithinItsCap)
{
    // The empty page in the middle must stay an entry of its own, or the pages after it would move
    // up by one.
    const std::vector<std::wstring> pages = {L"Quarterly ☂\n", L"", L"report\n"};
    std::vector<std::wstring> read;
    ASSERT_EQ(S_OK, ReadPdfTextReply(MakePdfTextReply(pages), read));
    EXPECT_EQ(pages, read);
    // Pages past the most values are left out by the extractor; text past the cap is refused
    // by the program.
    ASSERT_EQ(S_OK, ReadPdfTextReply(MakePdfTextReply(std::vector<std::wstring>(kMaxValues + 1, L"p")), read));
    // Each page takes one value, so one page more than kMaxValues loses the last one and the reply
    // still reads as S_OK.
    EXPECT_EQ(kMaxValues, read.size());
    // No single text exceeds the cap: the two halves fill it and "b" goes one byte over, so the
    // reader has to add up the pages.
    SMessage over = Reply(EReply::kDone, {SValue::Text(std::string(kMaxPdfTextBytes / 2, 'a')),
                                          SValue::Text(std::string(kMaxPdfTextBytes / 2, 'a')), SValue::Text("b")});
    SMessage bytes = MakePdfTextReply(pages);
    // The second page is empty anyway, so only the type of the value changes.
    bytes.values[1] = SValue::Bytes("");
    for (const SMessage* reply : {&over, &bytes}) {
        std::vector<std::wstring> untouched{L"x"};
        EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadPdfTextReply(*reply, untouched));
        EXPECT_EQ(1u, untouched.size());
    }
}

TEST(ExtractorRepliesTest, PageTextArrivesUnchangedAndOnlyWithinItsCap)
{
    // Two bytes for the accented letter and three for the umbrella must each become one wide
    // character, while the ampersand stays as it is.
    const std::string text = "Caf\xC3\xA9 \xE2\x98\x82 & more";
    std::wstring read;
    ASSERT_EQ(S_OK, ReadHtmlTextReply(MakeHtmlTextReply(text), read));
    EXPECT_EQ(L"Caf\u00e9 \u2602 & more", read);
    // The extractor cuts a longer text before the character the cap falls in.
    const SMessage cut = MakeHtmlTextReply(std::string(kMaxHtmlTextBytes - 1, 'a') + "\xE2\x82\xAC");
    ASSERT_EQ(1u, cut.values.size());
    // Only the first of the character's three bytes would fit under the cap. Keeping it would
    // leave broken UTF-8, so the text ends one byte short of the cap.
    EXPECT_EQ(kMaxHtmlTextBytes - 1, cut.values[0].bytes.size());
    // What breaks the reply's form is refused, saying what was asked; the text is untouched.
    const std::string payload = EncodePayload(MakeHtmlTextReply(text));
    // A payload short by its last byte already fails in DecodePayload, before a typed reader gets
    // to see it. The span does not own its bytes, so the payload has to be a named string.
    SMessage truncated;
    EXPECT_EQ(VQ_E_EXTRACTOR_REPLY,
              DecodePayload(std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size() - 1),
                            truncated));
    // The last one is built by hand because MakeHtmlTextReply would shorten it: the reader
    // enforces the cap itself and does not count on the sender's cut.
    const SMessage refused[] = {
        Reply(EReply::kDone, {}),
        Reply(EReply::kDone, {SValue::Text("one"), SValue::Text("two")}),
        Reply(EReply::kDone, {SValue::Bytes(text)}),
        Reply(EReply::kDone, {SValue::Integer(3)}),
        Reply(EReply::kDone, {SValue::Text(std::string(kMaxHtmlTextBytes + 1, 'a'))}),
    };
    for (const SMessage& reply : refused) {
        std::wstring untouched = L"x";
        EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadHtmlTextReply(reply, untouched));
        EXPECT_EQ(L"x", untouched);
        EXPECT_EQ(L"The extractor's reply does not hold what was asked: a page's text",
                  CVQErrorGlobal::Snapshot().GetDescription());
    }
    // A failure arrives as the reader's own.
    std::wstring untouched = L"x";
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_BAD_FORMAT),
              ReadHtmlTextReply(MakeFailedReply(HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)), untouched));
    EXPECT_EQ(L"x", untouched);
}

TEST(ExtractorRepliesTest, MediaStreamsAndFramesArriveUnchangedAndOnlyWithinTheirChecks)
{
    // One stream of each kind, with the fields of the other kind left at their defaults, which
    // have to arrive as well.
    const std::vector<SMediaStreamInfo> streams = {
        {.kind = 1, .length = 12, .videoWidth = 64, .videoHeight = 48, .frameRate = 29.97, .videoBitRate = 800000},
        {.kind = 0, .length = 11, .audioChannels = 2, .audioAvgBytesPerSec = 16000, .audioSamplesPerSec = 44100}};
    std::vector<SMediaStreamInfo> read;
    ASSERT_EQ(S_OK, ReadMediaStreamsReply(MakeMediaStreamsReply(streams), read));
    EXPECT_EQ(streams, read);
    using V = SValue;
    // Each stream takes nine values in a row, so indexes 0 to 8 belong to the first: 0 is its
    // kind, 1 its length, 5 its width and 7 its frame rate.
    const auto with = [&](std::size_t index, V value) {
        SMessage reply = MakeMediaStreamsReply(streams);
        reply.values[index] = std::move(value);
        return reply;
    };
    // With 17 values left, the second stream is incomplete; the first must not be handed out
    // alone.
    SMessage cut = MakeMediaStreamsReply(streams);
    cut.values.pop_back();
    // A length of 2^40 has 32 zero low bits, so narrowing it first would turn it into a plausible
    // 0. NaN needs care in the reader because every ordered comparison with it is false.
    const struct {
        const char* what;
        SMessage reply;
    } streamCases[] = {
        {"a kind that is none", with(0, V::Integer(2))},
        {"a negative width", with(5, V::Integer(-1))},
        {"a length past its field", with(1, V::Integer(1ll << 40))},
        {"a frame rate that is no number", with(7, V::Real(std::nan("")))},
        {"an endless frame rate", with(7, V::Real(HUGE_VAL))},
        {"a frame rate as an integer", with(7, V::Integer(25))},
        {"a stream cut short", cut},
        {"too many streams", Reply(EReply::kDone, std::vector<V>(9 * (kMaxMediaStreams + 1), V::Integer(0)))},
    };
    for (const auto& c : streamCases) {
        SCOPED_TRACE(c.what);
        std::vector<SMediaStreamInfo> untouched(1);
        EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadMediaStreamsReply(c.reply, untouched));
        EXPECT_EQ(1u, untouched.size());
    }

    // Three bytes a pixel without row padding: 4 x 3 x 3 = 36 bytes.
    const std::string pixels(4 * 3 * 3, '\x10');
    std::string frame;
    ASSERT_EQ(S_OK, ReadMediaFrameReply(MakeMediaFrameReply(4, 3, pixels), 4, 3, frame));
    EXPECT_EQ(pixels, frame);
    // The first two replies agree with themselves, 45 bytes for 5 x 3 and 24 for 4 x 2, and are
    // refused only because the caller asked for 4 x 3. The other two name the right size but carry
    // 33 and 39 bytes.
    const struct {
        const char* what;
        SMessage reply;
    } frameCases[] = {
        {"another width", MakeMediaFrameReply(5, 3, std::string(5 * 3 * 3, 'x'))},
        {"another height", MakeMediaFrameReply(4, 2, std::string(4 * 2 * 3, 'x'))},
        {"a pixel too few", MakeMediaFrameReply(4, 3, pixels.substr(3))},
        {"a pixel too many", MakeMediaFrameReply(4, 3, pixels + "abc")},
    };
    for (const auto& c : frameCases) {
        SCOPED_TRACE(c.what);
        std::string untouched;
        EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadMediaFrameReply(c.reply, 4, 3, untouched));
        EXPECT_TRUE(untouched.empty());
    }

    // Several frames: exactly as many as asked for, each of the size asked for.
    const std::vector<std::string> two = {pixels, std::string(4 * 3 * 3, '\x20')};
    // The two frames have different fill bytes, so a swapped order would show.
    std::vector<std::string> frames;
    ASSERT_EQ(S_OK, ReadMediaFramesReply(MakeMediaFramesReply(4, 3, two), 4, 3, 2, frames));
    EXPECT_EQ(two, frames);
    // In the short case the first frame is right and only the second has 33 bytes, so every frame
    // must be measured. The last reply shows the layout: width, height, then one bytes value per
    // frame.
    const struct {
        const char* what;
        SMessage reply;
    } framesCases[] = {
        {"a frame too few", MakeMediaFramesReply(4, 3, {pixels})},
        {"a frame too many", MakeMediaFramesReply(4, 3, {pixels, pixels, pixels})},
        {"another width", MakeMediaFramesReply(5, 3, {std::string(45, 'x'), std::string(45, 'x')})},
        {"a frame a pixel short", MakeMediaFramesReply(4, 3, {pixels, pixels.substr(3)})},
        {"a frame as text", Reply(EReply::kDone, {V::Integer(4), V::Integer(3), V::Bytes(pixels), V::Text(pixels)})},
    };
    for (const auto& c : framesCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> untouched;
        EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadMediaFramesReply(c.reply, 4, 3, 2, untouched));
        EXPECT_TRUE(untouched.empty());
    }
}

TEST(ExtractorRepliesTest, HelpFileListingsArriveUnchangedAndOnlyWhenWellFormed)
{
    // The third unit's numbers need more than 32 bits, and the last path is exactly at its cap,
    // which must still be accepted.
    const std::vector<SChmUnit> units = {{0, 0, 0, "/"},
                                         {0x1234, 99, 0, "/#SYSTEM"},
                                         {1ull << 40, 1ull << 33, 1, "/html/Ünïcode page.htm"},
                                         {5, 0, 1, std::string(kMaxChmPath, 'p')}};
    std::vector<SChmUnit> read;
    ASSERT_EQ(S_OK, ReadChmListingReply(MakeChmListingReply(units), read));
    EXPECT_EQ(units, read);
    ASSERT_EQ(S_OK, ReadChmListingReply(MakeChmListingReply({}), read));
    EXPECT_TRUE(read.empty());

    // The packed unit is 21 bytes: two eight-byte numbers, the space at 16, the path's length at
    // 17 and 18, low byte first, and the path "/a" at 19 and 20. The edits below rely on these
    // positions.
    const std::string good = MakeChmListingReply({{1, 2, 1, "/a"}}).values[0].bytes;
    const auto packed = [](std::string bytes) { return Reply(EReply::kDone, {SValue::Bytes(bytes)}); };
    std::string space = good;
    space[16] = 2;
    std::string longer = good;
    longer[17] = 3; // a path longer than what follows
    std::string nul = good;
    nul[20] = '\0';
    std::string tooLong = good;
    tooLong[17] = static_cast<char>((kMaxChmPath + 1) & 0xFF);
    tooLong[18] = static_cast<char>((kMaxChmPath + 1) >> 8);
    // Adds enough bytes for the claimed length of kMaxChmPath + 1, so that the path does not run
    // past the end as in the case before.
    tooLong += std::string(kMaxChmPath, 'x');
    // Cutting three bytes leaves 18, which ends between the two bytes of the path's length. The
    // two trailing bytes are too few for another unit and must not be ignored.
    const struct {
        const char* what;
        SMessage reply;
    } cases[] = {
        {"a space that is none", packed(space)},
        {"a path past the end", packed(longer)},
        {"a path with a NUL", packed(nul)},
        {"a path past its cap", packed(tooLong)},
        {"a unit cut short", packed(good.substr(0, good.size() - 3))},
        {"trailing bytes", packed(good + "xy")},
        {"text for the units", Reply(EReply::kDone, {SValue::Text(good)})},
        {"a value too many", Reply(EReply::kDone, {SValue::Bytes(good), SValue::Integer(0)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One default unit goes in, so a reader that cleared or filled the list before refusing
        // would change its size.
        std::vector<SChmUnit> untouched(1);
        EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadChmListingReply(c.reply, untouched));
        EXPECT_EQ(1u, untouched.size());
    }
}
