/*
 * Tests the property set, which maps numeric IDs to values of several kinds, together with the
 * free helper functions around it. Two ways of typed reading are set against each other: the
 * members throw when the stored kind differs, while the helpers answer false. Most tests preset
 * their outputs with a marker, since a failed read must leave them unchanged. The copy tests also
 * follow the modified flag, which rises only when a value was really stored.
 */
#include "core/archive/CVQPropSetImpl.h"
#include "core/errors/VQError.h"
#include "core/archive/VQPropSetHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The vector starts with two stray IDs to show that GetIDs replaces its contents even for an empty
// set. The result is sorted because the tests do not rely on the order in which GetIDs lists.
std::vector<PropID> SortedIDs(const CVQPropSetI& set)
{
    std::vector<PropID> ids{77, 78};
    set.GetIDs(ids);
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(CVQPropSetImpl, GetAbsentLeavesOutputAndEmptyIDsClearVector)
{
    CVQPropSetImpl set;
    EXPECT_FALSE(set.IsModified());
    PropValue v = std::wstring(L"untouched");
    EXPECT_FALSE(set.GetValue(3, v));
    EXPECT_EQ(v, PropValue(std::wstring(L"untouched")));
    EXPECT_TRUE(SortedIDs(set).empty());
}

TEST(CVQPropSetImpl, SetReplacesAndMayChangeKind)
{
    CVQPropSetImpl set;
    set.SetValue(7, LONG{1});
    EXPECT_TRUE(set.IsModified());
    set.SetValue(7, std::wstring(L"seven"));
    EXPECT_EQ(SortedIDs(set), std::vector<PropID>{7});
    PropValue v;
    ASSERT_TRUE(set.GetValue(7, v));
    EXPECT_EQ(v, PropValue(std::wstring(L"seven")));
}

TEST(CVQPropSetImpl, ManyIdsSurviveRehash)
{
    // A thousand entries make the container grow several times. The IDs are multiples of 31 and
    // the values are the plain index, so a value that ended up under another ID would be noticed.
    CVQPropSetImpl set;
    for (LONG i = 0; i < 1000; ++i)
        set.SetValue(static_cast<PropID>(i * 31), i);
    for (LONG i = 0; i < 1000; ++i) {
        LONG v = -1;
        ASSERT_TRUE(set.GetValueInt(static_cast<PropID>(i * 31), v));
        EXPECT_EQ(v, i);
    }
    EXPECT_EQ(SortedIDs(set).size(), 1000u);
}

TEST(CVQPropSetImpl, CopyIsModifiedOnlyWhenSomethingWasCopied)
{
    CVQPropSetImpl empty;
    EXPECT_FALSE(CVQPropSetImpl::CopyConstruct(empty)->IsModified());

    CVQPropSetImpl one;
    one.SetValue(60001, true);
    auto copy = CVQPropSetImpl::CopyConstruct(one);
    EXPECT_TRUE(copy->IsModified());
    // The copy is independent of its source.
    copy->SetValue(60001, false);
    bool b = false;
    ASSERT_TRUE(one.GetValueBool(60001, b));
    EXPECT_TRUE(b);
}

TEST(CVQPropSetImpl, TypedReadsThrowOnWrongKindNonThrowingFormsAnswerFalse)
{
    // Held by a shared_ptr because the helpers are called both with a reference and with a pointer
    // further down.
    auto set = std::make_shared<CVQPropSetImpl>();
    set->SetValue(1, LONG{42});
    set->SetValue(2, true);
    set->SetValue(3, std::wstring(L"text"));

    LONG i = -1;
    bool b = false;
    std::wstring s = L"keep";
    // Throwing form: absent is false, wrong kind is an internal error.
    EXPECT_FALSE(set->GetValueInt(9, i));
    EXPECT_TRUE(set->GetValueString(3, s));
    EXPECT_EQ(s, L"text");
    try {
        set->GetValueInt(3, i);
        ADD_FAILURE() << "no exception";
    } catch (const CVQError& e) {
        EXPECT_EQ(e.GetCode(), E_FAIL);
    }
    EXPECT_THROW(set->GetValueBool(1, b), CVQError);
    EXPECT_THROW(set->GetValueString(2, s), CVQError);

    // Non-throwing form: wrong kind and absent both answer false and leave the output.
    struct Case {
        // Each row tells which of the three typed reads succeeds for that ID; ID 9 was not set, so
        // all three fail.
        PropID id;
        bool intOk, boolOk, stringOk;
    } cases[] = {{1, true, false, false}, {2, false, true, false}, {3, false, false, true}, {9, false, false, false}};
    for (const auto& c : cases) {
        i = -1;
        b = false;
        s = L"keep";
        EXPECT_EQ(GetPropInt(*set, c.id, i), c.intOk) << c.id;
        EXPECT_EQ(GetPropBool(set, c.id, b), c.boolOk) << c.id;
        EXPECT_EQ(GetPropString(set, c.id, s), c.stringOk) << c.id;
        EXPECT_EQ(i, c.intOk ? 42 : -1);
        // The stored boolean is true and the preset is false, so b must equal the expected success
        // itself.
        EXPECT_EQ(b, c.boolOk);
        EXPECT_EQ(s, c.stringOk ? L"text" : L"keep");
    }
    // For the helpers a null pointer counts as a set without values: they answer false and do not
    // throw.
    std::shared_ptr<CVQPropSetI> none;
    PropValue v;
    EXPECT_FALSE(GetPropInt(none, 1, i));
    EXPECT_FALSE(PropSetGetValue(none, 1, v));
    EXPECT_TRUE(PropSetGetValue(set, 1, v));
    EXPECT_EQ(v, PropValue(LONG{42}));
}

TEST(CVQPropSetImpl, CopyHelpers)
{
    CVQPropSetImpl source;
    source.SetValue(1, LONG{10});
    source.SetValue(2, std::wstring(L"two"));
    source.SetValue(3, true);

    CVQPropSetImpl dest;
    dest.SetValue(4, LONG{40});
    dest.SetValue(5, LONG{50});
    // ID 2 exists only in the source and ID 5 only in the destination, so one is added and the
    // other must be neither removed nor reset. ID 4 is not listed and stays.
    const PropID listed[] = {2, 5};
    CopyPropSetValues(dest, source, listed, 2);
    EXPECT_EQ(SortedIDs(dest), (std::vector<PropID>{2, 4, 5}));
    LONG five = 0;
    ASSERT_TRUE(dest.GetValueInt(5, five));
    EXPECT_EQ(five, 50); // absent in the source: unchanged

    CVQPropSetImpl all;
    CopyAllPropSetValues(all, source);
    EXPECT_EQ(SortedIDs(all), (std::vector<PropID>{1, 2, 3}));
    EXPECT_TRUE(all.IsModified());
    CVQPropSetImpl fromEmpty;
    // Copying from an empty set stores nothing, so the destination must not count as modified.
    CopyAllPropSetValues(fromEmpty, CVQPropSetImpl());
    EXPECT_FALSE(fromEmpty.IsModified());
}

} // namespace
