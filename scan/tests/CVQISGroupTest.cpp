#include "scan/groups/CVQISGroupSimpFilterImpl.h"

#include <gtest/gtest.h>

namespace {

class CAcceptAll : public CVQISFilterI {
public:
    bool Accept(const CVQISPtr&) override { return true; }
};

TEST(CVQISGroup, NameIsACopyIdAndFilterAreFixed)
{
    auto filter = std::make_shared<CAcceptAll>();
    std::weak_ptr<CVQISFilterI> watch = filter;
    auto first = std::make_shared<CVQISGroupSimpFilterImpl>(7, filter);
    auto second = std::make_shared<CVQISGroupSimpFilterImpl>(8, filter);
    filter.reset();

    EXPECT_EQ(first->GetID(), 7u);
    EXPECT_TRUE(first->GetName().empty());
    std::wstring name = L"Music";
    first->SetName(name);
    name = L"changed";
    EXPECT_EQ(first->GetName(), L"Music");

    // Every call hands out the same, shared filter; it lives while a group holds it.
    std::shared_ptr<CVQISFilterI> out;
    EXPECT_EQ(first->GetFilter(out), watch.lock());
    EXPECT_EQ(out, watch.lock());
    out.reset();
    first.reset();
    EXPECT_FALSE(watch.expired());
    second.reset();
    EXPECT_TRUE(watch.expired());

    // A group without a filter hands out an empty pointer.
    CVQISGroupSimpFilterImpl none(1, nullptr);
    out = std::make_shared<CAcceptAll>();
    EXPECT_EQ(none.GetFilter(out), nullptr);
    EXPECT_EQ(out, nullptr);
}

} // namespace
