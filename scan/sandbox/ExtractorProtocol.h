#pragma once
// The messages between the program and its extractor processes, which decode file contents
// (images, audio tags, video streams) outside the program.
//
// A frame is a 4-byte little-endian payload length, then the payload. A payload is a code
// byte and a list of typed values: a type byte, then an 8-byte little-endian integer, an
// 8-byte IEEE double, or a 4-byte little-endian length and that many bytes (text in UTF-8,
// or raw bytes). A request's code is the kind of work, its values the options; the file
// itself travels beside the frame as a descriptor. A reply's code says whether the work
// succeeded; a failure's values are the HRESULT and, when the failure has one, its description
// (text), so that the user reads what went wrong in the decoder's own words (a library that
// cannot be loaded names itself). A new extractor first sends a done reply
// without values (its hello) once it is ready for requests.
//
// The program never trusts a reply: an extractor may have been taken over by the file it
// decodes. Decoding refuses unknown types, counts and lengths past what is left, and frames
// over the cap, with VQ_E_EXTRACTOR_REPLY; a frame's bytes are read as they arrive, so a
// claimed length never allocates more than was sent.

#include "fulltext/extract/DocTextExtractors.h"
#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VQScan::Extractor {

// A reply (or request) that breaks the rules above.
inline constexpr HRESULT VQ_E_EXTRACTOR_REPLY = static_cast<HRESULT>(0x80840070u);

// The largest payload either side accepts (a decoded picture of 8192 x 8192 at 32 bits
// fits, with room for its header).
inline constexpr std::uint32_t kMaxFrameBytes = 272u * 1024u * 1024u;
// The most values one message holds.
inline constexpr std::uint32_t kMaxValues = 65536;

// The work an extractor does.
enum class ERequest : std::uint8_t {
    kAudioTags = 1,      // options: file name (text). Reply: the audio reader's values.
    kImageInfo = 2,      // options: format. Reply: width, height, depth from the header.
    kImageThumbnail = 3, // options: format, box width, box height. Reply: the picture's
                         // attributes and the thumbnail's size and pixels.
    kPdfText = 4,        // no options. Reply: the text of each page, in order.
    kMediaStreams = 5,   // no options. Reply: the records of the media file's streams.
    kMediaFrame = 6,     // options: seconds (real), width, height. Reply: width, height and the
                         // frame's pixels at that size.
    kChmListing = 7,     // no options. Reply: the unit records of a help file, packed in one
                         // bytes value (ExtractorReplies.h).
    kMediaFrames = 8,    // options: width, height, then the seconds (reals) of 1 to
                         // kMaxMediaFrames frames. Reply: width, height and each frame's pixels
                         // at that size, in the order asked (a frame sheet in one request).
    kHtmlText = 9,       // no options. Reply: the text of the HTML page (one text).
};

// The most frames one request for frames asks for (a frame sheet's 24 x 24).
inline constexpr std::size_t kMaxMediaFrames = 576;

// The largest reply to a thumbnail request: its pixels at the largest box, its description at
// the longest, and room for the rest.
inline constexpr std::uint32_t kMaxThumbnailReplyBytes = 4u * 1024u * 1024u;


// Reply codes.
enum class EReply : std::uint8_t {
    kDone = 0,
    kFailed = 1, // an integer value, the HRESULT; then the failure's description (text), if any
};

struct SValue {
    enum class EType : std::uint8_t { kInteger = 1, kReal = 2, kText = 3, kBytes = 4 };
    EType type = EType::kInteger;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes; // text (UTF-8) or raw bytes

    static SValue Integer(std::int64_t v);
    static SValue Real(double v);
    static SValue Text(std::string_view v);
    static SValue Bytes(std::string_view v);
    bool operator==(const SValue& other) const;
};

struct SMessage {
    std::uint8_t code = 0;
    std::vector<SValue> values;
    bool operator==(const SMessage&) const = default;
};

// The most text of one PDF document that its reply carries (UTF-8 bytes; the pages after are
// left out), and the largest such reply.
inline constexpr std::uint32_t kMaxPdfTextBytes = 64u * 1024u * 1024u;
inline constexpr std::uint32_t kMaxPdfTextReplyBytes = kMaxPdfTextBytes + 5u * kMaxValues + 16u;

// The largest reply to an HTML page's request: its text at the most a page's text is
// (kMaxHtmlTextBytes of UTF-8, where every reader of a page cuts it), and room for the rest.
inline constexpr std::uint32_t kMaxHtmlTextReplyBytes = static_cast<std::uint32_t>(kMaxHtmlTextBytes) + 16u;

// The most bytes of UTF-8 of a failure's description that a reply carries, and the largest
// failed reply.
inline constexpr std::uint32_t kMaxFailureTextBytes = 4096;
inline constexpr std::uint32_t kMaxFailedReplyBytes = 5 + 9 + 5 + kMaxFailureTextBytes;

// The largest reply the program reads for a request (a longer one stops its extractor); never
// less than a failed reply's.
std::uint32_t MaxReplyBytes(const SMessage& request);

// The payload of a message (without the length prefix).
std::string EncodePayload(const SMessage& message);
// The whole frame: length prefix and payload.
std::string EncodeFrame(const SMessage& message);
// Decodes one payload; VQ_E_EXTRACTOR_REPLY (stored as the last error) when it breaks the rules.
HRESULT DecodePayload(std::span<const std::uint8_t> payload, SMessage& message);

// Reads up to size bytes into buffer; answers the count read (0 at the end of the stream) or
// a negative value on an error (after which reading stops).
using ReadSome = std::function<long(std::uint8_t* buffer, std::size_t size)>;

// Reads one frame's payload through read. S_FALSE at a clean end of the stream (nothing read);
// VQ_E_EXTRACTOR_REPLY for a stream that ends inside a frame, a read error, or a length over
// maxBytes.
HRESULT ReadFrame(const ReadSome& read, std::vector<std::uint8_t>& payload, std::uint32_t maxBytes = kMaxFrameBytes);

} // namespace VQScan::Extractor
