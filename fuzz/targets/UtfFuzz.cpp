// The text conversions that every stored string goes through: UTF-8 (lossless for bytes
// that are not UTF-8), UTF-16 and UTF-16LE bytes.

#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"

namespace {

bool IsLoneSurrogate(char16_t unit, const std::u16string& units, std::size_t i)
{
    if (unit >= 0xD800 && unit <= 0xDBFF)
        return i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF;
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return i == 0 || units[i - 1] < 0xD800 || units[i - 1] > 0xDBFF;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Any bytes survive UTF-8 decoding and encoding unchanged.
    const std::wstring wide = qbwin::Utf8ToWide(bytes);
    QB_FUZZ_CHECK(qbwin::WideToUtf8(wide) == bytes);
    bool escaped = false;
    for (wchar_t c : wide)
        escaped = escaped || (c >= 0xDC80 && c <= 0xDCFF);
    QB_FUZZ_CHECK(escaped != qbwin::IsValidUtf8(bytes));

    // The same text in UTF-16: its length is what the encoder makes of it.
    const std::u16string units = qbwin::WideToUtf16(wide);
    QB_FUZZ_CHECK(units.size() == qbwin::Utf16Length(wide));
    if (!escaped)
        QB_FUZZ_CHECK(qbwin::Utf16ToWide(units) == wide);

    // The bytes as UTF-16LE code units, as a settings value or an attribute block holds them.
    std::u16string raw;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        raw.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const std::wstring fromUnits = qbwin::Utf16ToWide(raw);
    bool lone = false;
    for (std::size_t i = 0; i < raw.size(); ++i)
        lone = lone || IsLoneSurrogate(raw[i], raw, i);
    if (!lone)
        QB_FUZZ_CHECK(qbwin::WideToUtf16(fromUnits) == raw);
    const std::wstring fromLE = qbwin::Utf16LEBytesToWide(data, size);
    const std::vector<std::uint8_t> le = qbwin::WideToUtf16LEBytes(fromLE, true);
    QB_FUZZ_CHECK(le.size() >= 2 && le[le.size() - 1] == 0 && le[le.size() - 2] == 0);
    QB_FUZZ_CHECK(qbwin::WideToUtf8(fromLE).size() <= 4 * fromLE.size());

    // Wide text from 32-bit values (any value, also beyond U+10FFFF) always encodes.
    std::wstring values;
    for (std::size_t i = 0; i + 3 < size; i += 4)
        values.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8) | (data[i + 2] << 16) |
                                              (static_cast<std::uint32_t>(data[i + 3]) << 24)));
    const std::string utf8 = qbwin::WideToUtf8(values);
    QB_FUZZ_CHECK(utf8.size() <= 4 * values.size());
    qbwin::WideToUtf16(values);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("mixed", qbwin::WideToUtf8(L"Dateien \u00e4\u00f6\u00fc \u4e2d\u6587 \U0001F600 end"));
    // A file name that is not UTF-8, as a scan keeps it.
    sink.Add("latin1-name", std::string("caf\xe9.txt"));
    const std::vector<std::uint8_t> le = qbwin::WideToUtf16LEBytes(L"Ol\u00e1 \U0001D11E", true);
    sink.Add("utf16le", le);
}
