// VARIANT conversion from text (settings, imported values, search terms): every numeric
// kind read from the text; an integer that converts comes back from its own text.

#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"
#include "platform/win/Variant.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const VARIANT text = qbwin::MakeVariantBstr(
        qbwin::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size)));
    static const VARTYPE kTypes[] = {VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_INT, VT_UINT,
                                     VT_I8, VT_UI8, VT_R4, VT_R8, VT_DATE, VT_CY, VT_BOOL};
    const bool integer[] = {true, true, true, true, true, true, true, true, true, true,
                            false, false, false, false, false};
    for (std::size_t i = 0; i < std::size(kTypes); ++i) {
        VARIANT value;
        if (FAILED(VariantChangeType(&value, &text, kTypes[i])))
            continue;
        QB_FUZZ_CHECK(value.vt == kTypes[i]);
        VARIANT back;
        const bool text = SUCCEEDED(VariantChangeType(&back, &value, VT_BSTR));
        if (integer[i]) {
            QB_FUZZ_CHECK(text);
            VARIANT again;
            QB_FUZZ_CHECK(SUCCEEDED(VariantChangeType(&again, &back, kTypes[i])));
            QB_FUZZ_CHECK(qbwin::VariantEqual(again, value));
        }
    }
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    const VARIANT values[] = {qbwin::MakeVariantI8(-9223372036854775807LL - 1), qbwin::MakeVariantUI8(~0ull),
                              qbwin::MakeVariantR8(1.5e300), qbwin::MakeVariantR8(-0.125),
                              qbwin::MakeVariantBool(true), qbwin::MakeVariantDate(45000.25),
                              qbwin::MakeVariantI4(42)};
    int i = 0;
    for (const VARIANT& v : values) {
        VARIANT text;
        if (SUCCEEDED(VariantChangeType(&text, &v, VT_BSTR)))
            sink.Add("value-" + std::to_string(i++), qbwin::WideToUtf8(text.bstrVal));
    }
    sink.Add("spaces", std::string(" +12 "));
    sink.Add("hex", std::string("0x1F"));
}
