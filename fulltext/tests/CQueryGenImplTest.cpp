/*
 * Checks that query parameters are kept by number and terms by index, and that looking up a code
 * by name needs an exact match.
 */
#include "fulltext/query/CQueryGenImpl.h"

#include "core/errors/VQError.h"

#include <gtest/gtest.h>

using namespace RKGenSearch;

namespace {

TEST(QueryGen, ParametersAndConditions)
{
    CQueryGenImpl query;
    CTaggedValue value;
    EXPECT_EQ(query.GetParamCount(), 0u);
    EXPECT_FALSE(query.GetParam(7, value));
    query.SetParam(7, std::int32_t{5});
    // The second value for parameter 7 replaces the first, so together with parameter 2 the count
    // is two, not three.
    query.SetParam(7, std::int32_t{10});
    query.SetParam(2, std::wstring(L"text"));
    EXPECT_EQ(query.GetParamCount(), 2u);
    ASSERT_TRUE(query.GetParam(7, value));
    EXPECT_EQ(std::get<std::int32_t>(value), 10);
    EXPECT_THROW(std::get<std::int64_t>(value), std::bad_variant_access);

    EXPECT_EQ(query.AddTerm({L"SDAAls", L"a", 0}), 0u);
    EXPECT_EQ(query.AddTerm({L"SDADesc", L"b", 1}), 1u);
    STermCondition term;
    query.GetTerm(1, term);
    EXPECT_EQ(term.field, L"SDADesc");
    EXPECT_EQ(term.op, 1);
    try {
        query.GetTerm(2, term);
        ADD_FAILURE() << "index at the count accepted";
    } catch (const CVQError& e) {
        EXPECT_EQ(e.GetCode(), E_INVALIDARG);
    }
}

TEST(QueryGen, LookupCodeByName)
{
    // The entry with the null name ends the table. Alpha stands in it twice, and the first entry's
    // code, 1, must win.
    const SCodeName table[] = {{1, L"Alpha"}, {2, L"beta"}, {3, L"Alpha"}, {0, nullptr}};
    std::int32_t code = -1;
    EXPECT_TRUE(LookupCodeByName(L"Alpha", table, code));
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(LookupCodeByName(L"beta", table, code));
    EXPECT_EQ(code, 2);
    // Case counts, and a failed lookup leaves the 2 found before in code.
    EXPECT_FALSE(LookupCodeByName(L"BETA", table, code));
    EXPECT_EQ(code, 2);
}

} // namespace
