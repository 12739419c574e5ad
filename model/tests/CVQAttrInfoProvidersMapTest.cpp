/*
 * Checks that a provider can be looked up in the process-wide map by code and by name from its
 * construction to its destruction, and that providers without a code share one slot, which the
 * latest one takes.
 */
#include "testsupport/model/AttrGroupTestProviders.h"

#include "model/attrinfo/CVQAttrInfoProvidersMap.h"

#include <gtest/gtest.h>

using namespace attrtest;

TEST(AttrInfoProvidersMap, ProvidersAreFoundByCodeAndNameWhileTheyLive)
{
    CVQAttrInfoProvidersMap& map = GetAttrInfoProvidersMap();
    {
        CTestProvider file(L"FileProv", kFileCode, FileAttrs());
        CTestProvider named(L"Named", std::nullopt, {});
        EXPECT_EQ(map.FindByCode(kFileCode), &file);
        EXPECT_EQ(map.FindByName(L"FileProv"), &file);
        EXPECT_EQ(map.FindByName(L"Named"), &named);
        EXPECT_EQ(map.FindByCode(CVQAttrInfoProvidersMap::kNoCode), &named);
        EXPECT_EQ(map.FindByName(L"fileprov"), nullptr);
    }
    EXPECT_EQ(map.FindByCode(kFileCode), nullptr);
    EXPECT_EQ(map.FindByName(L"Named"), nullptr);
}

TEST(AttrInfoProvidersMap, LaterProviderWithoutCodeReplacesTheEarlierAndSurvivesItsDestruction)
{
    CVQAttrInfoProvidersMap& map = GetAttrInfoProvidersMap();
    auto first = std::make_unique<CTestProvider>(L"First", std::nullopt, std::vector<SAttrDecl>{});
    CTestProvider second(L"Second", std::nullopt, {});
    EXPECT_EQ(map.FindByName(L"First"), nullptr);
    EXPECT_EQ(map.FindByCode(CVQAttrInfoProvidersMap::kNoCode), &second);
    // First no longer holds the slot, so its destruction must leave Second's entry alone and not
    // simply clear kNoCode.
    first.reset();
    EXPECT_EQ(map.FindByCode(CVQAttrInfoProvidersMap::kNoCode), &second);
}
