/*
 * Checks the converters that turn a field's name and text into a number and a value, and back. A
 * simple converter knows the fields added to it, and a composite asks its converters in the order
 * they were added. Result codes tell an unknown field from one that is known but cannot be
 * converted, and the composite relies on that difference to choose its answer.
 */
#include "model/searchconv/CCLSearchResFieldsConvCompImpl.h"
#include "model/searchconv/CCLSearchResFieldsConvSimpImpl.h"

#include <gtest/gtest.h>

namespace {

using namespace RKIdx;

// Gives a converter with one integer field under number 2, the number that the tests expect back.
std::shared_ptr<CCLSearchResFieldsConvSimpImpl> NoteConverter()
{
    auto converter = std::make_shared<CCLSearchResFieldsConvSimpImpl>();
    converter->AddField(L"ID_ISNOTE", 2, kSearchFieldTypeInt64);
    return converter;
}

TEST(SearchResFieldsConv, SimpleFromText)
{
    auto converter = NoteConverter();
    converter->AddField(L"ID_ISNOTE", 9, kSearchFieldTypeInt64); // a second of the same name is never reached
    converter->AddField(L"TITLE", 4, 8);
    struct Case {
        const wchar_t* name;
        const wchar_t* text;
        HRESULT hr;
        std::int64_t value;
    };
    // The failures differ: an unknown name, a negative number or a field of another type (E_FAIL),
    // and text that is no 64-bit number (E_INVALIDARG). 9223372036854775807 is the largest that
    // fits; one more is refused.
    const Case cases[] = {
        {L"ID_ISNOTE", L"42", S_OK, 42},
        {L"ID_ISNOTE", L"9223372036854775807", S_OK, INT64_MAX},
        {L"id_isnote", L"42", kSearchFieldUnknown, 0}, // names are case-sensitive
        {L"ID_ISNOTE", L"-1", E_FAIL, 0},
        // Text that is no number never reads as item 0.
        {L"ID_ISNOTE", L"abc", E_INVALIDARG, 0},
        {L"ID_ISNOTE", L"", E_INVALIDARG, 0},
        {L"ID_ISNOTE", L"12x", E_INVALIDARG, 0},
        {L"ID_ISNOTE", L" 7", E_INVALIDARG, 0},
        {L"ID_ISNOTE", L"9223372036854775808", E_INVALIDARG, 0},
        {L"TITLE", L"7", E_FAIL, 0}, // only integer fields convert
    };
    for (const Case& c : cases) {
        // -5 is no field's number, so it shows whether a failed call wrote to id. The value starts
        // as a text, so a success must also change its type.
        std::int32_t id = -5;
        RKGenSearch::Value value = std::wstring(L"untouched");
        EXPECT_EQ(converter->FieldFromText(c.name, c.text, id, value), c.hr) << c.name << " " << c.text;
        if (c.hr == S_OK) {
            EXPECT_EQ(id, 2);
            EXPECT_EQ(value, RKGenSearch::Value(c.value));
        } else {
            EXPECT_EQ(id, -5);
        }
    }
    EXPECT_EQ(converter->GetSchemaName(), L"");
}

TEST(SearchResFieldsConv, SimpleToText)
{
    auto converter = NoteConverter();
    std::wstring name;
    std::wstring text;
    ASSERT_EQ(converter->FieldToText(2, RKGenSearch::Value(std::int64_t{42}), name, text), S_OK);
    EXPECT_EQ(name, L"ID_ISNOTE");
    EXPECT_EQ(text, L"42");
    // The text follows the type of the value and not that of the field: true in an integer field
    // reads "Yes".
    ASSERT_EQ(converter->FieldToText(2, RKGenSearch::Value(true), name, text), S_OK);
    EXPECT_EQ(text, L"Yes");
    name = L"kept";
    EXPECT_EQ(converter->FieldToText(3, RKGenSearch::Value(std::int64_t{1}), name, text), kSearchFieldUnknown);
    EXPECT_EQ(name, L"kept");
}

// A converter that answers one code for everything.
class CFixedConverter : public CCLSearchResFieldsConvI {
public:
    explicit CFixedConverter(HRESULT hr) : m_hr(hr) {}
    std::wstring GetSchemaName() const override { return L"fixed"; }
    HRESULT FieldFromText(const std::wstring&, const std::wstring&, std::int32_t& id, RKGenSearch::Value&) override
    {
        ++calls;
        // The outputs are set on success alone, so a failing converter leaves them as they were.
        if (SUCCEEDED(m_hr))
            id = 77;
        return m_hr;
    }
    HRESULT FieldToText(std::int32_t, const RKGenSearch::Value&, std::wstring& name, std::wstring&) override
    {
        ++calls;
        if (SUCCEEDED(m_hr))
            name = L"fixed";
        return m_hr;
    }
    // Counts calls of both methods together, hence the factor 2 where it is checked.
    int calls = 0;

private:
    HRESULT m_hr;
};

// The first success ends the round. Otherwise the last failure other than "unknown" is the answer,
// so E_FAIL then E_INVALIDARG gives E_INVALIDARG, and E_FAIL then unknown stays E_FAIL. With no
// such failure, or no converters, the field is unknown.
TEST(SearchResFieldsConv, CompositeAsksInTurn)
{
    const HRESULT unknown = kSearchFieldUnknown;
    struct Case {
        std::vector<HRESULT> answers;
        HRESULT result;
        // Calls that reach the last converter in one direction; 0 shows that an earlier success
        // kept it from being asked.
        int callsOfLast;
    };
    const Case cases[] = {
        {{}, unknown, 0},
        {{unknown, S_OK}, S_OK, 1},
        {{S_FALSE, S_OK}, S_FALSE, 0}, // the first success answers
        {{E_FAIL, unknown}, E_FAIL, 1},
        {{unknown, E_FAIL, unknown}, E_FAIL, 1},
        {{E_FAIL, E_INVALIDARG}, E_INVALIDARG, 1},
        {{unknown, unknown}, unknown, 1},
    };
    for (const Case& c : cases) {
        CCLSearchResFieldsConvCompImpl composite;
        std::vector<std::shared_ptr<CFixedConverter>> parts;
        for (HRESULT hr : c.answers) {
            parts.push_back(std::make_shared<CFixedConverter>(hr));
            // AddConverter returns the position of the new converter, counted from 0.
            EXPECT_EQ(composite.AddConverter(parts.back()), parts.size() - 1);
        }
        std::int32_t id = 0;
        RKGenSearch::Value value;
        EXPECT_EQ(composite.FieldFromText(L"F", L"1", id, value), c.result);
        std::wstring name;
        std::wstring text;
        EXPECT_EQ(composite.FieldToText(1, value, name, text), c.result);
        if (!parts.empty()) {
            EXPECT_EQ(parts.back()->calls, 2 * c.callsOfLast);
        }
    }
    EXPECT_EQ(CCLSearchResFieldsConvCompImpl().GetSchemaName(), L"SEARCH_RES_SCHEMA_QUILLBROOK");
}

// The first converter knows no field, so the second decides: its value is passed on, and so is its
// E_INVALIDARG for a text that is no number.
TEST(SearchResFieldsConv, CompositeOfModuleSearch)
{
    CCLSearchResFieldsConvCompImpl composite;
    composite.AddConverter(std::make_shared<CFixedConverter>(kSearchFieldUnknown));
    composite.AddConverter(NoteConverter());
    std::int32_t id = 0;
    RKGenSearch::Value value;
    ASSERT_EQ(composite.FieldFromText(L"ID_ISNOTE", L"42", id, value), S_OK);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(value, RKGenSearch::Value(std::int64_t{42}));
    EXPECT_EQ(composite.FieldFromText(L"ID_ISNOTE", L"abc", id, value), E_INVALIDARG);
}

} // namespace
