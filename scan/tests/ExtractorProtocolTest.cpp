/*
 * Checks the wire format that carries a message of typed values over a byte stream. Messages go
 * out through EncodeFrame, come back through ReadFrame and DecodePayload, and must equal what was
 * sent. Handmade payloads and frames then break a length, count or type, and must end in
 * VQ_E_EXTRACTOR_REPLY with nothing left in the output. StreamOf plays the sending side, with
 * short reads.
 */
#include "scan/sandbox/ExtractorProtocol.h"

#include "core/errors/VQError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace VQScan::Extractor;

namespace {

std::vector<std::uint8_t> PayloadBytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

// A stream over fixed bytes that hands out at most chunk bytes per read.
ReadSome StreamOf(const std::string& bytes, std::size_t chunk, std::size_t* offered = nullptr)
{
    // Held by pointer so that the lambda can advance it without being mutable, and copies of the
    // reader go on from the same place.
    auto pos = std::make_shared<std::size_t>(0);
    return [bytes, chunk, pos, offered](std::uint8_t* buffer, std::size_t size) -> long {
        if (offered)
            *offered = std::max(*offered, size);
        const std::size_t n = std::min({size, chunk, bytes.size() - *pos});
        std::memcpy(buffer, bytes.data() + *pos, n);
        *pos += n;
        return static_cast<long>(n);
    };
}

SMessage Sample()
{
    SMessage message;
    message.code = 3;
    // The text holds a byte that is not valid UTF-8, and the bytes start with a NUL, hence their
    // explicit length.
    message.values = {SValue::Integer(-1), SValue::Integer(std::numeric_limits<std::int64_t>::max()),
                      SValue::Real(29.97), SValue::Text("Grüße \xff"), SValue::Bytes(std::string("\0\1\2", 3)),
                      SValue::Text("")};
    return message;
}

} // namespace

TEST(ExtractorProtocolTest, MessagesSurviveFramingInAnyChunkSize)
{
    const SMessage empty;
    const std::string stream = EncodeFrame(Sample()) + EncodeFrame(empty);
    for (std::size_t chunk : {1u, 3u, 7u, 4096u}) {
        SCOPED_TRACE(chunk);
        const ReadSome read = StreamOf(stream, chunk);
        std::vector<std::uint8_t> payload;
        SMessage decoded;
        ASSERT_EQ(S_OK, ReadFrame(read, payload));
        ASSERT_EQ(S_OK, DecodePayload(payload, decoded));
        EXPECT_EQ(Sample(), decoded);
        // Both outputs are reused, so leftovers of the first message would show against the empty
        // one.
        ASSERT_EQ(S_OK, ReadFrame(read, payload));
        ASSERT_EQ(S_OK, DecodePayload(payload, decoded));
        EXPECT_EQ(empty, decoded);
        EXPECT_EQ(S_FALSE, ReadFrame(read, payload)); // a clean end
    }
}

TEST(ExtractorProtocolTest, HostilePayloadsAreRefused)
{
    // A payload is a code byte, a four-byte count, then a type byte and data per value. "count
    // past the end" announces two values, but its 14 bytes hold one: 1 + 4 + 1 + 8.
    const std::string good = EncodePayload(Sample());
    struct SCase {
        const char* what;
        std::string payload;
    } cases[] = {
        {"empty", ""},
        {"header cut", good.substr(0, 4)},
        {"last value cut", good.substr(0, good.size() - 1)},
        {"trailing byte", good + "x"},
        {"count past the end", std::string("\x00\x02\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00", 14)},
        {"huge count", std::string("\x00\xff\xff\xff\xff\x01", 6)},
        {"unknown type", std::string("\x00\x01\x00\x00\x00\x09\x00\x00\x00\x00", 10)},
        {"text longer than left", std::string("\x00\x01\x00\x00\x00\x03\xff\xff\xff\x7f" "abc", 13)},
        {"number cut", std::string("\x00\x01\x00\x00\x00\x02\x00\x00\x00", 9)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SMessage message;
        message.code = 9;
        EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, DecodePayload(PayloadBytes(c.payload), message));
        EXPECT_TRUE(message.values.empty());
        EXPECT_NE(std::wstring::npos, CVQErrorGlobal::Snapshot().GetDescription().find(L"damaged"));
    }
}

TEST(ExtractorProtocolTest, HostileFramesAreRefusedWithoutAllocatingTheClaim)
{
    // Lengths are little-endian: 00 00 80 0c is 0x0c800000, 200 MiB, which passes the 256 MiB cap
    // given below. The literals are split before "abc" because a hex escape would swallow those
    // letters.
    struct SCase {
        const char* what;
        std::string stream;
    } cases[] = {
        {"length cut", std::string("\x05\x00", 2)},
        {"payload cut", std::string("\x05\x00\x00\x00" "abc", 7)},
        {"over the cap", std::string("\x01\x00\x00\x20" "a", 5)},
        {"claims 200 MiB, sends 3 bytes", std::string("\x00\x00\x80\x0c" "abc", 7)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t offered = 0;
        std::vector<std::uint8_t> payload;
        EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadFrame(StreamOf(c.stream, 4096, &offered), payload, 256u << 20));
        EXPECT_TRUE(payload.empty());
        // The buffer has to grow with what arrives: no single read may be offered more than 1 MiB.
        EXPECT_LE(offered, std::size_t{1} << 20);
    }
    // A failing read ends the frame too.
    std::vector<std::uint8_t> payload;
    EXPECT_EQ(VQ_E_EXTRACTOR_REPLY, ReadFrame([](std::uint8_t*, std::size_t) { return -1L; }, payload));
}
