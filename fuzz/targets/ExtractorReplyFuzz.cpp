// Replies of an extractor process as the program reads them from its channel: frames read
// one after the other, each payload decoded, then read as each kind of reply. A payload that
// decodes is written again by the program's encoder and must give the same bytes; a reply
// read as a kind is written again and must read the same.

#include "fuzz/support/FuzzSupport.h"
#include "scan/sandbox/ExtractorProtocol.h"
#include "scan/sandbox/ExtractorReplies.h"

#include <algorithm>
#include <cstring>
#include <tuple>

using namespace VQScan::Extractor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t pos = 0;
    // Uneven reads, as a pipe hands them out.
    const ReadSome read = [&](std::uint8_t* buffer, std::size_t want) -> long {
        // Hands out at most 1 to 7 bytes, depending on the position. Large requests from the start
        // get 1, 2, 4 and then 1 byte, at positions 0, 1, 3 and 7. At the end of the data the
        // count is 0, which tells the reader that the channel is closed.
        const std::size_t n = std::min({want, size - pos, std::size_t{1} + pos % 7});
        if (n > 0)
            std::memcpy(buffer, data + pos, n);
        pos += n;
        return static_cast<long>(n);
    };
    std::vector<std::uint8_t> payload;
    // Small cap, so that the fuzzer reaches the refusal of a long frame.
    while (ReadFrame(read, payload, 1u << 16) == S_OK) {
        QB_FUZZ_CHECK(payload.size() <= (1u << 16));
        SMessage message;
        // A payload that does not decode costs only its own frame; the next one starts right
        // behind it and is still read.
        if (DecodePayload(payload, message) != S_OK)
            continue;
        const std::string again = EncodePayload(message);
        // Comparing bytes is stricter than comparing messages: the decoder must refuse a payload
        // that spells a message in any way other than the encoder's.
        QB_FUZZ_CHECK(again == std::string(payload.begin(), payload.end()));
        // Each kind of reply reads what it holds, or refuses it; what it reads is written back.
        VQScan::SMp3Info tags;
        if (ReadAudioTagsReply(message, tags) == S_OK) {
            VQScan::SMp3Info again;
            QB_FUZZ_CHECK(ReadAudioTagsReply(MakeAudioTagsReply(tags), again) == S_OK);
            // Compares the mask and the numbers only; the text tags are not part of this check.
            QB_FUZZ_CHECK(std::tie(tags.mask, tags.track, tags.year, tags.length, tags.bitRate, tags.sampleRate,
                                   tags.channels) == std::tie(again.mask, again.track, again.year, again.length,
                                                              again.bitRate, again.sampleRate, again.channels));
        }
        RKFreeImage::SBasicBitmapInfo size;
        if (ReadImageInfoReply(message, size) == S_OK) {
            RKFreeImage::SBasicBitmapInfo again;
            QB_FUZZ_CHECK(ReadImageInfoReply(MakeImageInfoReply(size), again) == S_OK);
            QB_FUZZ_CHECK(std::tie(size.width, size.height, size.bpp) == std::tie(again.width, again.height, again.bpp));
        }
        // A small box, so that the fuzzer reaches thumbnails that fit it.
        VQISPreview::SImageThumbnail thumbnail;
        if (ReadImageThumbnailReply(message, 4, 3, thumbnail) == S_OK) {
            // These bounds come before the size check, so the product below stays small: a full 4
            // by 3 thumbnail has 36 bytes at three bytes a pixel.
            QB_FUZZ_CHECK(thumbnail.width >= 1 && thumbnail.width <= 4 && thumbnail.height >= 1 && thumbnail.height <= 3);
            QB_FUZZ_CHECK(thumbnail.pixels.size() == static_cast<std::size_t>(thumbnail.width * thumbnail.height * 3));
            VQISPreview::SImageThumbnail again;
            QB_FUZZ_CHECK(ReadImageThumbnailReply(MakeImageThumbnailReply(thumbnail), 4, 3, again) == S_OK);
            QB_FUZZ_CHECK(again.attributes == thumbnail.attributes && again.pixels == thumbnail.pixels);
        }
        std::vector<std::wstring> pages;
        if (ReadPdfTextReply(message, pages) == S_OK) {
            std::vector<std::wstring> again;
            // Only the number of pages is compared, not their text. An empty page counts as well,
            // as in the "text" seed, whose three pages have an empty one in the middle.
            QB_FUZZ_CHECK(ReadPdfTextReply(MakePdfTextReply(pages), again) == S_OK && again.size() == pages.size());
        }
        std::wstring page;
        if (ReadHtmlTextReply(message, page) == S_OK) {
            // The reply is rebuilt from the raw bytes of its single value, because the maker takes
            // bytes while the reader gives decoded wide text. This check must come first, since
            // the next step uses the first value.
            QB_FUZZ_CHECK(message.values.size() == 1 && message.values[0].bytes.size() <= kMaxHtmlTextBytes);
            std::wstring again;
            QB_FUZZ_CHECK(ReadHtmlTextReply(MakeHtmlTextReply(message.values[0].bytes), again) == S_OK && again == page);
        }
        std::vector<SMediaStreamInfo> streams;
        if (ReadMediaStreamsReply(message, streams) == S_OK) {
            std::vector<SMediaStreamInfo> again;
            QB_FUZZ_CHECK(ReadMediaStreamsReply(MakeMediaStreamsReply(streams), again) == S_OK && again == streams);
        }
        std::string frame;
        // A frame must fill the box exactly, 36 bytes for 4 by 3, whereas a thumbnail may be
        // smaller than its box.
        if (ReadMediaFrameReply(message, 4, 3, frame) == S_OK)
            QB_FUZZ_CHECK(frame.size() == 4u * 3u * 3u);
        std::vector<std::string> frames;
        // Asks for two frames of 2 by 1 pixels, so each must hold 2 * 1 * 3 = 6 bytes. The count
        // is tested first, which keeps the indexing within the vector.
        if (ReadMediaFramesReply(message, 2, 1, 2, frames) == S_OK) {
            QB_FUZZ_CHECK(frames.size() == 2 && frames[0].size() == 6 && frames[1].size() == 6);
            std::vector<std::string> again;
            QB_FUZZ_CHECK(ReadMediaFramesReply(MakeMediaFramesReply(2, 1, frames), 2, 1, 2, again) == S_OK &&
                          again == frames);
        }
        std::vector<SChmUnit> units;
        if (ReadChmListingReply(message, units) == S_OK) {
            std::vector<SChmUnit> again;
            QB_FUZZ_CHECK(ReadChmListingReply(MakeChmListingReply(units), again) == S_OK && again == units);
        }
        // Asked of every decoded message, whatever its code. Success codes other than S_OK, such
        // as S_FALSE, are not allowed, so callers may test for either S_OK or failure.
        const HRESULT result = ReplyResult(message);
        QB_FUZZ_CHECK(result == S_OK || FAILED(result));
    }
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    SMessage done;
    done.code = static_cast<std::uint8_t>(EReply::kDone);
    // Mixes integer, real, text and byte values in one message. The byte string is given its
    // length of 6, as it would otherwise end at the zero byte.
    done.values = {SValue::Integer(640), SValue::Integer(480), SValue::Real(25.0), SValue::Text("Title"),
                   SValue::Bytes(std::string("\x89PNG\0\1", 6))};
    SMessage failed;
    failed.code = static_cast<std::uint8_t>(EReply::kFailed);
    // The code goes through an unsigned value, so it is stored as the positive 2147500037 and not
    // sign-extended to a negative number.
    failed.values = {SValue::Integer(static_cast<std::int64_t>(0x80004005u))};
    sink.Add("done", EncodeFrame(done));
    sink.Add("failed", EncodeFrame(failed));
    sink.Add("failed-words", EncodeFrame(MakeFailedReply(static_cast<HRESULT>(0x8007007Eu),
                                                         L"Media files cannot be read: the library libx.so.1 is missing")));
    // Two frames back to back take the read loop round twice and show that the second starts where
    // the first ended.
    sink.Add("two", EncodeFrame(done) + EncodeFrame(failed));
    sink.Add("empty", EncodeFrame(SMessage()));
    VQScan::SMp3Info tags;
    tags.title = L"Title";
    tags.track = 3;
    // The mask has to name the fields that are set, here title and track.
    tags.mask = VQScan::SMp3Info::kTitle | VQScan::SMp3Info::kTrack;
    sink.Add("tags", EncodeFrame(MakeAudioTagsReply(tags)));
    sink.Add("size", EncodeFrame(MakeImageInfoReply({640, 480, 24})));
    VQISPreview::SImageThumbnail thumbnail;
    // The attributes describe the full picture of 800 by 600, while width and height below are
    // those of the thumbnail itself.
    thumbnail.attributes = {.width = 800, .height = 600, .bpp = 24, .hasDescription = true, .description = L"Bay"};
    thumbnail.width = 4;
    thumbnail.height = 3;
    thumbnail.pixels.assign(4 * 3 * 3, '\x7f');
    sink.Add("text", EncodeFrame(MakePdfTextReply({L"Quarterly \u2602\n", L"", L"report\n"})));
    sink.Add("page", EncodeFrame(MakeHtmlTextReply("A heron \xE2\x98\x82 in the reeds")));
    sink.Add("streams", EncodeFrame(MakeMediaStreamsReply(
                            {{.kind = 1, .length = 12, .videoWidth = 64, .videoHeight = 48, .frameRate = 2.0},
                             {.kind = 0, .length = 12, .audioChannels = 2, .audioSamplesPerSec = 44100}})));
    // The sizes in this seed and the next match what the readers above ask for: 36 bytes for 4 by
    // 3, and two frames of 6 bytes for 2 by 1. If those arguments change, these seeds must follow.
    sink.Add("frame", EncodeFrame(MakeMediaFrameReply(4, 3, std::string(36, '\x20'))));
    sink.Add("frames", EncodeFrame(MakeMediaFramesReply(2, 1, {std::string(6, '\x20'), std::string(6, '\x7f')})));
    sink.Add("listing", EncodeFrame(MakeChmListingReply({{0, 0, 0, "/"}, {0x40, 18, 1, "/index.html"}})));
    sink.Add("thumbnail", EncodeFrame(MakeImageThumbnailReply(thumbnail)));
}
