// Key fields of full-text index documents (an item note's or preview's id as the index
// stores it): what converts is written back as text and reads as the same value again.

#include "fuzz/support/FuzzSupport.h"
#include "model/searchconv/CCLSearchResFieldsConvCompImpl.h"
#include "model/searchconv/CCLSearchResFieldsConvSimpImpl.h"
#include "platform/win/StrConv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto simple = std::make_shared<RKIdx::CCLSearchResFieldsConvSimpImpl>();
    simple->AddField(L"ID_ISNOTE", 2, RKIdx::kSearchFieldTypeInt64);
    RKIdx::CCLSearchResFieldsConvCompImpl converter;
    converter.AddConverter(simple);

    const std::wstring text = qbwin::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
    std::int32_t id = 0;
    RKGenSearch::Value value;
    const HRESULT hr = converter.FieldFromText(L"ID_ISNOTE", text, id, value);
    if (FAILED(hr))
        return 0;
    QB_FUZZ_CHECK(id == 2 && value.index() == 0 && std::get<0>(value) >= 0);
    std::wstring name;
    std::wstring back;
    QB_FUZZ_CHECK(SUCCEEDED(converter.FieldToText(id, value, name, back)));
    QB_FUZZ_CHECK(name == L"ID_ISNOTE");
    RKGenSearch::Value again;
    QB_FUZZ_CHECK(SUCCEEDED(converter.FieldFromText(name, back, id, again)));
    QB_FUZZ_CHECK(again == value);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("id", std::string("42"));
    sink.Add("largest", std::string("9223372036854775807"));
    sink.Add("too-large", std::string("9223372036854775808"));
    sink.Add("negative", std::string("-1"));
    sink.Add("letters", std::string("abc"));
    sink.Add("leading-zeros", std::string("0007"));
}
