/*
 * Builds the reply for each kind of work as a list of typed values, and reads it back under strict
 * checks. The Make functions run where the work was done; the Read functions take the decoded
 * message, first pass it through ReplyResult to sort out failures, then draw the values in the
 * order they were written. Each Read function fills a local result and hands it over only when
 * everything fits, so the caller's object keeps its old content on an error. The order and types
 * of the values are not named in the reply, so each Make and Read pair has to change together.
 */
#include "scan/sandbox/ExtractorReplies.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <cmath>
#include <limits>

namespace VQScan::Extractor {

namespace {

// For replies that are well formed as messages but hold the wrong values; the code is the same one
// the decoder uses for damaged bytes.
HRESULT RefuseValues(const wchar_t* what)
{
    CVQErrorGlobal::Store(
        CVQError(VQ_E_EXTRACTOR_REPLY, std::wstring(L"The extractor's reply does not hold what was asked: ") + what));
    return VQ_E_EXTRACTOR_REPLY;
}

// UTF-8 text cut to at most max bytes, before the character the cut falls in.
std::string_view CutUtf8(std::string_view text, std::size_t max)
{
    if (text.size() <= max)
        return text;
    // Steps back while the first byte left out is a continuation byte. With the bytes 61 C3 A9 and
    // a limit of 2, A9 moves the cut to 1, before C3, and "61" remains.
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

// Reads the values of a reply in order, each checked for its type and range.
class CValueReader {
public:
    // Keeps a reference to the reply's values, so the reply must outlive the reader.
    explicit CValueReader(const SMessage& reply) : m_values(reply.values) {}

    // False when no value is left, the type is wrong or the number is outside low to high. In the
    // last case the value is already consumed and out is set, so a caller has to drop out on
    // false.
    bool Integer(std::int64_t low, std::int64_t high, std::int64_t& out)
    {
        if (m_pos >= m_values.size() || m_values[m_pos].type != SValue::EType::kInteger)
            return false;
        out = m_values[m_pos++].integer;
        return out >= low && out <= high;
    }
    // Takes the range from the target type, so the cast cannot change the number: 256 is refused
    // for an 8-bit unsigned field. The type's whole range has to fit in a signed 64-bit integer.
    template <class T>
    bool Number(T& out)
    {
        std::int64_t v = 0;
        if (!Integer(static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                     static_cast<std::int64_t>(std::numeric_limits<T>::max()), v))
            return false;
        out = static_cast<T>(v);
        return true;
    }
    bool Text(std::wstring& out)
    {
        if (m_pos >= m_values.size() || m_values[m_pos].type != SValue::EType::kText)
            return false;
        out = qbwin::Utf8ToWide(m_values[m_pos++].bytes);
        return true;
    }
    bool Real(double& out)
    {
        if (m_pos >= m_values.size() || m_values[m_pos].type != SValue::EType::kReal)
            return false;
        out = m_values[m_pos++].real;
        // Refuses NaN, infinities and negative numbers, which the 8-byte form could otherwise
        // bring in.
        return std::isfinite(out) && out >= 0;
    }
    bool Bytes(std::string& out)
    {
        if (m_pos >= m_values.size() || m_values[m_pos].type != SValue::EType::kBytes)
            return false;
        out = m_values[m_pos++].bytes;
        return true;
    }
    // Asked last by the readers, so that values beyond the expected ones are refused too.
    bool AtEnd() const { return m_pos == m_values.size(); }

private:
    const std::vector<SValue>& m_values;
    std::size_t m_pos = 0;
};

SMessage Done(std::vector<SValue> values)
{
    SMessage reply;
    reply.code = static_cast<std::uint8_t>(EReply::kDone);
    reply.values = std::move(values);
    return reply;
}

} // namespace

SMessage MakeFailedReply(HRESULT hr, std::wstring_view description)
{
    SMessage reply;
    reply.code = static_cast<std::uint8_t>(EReply::kFailed);
    // Sent as an unsigned number, since ReplyResult reads it into 32 unsigned bits and would
    // refuse a negative one: E_FAIL, 0x80004005, travels as 2147500037.
    reply.values.push_back(SValue::Integer(static_cast<std::uint32_t>(hr)));
    if (!description.empty()) {
        const std::string text = qbwin::WideToUtf8(std::wstring(description));
        // The limit counts UTF-8 bytes, so the cut comes after the conversion.
        reply.values.push_back(SValue::Text(CutUtf8(text, kMaxFailureTextBytes)));
    }
    return reply;
}

// A done reply gives S_OK without a look at its values, which are left to the caller. A failed one
// becomes the last error here, with the extractor's code and description, so the Read functions
// just return what they get.
HRESULT ReplyResult(const SMessage& reply)
{
    if (reply.code == static_cast<std::uint8_t>(EReply::kDone))
        return S_OK;
    if (reply.code != static_cast<std::uint8_t>(EReply::kFailed))
        return RefuseValues(L"an unknown reply");
    CValueReader reader(reply);
    std::uint32_t code = 0;
    // A failed reply must carry a failing code. With S_OK in it the caller would go on and read
    // the failure's values as a result.
    if (!reader.Number(code) || !FAILED(static_cast<HRESULT>(code)))
        return RefuseValues(L"a failure without its code");
    std::wstring description;
    // The description may be absent. Its size is tested before Text converts it, and Text tests
    // its type; a third value is refused.
    if (reply.values.size() > 2 ||
        (reply.values.size() == 2 && (reply.values[1].bytes.size() > kMaxFailureTextBytes || !reader.Text(description))))
        return RefuseValues(L"a failure's description");
    return CVQErrorGlobal::Store(CVQError(static_cast<HRESULT>(code), std::move(description)));
}

// Seven integers, then five texts, in the order ReadAudioTagsReply draws them.
SMessage MakeAudioTagsReply(const SMp3Info& info)
{
    return Done({SValue::Integer(info.mask), SValue::Integer(info.track), SValue::Integer(info.year),
                 SValue::Integer(info.length), SValue::Integer(info.bitRate), SValue::Integer(info.sampleRate),
                 SValue::Integer(info.channels), SValue::Text(qbwin::WideToUtf8(info.title)),
                 SValue::Text(qbwin::WideToUtf8(info.artist)), SValue::Text(qbwin::WideToUtf8(info.album)),
                 SValue::Text(qbwin::WideToUtf8(info.comment)), SValue::Text(qbwin::WideToUtf8(info.genre))});
}

HRESULT ReadAudioTagsReply(const SMessage& reply, SMp3Info& info)
{
    const HRESULT hr = ReplyResult(reply);
    if (hr != S_OK)
        return hr;
    SMp3Info read;
    CValueReader reader(reply);
    // The chain stops at the first value that does not fit, and each number must fit its field's
    // own type.
    if (!reader.Number(read.mask) || !reader.Number(read.track) || !reader.Number(read.year) ||
        !reader.Number(read.length) || !reader.Number(read.bitRate) || !reader.Number(read.sampleRate) ||
        !reader.Number(read.channels) || !reader.Text(read.title) || !reader.Text(read.artist) ||
        !reader.Text(read.album) || !reader.Text(read.comment) || !reader.Text(read.genre) || !reader.AtEnd())
        return RefuseValues(L"audio tags");
    info = std::move(read);
    return S_OK;
}

SMessage MakeImageInfoReply(const RKFreeImage::SBasicBitmapInfo& info)
{
    return Done({SValue::Integer(info.width), SValue::Integer(info.height), SValue::Integer(info.bpp)});
}

HRESULT ReadImageInfoReply(const SMessage& reply, RKFreeImage::SBasicBitmapInfo& info)
{
    const HRESULT hr = ReplyResult(reply);
    if (hr != S_OK)
        return hr;
    RKFreeImage::SBasicBitmapInfo read;
    CValueReader reader(reply);
    if (!reader.Number(read.width) || !reader.Number(read.height) || !reader.Number(read.bpp) || !reader.AtEnd())
        return RefuseValues(L"a picture's size");
    // Only the three numbers are checked for their types' ranges; whether they make a sensible
    // picture size is not decided here.
    info = read;
    return S_OK;
}

SMessage MakeImageThumbnailReply(const VQISPreview::SImageThumbnail& thumbnail)
{
    const VQScan::SImageAttributes& attributes = thumbnail.attributes;
    return Done({SValue::Integer(attributes.width), SValue::Integer(attributes.height), SValue::Integer(attributes.bpp),
                 SValue::Integer(attributes.hasDescription ? 1 : 0),
                 SValue::Text(qbwin::WideToUtf8(attributes.description)), SValue::Integer(thumbnail.width),
                 SValue::Integer(thumbnail.height), SValue::Bytes(thumbnail.pixels)});
}

// The box is the one the request asked for. The thumbnail may be smaller than it but not larger,
// and its pixels must match its own stated size.
HRESULT ReadImageThumbnailReply(const SMessage& reply, int boxWidth, int boxHeight, VQISPreview::SImageThumbnail& thumbnail)
{
    const HRESULT hr = ReplyResult(reply);
    if (hr != S_OK)
        return hr;
    // Bounds the box first, since it in turn bounds the width and height multiplied below.
    if (boxWidth < 1 || boxWidth > VQISPreview::kMaxThumbnailSide || boxHeight < 1 ||
        boxHeight > VQISPreview::kMaxThumbnailSide)
        return E_INVALIDARG;
    VQISPreview::SImageThumbnail read;
    CValueReader reader(reply);
    std::int64_t hasDescription = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    // The order matters: the pixel count is compared last, when width and height are known to lie
    // within the box. A thumbnail of 100 x 50 must bring exactly 15000 bytes.
    if (!reader.Number(read.attributes.width) || !reader.Number(read.attributes.height) ||
        !reader.Number(read.attributes.bpp) || !reader.Integer(0, 1, hasDescription) ||
        !reader.Text(read.attributes.description) || !reader.Integer(1, boxWidth, width) ||
        !reader.Integer(1, boxHeight, height) || !reader.Bytes(read.pixels) || !reader.AtEnd() ||
        read.attributes.description.size() > VQISPreview::kMaxThumbnailDescription ||
        read.pixels.size() != static_cast<std::size_t>(width * height * 3))
        return RefuseValues(L"a thumbnail");
    read.attributes.hasDescription = hasDescription != 0;
    read.width = static_cast<int>(width);
    read.height = static_cast<int>(height);
    thumbnail = std::move(read);
    return S_OK;
}

SMessage MakePdfTextReply(const std::vector<std::wstring>& pages)
{
    std::vector<SValue> values;
    std::size_t total = 0;
    for (const std::wstring& page : pages) {
        std::string text = qbwin::WideToUtf8(page);
        total += text.size();
        // Stops at the first page that would pass the limit and leaves out all after it, even
        // shorter ones, so the pages sent are an unbroken run from the first.
        if (values.size() == kMaxValues || total > kMaxPdfTextBytes)
            break;
        values.push_back(SValue::Text(text));
    }
    return Done(std::move(values));
}

HRESULT ReadPdfTextReply(const SMessage& reply, std::vector<std::wstring>& pages)
{
    const HRESULT hr = ReplyResult(reply);
    if (hr != S_OK)
        return hr;
    // Types and the total of UTF-8 bytes are checked over the whole reply before any page is
    // converted to wide text.
    std::size_t total = 0;
    for (const SValue& value : reply.values) {
        total += value.bytes.size();
        if (value.type != SValue::EType::kText || total > kMaxPdfTextBytes)
            return RefuseValues(L"a document's text");
    }
    std::vector<std::wstring> read;
    read.reserve(reply.values.size());
    CValueReader reader(reply);
    // Each value is known to be text by now, so Text cannot fail; its result is not needed, and
    // every turn moves the reader on by one.
    while (!reader.AtEnd()) {
        read.emplace_back();
        reader.Text(read.back());
    }
    pages = std::move(read);
    return S_OK;
}

SMessage MakeHtmlTextReply(std::string_view text)
{
    // Cut between characters, so the reader's size check passes and no character arrives halved.
    return Done({SValue::Text(CutUtf8(text, kMaxHtmlTextBytes))});
}

HRESULT ReadHtmlTextReply(const SMessage& reply, std::wstring& text)
{
    const HRESULT hr = ReplyResult(reply);
    if (hr != S_OK)
        return hr;
    // Exactly one text is expected; an empty page still sends one, with no bytes in it.
    if (reply.values.size() != 1 || reply.values[0].type != SValue::EType::kText ||
        reply.values[0].bytes.size() > kMaxHtmlTextBytes)
        return RefuseValues(L"a page's text");
    text = qbwin::Utf8ToWide(reply.values[0].bytes);
    return S_OK;
}

SMessage MakeMediaStreamsReply(const std::vector<SMediaStreamInfo>& streams)
{
    std::vector<SValue> values;
    for (const SMediaStreamInfo& info : streams) {
        // Each stream adds nine values, so the size divided by nine is the number of streams
        // stored so far: 18 values are two streams. The reader relies on the same nine.
        if (values.size() / 9 == kMaxMediaStreams)
            break;
        values.insert(values.end(), {SValue::Integer(info.kind), SValue::Integer(info.length),
                                     SValue::Integer(info.audioChannels), SValue::Integer(info.audioAvgBytesPerSec),
                                     SValue::Integer(info.audioSamplesPerSec), SValue::Integer(info.videoWidth),
                                     SValue::Integer(info.videoHeight), SValue::Real(info.frameRate),
                                     SValue::Integer(info.videoBitRate)});
    }
    return Done(std::move(values));
}

HRESULT ReadMediaStreamsReply(const SMessage& reply, std::vector<SMediaStreamInfo>& streams)
{
    const HRESULT hr = ReplyResult(reply);
    if (hr != S_OK)
        return hr;
    // With a multiple of nine, the loop below uses up the values exactly and needs no check for
    // the end. No values at all is a valid answer: a file without streams.
    if (reply.values.size() % 9 != 0 || reply.values.size() / 9 > kMaxMediaStreams)
        return RefuseValues(L"a media file's streams");
    std::vector<SMediaStreamInfo> read(reply.values.size() / 9);
    CValueReader reader(reply);
    constexpr std::int64_t kLongMax = std::numeric_limits<LONG>::max();
    for (SMediaStreamInfo& info : read) {
        std::int64_t kind = 0;
        std::int64_t width = 0;
        std::int64_t height = 0;
        // Width and height go through Integer with a lower bound of 0, because LONG is signed and
        // Number would let negative sizes pass.
        if (!reader.Integer(0, 1, kind) || !reader.Number(info.length) || !reader.Number(info.audioChannels) ||
            !reader.Number(info.audioAvgBytesPerSec) || !reader.Number(info.audioSamplesPerSec) ||
            !reader.Integer(0, kLongMax, width) || !reader.Integer(0, kLongMax, height) ||
            !reader.Real(info.frameRate) || !reader.Number(info.videoBitRate))
            return RefuseValues(L"a media file's streams");
        info.kind = static_cast<BYTE>(kind);
        info.videoWidth = static_cast<LONG>(width);
        info.videoHeight = static_cast<LONG>(height);
    }
    streams = std::move(read);
    return S_OK;
}

SMessage MakeMediaFrameReply(int width, int height, const std::string& pixels)
{
    return Done({SValue::Integer(width), SValue::Integer(height), SValue::Bytes(pixels)});
}

// Takes the size that was asked for and accepts no other, unlike a thumbnail, which may be smaller
// than its box.
HRESULT ReadMediaFrameReply(const SMessage& reply, int width, int height, std::string& pixels)
{
    const HRESULT hr = ReplyResult(reply);
    if (hr != S_OK)
        return hr;
    if (width < 1 || height < 1 || width > kMaxMediaFrameSide || height > kMaxMediaFrameSide)
        return E_INVALIDARG;
    CValueReader reader(reply);
    std::int64_t readWidth = 0;
    std::int64_t readHeight = 0;
    std::string read;
    // Low and high are the same number, so only the exact size passes.
    if (!reader.Integer(width, width, readWidth) || !reader.Integer(height, height, readHeight) ||
        !reader.Bytes(read) || !reader.AtEnd() ||
        read.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return RefuseValues(L"a video frame");
    pixels = std::move(read);
    return S_OK;
}

SMessage MakeMediaFramesReply(int width, int height, const std::vector<std::string>& frames)
{
    std::vector<SValue> values = {SValue::Integer(width), SValue::Integer(height)};
    for (const std::string& pixels : frames)
        values.push_back(SValue::Bytes(pixels));
    return Done(std::move(values));
}

// The reply must hold exactly count frames of the same size; one missing or short frame refuses
// them all.
HRESULT ReadMediaFramesReply(const SMessage& reply, int width, int height, std::size_t count,
                             std::vector<std::string>& frames)
{
    const HRESULT hr = ReplyResult(reply);
    if (hr != S_OK)
        return hr;
    if (width < 1 || height < 1 || width > kMaxMediaFrameSide || height > kMaxMediaFrameSide || count < 1 ||
        count > kMaxMediaFrames)
        return E_INVALIDARG;
    // Computed after the sides are bounded. At 160 x 90 each frame must bring 43200 bytes.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    CValueReader reader(reply);
    std::int64_t readWidth = 0;
    std::int64_t readHeight = 0;
    // The number of values is settled here, so the loop below ends exactly at the last one.
    if (!reader.Integer(width, width, readWidth) || !reader.Integer(height, height, readHeight) ||
        reply.values.size() != 2 + count)
        return RefuseValues(L"video frames");
    std::vector<std::string> read(count);
    for (std::string& pixels : read)
        if (!reader.Bytes(pixels) || pixels.size() != size)
            return RefuseValues(L"video frames");
    frames = std::move(read);
    return S_OK;
}

namespace {

// Writes the low bytes of v, lowest first, and drops what lies above them, so the caller has to
// keep v within that width.
void PutLE(std::string& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Does no bounds check of its own; ReadChmListingReply makes sure the whole head is there first.
std::uint64_t GetLE(std::string_view in, std::size_t at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(in[at + static_cast<std::size_t>(i)]);
    return v;
}

// The fixed part of a packed unit: start, length, space and the path's length, 19 bytes. With a
// path of two bytes the unit takes 21.
constexpr std::size_t kChmUnitHead = 8 + 8 + 1 + 2;

} // namespace

SMessage MakeChmListingReply(const std::vector<SChmUnit>& units)
{
    std::string packed;
    for (std::size_t i = 0; i < units.size() && i < kMaxChmUnits; ++i) {
        const SChmUnit& unit = units[i];
        // Cut before its size is written, so the stored length and the bytes that follow agree.
        const std::string_view path = std::string_view(unit.path).substr(0, kMaxChmPath);
        PutLE(packed, unit.start, 8);
        PutLE(packed, unit.length, 8);
        // Any space other than 0 is sent as 1, the only other number the reader accepts.
        PutLE(packed, unit.space == 0 ? 0 : 1, 1);
        PutLE(packed, path.size(), 2);
        packed.append(path);
    }
    return Done({SValue::Bytes(packed)});
}

// Walks the packed bytes unit by unit, with at on the start of the next one. An empty listing
// gives no units and succeeds.
HRESULT ReadChmListingReply(const SMessage& reply, std::vector<SChmUnit>& units)
{
    const HRESULT hr = ReplyResult(reply);
    if (hr != S_OK)
        return hr;
    CValueReader reader(reply);
    std::string packed;
    if (!reader.Bytes(packed) || !reader.AtEnd())
        return RefuseValues(L"a help file's listing");
    std::vector<SChmUnit> read;
    for (std::size_t at = 0; at < packed.size();) {
        // The head must be complete before its fields are read at fixed offsets, and a unit beyond
        // the limit is refused, not left out.
        if (packed.size() - at < kChmUnitHead || read.size() == kMaxChmUnits)
            return RefuseValues(L"a help file's listing");
        SChmUnit unit;
        unit.start = GetLE(packed, at, 8);
        unit.length = GetLE(packed, at + 8, 8);
        const std::uint64_t space = GetLE(packed, at + 16, 1);
        const std::size_t length = GetLE(packed, at + 17, 2);
        at += kChmUnitHead;
        // at has moved past the head, so the path's length is compared with what really remains
        // after it.
        if (space > 1 || length > kMaxChmPath || length > packed.size() - at)
            return RefuseValues(L"a help file's listing");
        unit.space = static_cast<int>(space);
        unit.path.assign(packed, at, length);
        at += length;
        // A zero byte inside would end the path early wherever it is used as a C string, so the
        // same path could mean two names.
        if (unit.path.find('\0') != std::string::npos)
            return RefuseValues(L"a help file's listing");
        read.push_back(std::move(unit));
    }
    units = std::move(read);
    return S_OK;
}

} // namespace VQScan::Extractor
