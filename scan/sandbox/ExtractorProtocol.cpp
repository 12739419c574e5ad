/*
 * Turns messages into length-prefixed frames and back, and caps how large a reply may be. On the
 * way out the payload is measured, then written behind its length into a single buffer. On the way
 * in ReadFrame collects one payload through the caller's read function, and DecodePayload checks
 * and unpacks it in a separate step. The two directions share one byte layout, so a change to the
 * encoder needs the same change in the size count and the decoder. Damaged input is stored as the
 * last error and answered with one code.
 */
#include "scan/sandbox/ExtractorProtocol.h"

#include "core/errors/VQError.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace VQScan::Extractor {

namespace {

// Low byte first whatever the machine's own order: 0x0102 goes out as 02 01 00 00.
void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Starts at the highest byte and shifts it up, so 02 01 00 00 gives 0x0102. The caller must have
// checked that so many bytes are there.
std::uint64_t GetLE(const std::uint8_t* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Stores the error and returns its code, so that a check can refuse in one return statement.
HRESULT Refuse(const wchar_t* what)
{
    CVQErrorGlobal::Store(CVQError(VQ_E_EXTRACTOR_REPLY, std::wstring(L"The extractor's message is damaged: ") + what));
    return VQ_E_EXTRACTOR_REPLY;
}

} // namespace

SValue SValue::Integer(std::int64_t v)
{
    SValue value;
    value.type = EType::kInteger;
    value.integer = v;
    return value;
}

SValue SValue::Real(double v)
{
    SValue value;
    value.type = EType::kReal;
    value.real = v;
    return value;
}

SValue SValue::Text(std::string_view v)
{
    SValue value;
    value.type = EType::kText;
    value.bytes.assign(v);
    return value;
}

SValue SValue::Bytes(std::string_view v)
{
    SValue value;
    value.type = EType::kBytes;
    value.bytes.assign(v);
    return value;
}

bool SValue::operator==(const SValue& other) const
{
    if (type != other.type)
        return false;
    switch (type) {
    case EType::kInteger:
        return integer == other.integer;
    case EType::kReal: // bit for bit, so that a NaN survives a round trip as itself
        return std::bit_cast<std::uint64_t>(real) == std::bit_cast<std::uint64_t>(other.real);
    // Text and raw bytes both live in the bytes member; the types are already known to be equal
    // here.
    default:
        return bytes == other.bytes;
    }
}

std::uint32_t MaxReplyBytes(const SMessage& request)
{
    switch (static_cast<ERequest>(request.code)) {
    case ERequest::kImageThumbnail:
        return kMaxThumbnailReplyBytes;
    case ERequest::kPdfText:
        return kMaxPdfTextReplyBytes;
    case ERequest::kHtmlText:
        return kMaxHtmlTextReplyBytes;
    case ERequest::kMediaFrame: {
        // The frame asked for, and room for the rest.
        if (request.values.size() != 3 || request.values[1].type != SValue::EType::kInteger ||
            request.values[2].type != SValue::EType::kInteger)
            return kMaxFrameBytes;
        // Clamped before multiplying: 65536 x 65536 x 3 fits easily in 64 bits, while unclamped
        // sides could overflow.
        const std::int64_t width = std::clamp<std::int64_t>(request.values[1].integer, 0, 1 << 16);
        const std::int64_t height = std::clamp<std::int64_t>(request.values[2].integer, 0, 1 << 16);
        // Three bytes a pixel: 320 x 240 allows 230400 + 64 = 230464 bytes. A 10 x 10 frame would
        // allow only 364, so the lower bound lifts it to 4115, enough for a failure with the
        // longest description.
        return static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(width * height * 3 + 64, kMaxFailedReplyBytes, kMaxFrameBytes));
    }
    case ERequest::kMediaFrames: {
        // The frames asked for, and room for the rest.
        if (request.values.size() < 3 || request.values.size() > 2 + kMaxMediaFrames ||
            request.values[0].type != SValue::EType::kInteger || request.values[1].type != SValue::EType::kInteger)
            return kMaxFrameBytes;
        const std::int64_t width = std::clamp<std::int64_t>(request.values[0].integer, 0, 1 << 16);
        const std::int64_t height = std::clamp<std::int64_t>(request.values[1].integer, 0, 1 << 16);
        // The first two values are width and height, each later one asks for a frame. Two frames
        // of 160 x 90 allow 2 x (43200 + 5) + 64 = 86474 bytes, the 5 being each frame's type byte
        // and length.
        const auto frames = static_cast<std::int64_t>(request.values.size() - 2);
        return static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(frames * (width * height * 3 + 5) + 64, kMaxFailedReplyBytes, kMaxFrameBytes));
    }
    default:
        return kMaxFrameBytes;
    }
}

namespace {

// The bytes the message's payload takes.
std::size_t PayloadSize(const SMessage& message)
{
    // The code byte and the 4-byte count. An integer and the text "abc" make 5 + 9 + 8 = 22 bytes.
    // EncodeFrame sends this sum as the frame's length, so it must match what AppendPayload
    // writes.
    std::size_t size = 5;
    for (const SValue& value : message.values)
        size += value.type == SValue::EType::kInteger || value.type == SValue::EType::kReal ? 9 : 5 + value.bytes.size();
    return size;
}

void AppendPayload(std::string& out, const SMessage& message)
{
    out.push_back(static_cast<char>(message.code));
    PutU32(out, static_cast<std::uint32_t>(message.values.size()));
    for (const SValue& value : message.values) {
        out.push_back(static_cast<char>(value.type));
        switch (value.type) {
        case SValue::EType::kInteger:
            PutU64(out, static_cast<std::uint64_t>(value.integer));
            break;
        case SValue::EType::kReal:
            PutU64(out, std::bit_cast<std::uint64_t>(value.real));
            break;
        default:
            PutU32(out, static_cast<std::uint32_t>(value.bytes.size()));
            out.append(value.bytes);
            break;
        }
    }
}

} // namespace

std::string EncodePayload(const SMessage& message)
{
    std::string out;
    out.reserve(PayloadSize(message));
    AppendPayload(out, message);
    return out;
}

std::string EncodeFrame(const SMessage& message)
{
    // One buffer, sized first: a picture's pixels are copied once on their way to the channel.
    const std::size_t size = PayloadSize(message);
    std::string frame;
    frame.reserve(4 + size);
    PutU32(frame, static_cast<std::uint32_t>(size));
    AppendPayload(frame, message);
    return frame;
}

// Fills a local message and moves it to out only after the last check, so a refused payload leaves
// out empty instead of half filled.
HRESULT DecodePayload(std::span<const std::uint8_t> payload, SMessage& out)
{
    out = SMessage();
    SMessage message;
    if (payload.size() < 5)
        return Refuse(L"it is shorter than its header");
    message.code = payload[0];
    const std::uint64_t count = GetLE(payload.data() + 1, 4);
    std::size_t pos = 5;
    // Every value takes at least 5 bytes: a count over what is left is refused before any
    // value is stored.
    if (count > kMaxValues || count > (payload.size() - pos) / 5)
        return Refuse(L"it claims more values than it holds");
    // The count is bounded by the bytes present, so a false one cannot make this reserve much.
    message.values.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        // The count check grants each value only 5 bytes, and earlier values may have used more
        // than that, so the end is tested again for each one.
        if (pos >= payload.size())
            return Refuse(L"it ends inside a value");
        SValue value;
        const std::uint8_t type = payload[pos++];
        const std::size_t left = payload.size() - pos;
        switch (static_cast<SValue::EType>(type)) {
        case SValue::EType::kInteger:
        case SValue::EType::kReal: {
            if (left < 8)
                return Refuse(L"it ends inside a number");
            const std::uint64_t raw = GetLE(payload.data() + pos, 8);
            pos += 8;
            value.type = static_cast<SValue::EType>(type);
            if (value.type == SValue::EType::kInteger)
                value.integer = static_cast<std::int64_t>(raw);
            else
                value.real = std::bit_cast<double>(raw);
            break;
        }
        case SValue::EType::kText:
        case SValue::EType::kBytes: {
            if (left < 4)
                return Refuse(L"it ends inside a length");
            const std::uint64_t length = GetLE(payload.data() + pos, 4);
            pos += 4;
            // Compared with what is left instead of adding length to pos, so the test cannot wrap
            // around.
            if (length > payload.size() - pos)
                return Refuse(L"a value is longer than what is left");
            value.type = static_cast<SValue::EType>(type);
            value.bytes.assign(reinterpret_cast<const char*>(payload.data() + pos), static_cast<std::size_t>(length));
            pos += static_cast<std::size_t>(length);
            break;
        }
        default:
            return Refuse(L"a value has an unknown type");
        }
        message.values.push_back(std::move(value));
    }
    // The values must use up the payload exactly; otherwise the count and the length disagree.
    if (pos != payload.size())
        return Refuse(L"bytes follow its last value");
    out = std::move(message);
    return S_OK;
}

// Loops because read may answer fewer bytes than asked, for the length as well as the payload. The
// payload is empty after a refusal. A length of 0 gives S_OK with an empty payload, which
// DecodePayload then refuses.
HRESULT ReadFrame(const ReadSome& read, std::vector<std::uint8_t>& payload, std::uint32_t maxBytes)
{
    payload.clear();
    std::uint8_t header[4];
    std::size_t got = 0;
    while (got < sizeof header) {
        const long n = read(header + got, sizeof header - got);
        if (n < 0)
            return Refuse(L"reading it failed");
        // Only an end before the first byte is clean; after one to three bytes a frame had already
        // begun.
        if (n == 0)
            return got == 0 ? S_FALSE : Refuse(L"the stream ends inside its length");
        got += static_cast<std::size_t>(n);
    }
    const std::uint64_t length = GetLE(header, 4);
    if (length > maxBytes)
        return Refuse(L"it is larger than any reply may be");
    // Grown as the bytes arrive: a sender that claims much and sends little costs little.
    constexpr std::size_t kStep = 1u << 20;
    while (payload.size() < length) {
        const std::size_t start = payload.size();
        // A payload of 2.5 MiB is read in steps of 1, 1 and 0.5 MiB, and the next step is added
        // only once the one before is full.
        const std::size_t step = std::min<std::size_t>(kStep, static_cast<std::size_t>(length) - start);
        payload.resize(start + step);
        std::size_t filled = 0;
        while (filled < step) {
            const long n = read(payload.data() + start + filled, step - filled);
            // Drops the steps already read, so that the caller never sees part of a payload.
            if (n <= 0) {
                payload.clear();
                return Refuse(n < 0 ? L"reading it failed" : L"the stream ends inside it");
            }
            filled += static_cast<std::size_t>(n);
        }
    }
    return S_OK;
}

} // namespace VQScan::Extractor
