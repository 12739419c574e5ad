#include "fulltext/items/CDocReaderISImpl.h"
#include "fulltext/items/CVQQueryTermModifierQBImpl.h"
#include "testsupport/model/AttrGroupTestProviders.h"

#include "model/attributes/CVQISAttrString.h"
#include "model/attributes/CVQISAttrUInt64.h"
#include "model/attributes/CVQISAttrWord.h"
#include "model/attrinfo/SAttrInfo.h"

#include <gtest/gtest.h>

#include <map>

using namespace RKIdx;

namespace {

// An item with the given attributes and attribute information (flags decide the fields).
class CIndexedItem : public CVQISI {
public:
    CIndexedItem(ULONGLONG id, std::vector<SAttrInfo> infos, std::vector<CVQISAttributePtr> attrs)
        : m_id(id), m_infos(std::move(infos))
    {
        for (auto& a : attrs)
            m_attrs[a->GetName()] = a;
    }
    ULONGLONG GetID() const override { return m_id; }
    bool GetAttribute(const std::wstring& name, CVQISAttributePtr& attr) override
    {
        const auto found = m_attrs.find(name);
        attr = found == m_attrs.end() ? nullptr : found->second;
        return attr != nullptr;
    }
    bool SetAttribute(const CVQISAttributePtr&) override { return false; }
    ULONGLONG GetParentID() const override { return 0; }
    const ISIDArray& GetChildIDs() const override { return m_children; }
    bool AddChild(const CVQISPtr&) override { return false; }
    bool RemoveChild(ULONGLONG) override { return false; }
    const wchar_t* GetAccCode() const override { return nullptr; }
    const std::vector<CVQISPDPtr>& GetISPDs() const override { return m_drivers; }
    void EnumAttrInfo(std::vector<SAttrInfo>& infos) override { infos = m_infos; }
    bool GetAttrInfo(const std::wstring&, SAttrInfo&) override { return false; }
    DWORD GetFlags() const override { return 0; }
    CVQCatModuleISPtr GetModule() const override { return nullptr; }

private:
    ULONGLONG m_id;
    std::vector<SAttrInfo> m_infos;
    std::map<std::wstring, CVQISAttributePtr> m_attrs;
    ISIDArray m_children;
    std::vector<CVQISPDPtr> m_drivers;
};

SAttrInfo Info(const wchar_t* key, std::uint32_t type, std::uint32_t flags)
{
    SAttrInfo info;
    info.pszKey = key;
    info.dwType = type;
    info.dwFlags = flags;
    return info;
}

std::wstring Text(const VARIANT& v)
{
    if (v.vt == VT_BSTR)
        return v.bstrVal;
    if (v.vt == VT_UI8)
        return std::to_wstring(v.ullVal);
    if (v.vt == VT_NULL)
        return L"<null>";
    return L"<vt " + std::to_wstring(v.vt) + L">";
}

TEST(DocReaderIS, FieldsFollowTheAttributeFlags)
{
    auto nullArtist = std::make_shared<CVQISAttrString>(L"MpArt");
    nullArtist->SetNull(true);
    auto item = std::make_shared<CIndexedItem>(
        42,
        std::vector<SAttrInfo>{Info(L"SDAAls", ISATTR_STRING, 2), Info(L"SDADesc", ISATTR_STRING, 2 | 8),
                               Info(L"MpTitle", ISATTR_STRING, 4), Info(L"FileSize", ISATTR_UINT64, 0),
                               Info(L"MpYr", ISATTR_WORD, 4), Info(L"MpArt", ISATTR_STRING, 2)},
        std::vector<CVQISAttributePtr>{attrtest::MakeAttr<CVQISAttrString>(L"SDAAls", std::wstring(L"Song.MP3")),
                                       attrtest::MakeAttr<CVQISAttrString>(L"MpTitle", std::wstring(L"Yesterday")),
                                       attrtest::MakeAttr<CVQISAttrWord>(L"MpYr", WORD{1965}),
                                       nullArtist});
    CDocReaderISImpl reader(item, {12, 7});
    ASSERT_EQ(reader.GetFieldCount(), 6u);
    const struct {
        const wchar_t* name;
        std::int32_t kind;
        VARTYPE hint;
        const wchar_t* value;
    } expected[] = {
        {L"SDAAls", FIELD_TEXT, VT_BSTR, L"Song.MP3"},  {L"MpTitle", FIELD_TERM_LOWER, VT_BSTR, L"Yesterday"},
        {L"MpYr", FIELD_TERM_LOWER, VT_UI2, L"<vt 18>"}, {L"MpArt", FIELD_TEXT, VT_BSTR, L"<null>"},
        {L"IS_ID", FIELD_TERM_STORED, VT_UI4, L"42"},     {L"IS_CTG", FIELD_TEXT, VT_BSTR, L"7 12"},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        const SDocFieldInfo* info = reader.GetFieldInfo(i);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name, expected[i].name);
        EXPECT_EQ(info->kind, expected[i].kind);
        EXPECT_EQ(info->typeHint, expected[i].hint);
        VARIANT value;
        EXPECT_EQ(reader.GetFieldValue(i, value), S_OK) << i;
        EXPECT_EQ(Text(value), expected[i].value) << i;
    }
    VARIANT value;
    EXPECT_EQ(reader.GetFieldValue(6, value), E_INVALIDARG);
    EXPECT_EQ(reader.GetFieldInfo(8), nullptr);
}

TEST(DocReaderIS, CountsOfIdAndCategoryFields)
{
    auto plain = std::make_shared<CIndexedItem>(
        1, std::vector<SAttrInfo>{Info(L"SDADesc", ISATTR_STRING, 2)},
        std::vector<CVQISAttributePtr>{attrtest::MakeAttr<CVQISAttrString>(L"SDADesc", std::wstring(L"x"))});
    EXPECT_EQ(CDocReaderISImpl(plain, {}).GetFieldCount(), 2u); // the attribute and "IS_ID"

    auto bare = std::make_shared<CIndexedItem>(2, std::vector<SAttrInfo>{}, std::vector<CVQISAttributePtr>{});
    EXPECT_EQ(CDocReaderISImpl(bare, {}).GetFieldCount(), 0u);
    CDocReaderISImpl categories(bare, {12, 7});
    ASSERT_EQ(categories.GetFieldCount(), 2u);
    EXPECT_EQ(categories.GetFieldInfo(0)->name, L"IS_ID");
    VARIANT value;
    ASSERT_EQ(categories.GetFieldValue(1, value), S_OK);
    EXPECT_EQ(Text(value), L"7 12");

    // An attribute that is described but missing from the item fails its value.
    auto missing = std::make_shared<CIndexedItem>(3, std::vector<SAttrInfo>{Info(L"MpCmt", ISATTR_STRING, 2)},
                                                  std::vector<CVQISAttributePtr>{});
    CDocReaderISImpl reader(missing, {});
    EXPECT_TRUE(FAILED(reader.GetFieldValue(0, value)));
}

TEST(QueryTermModifierQB, CategoryNamesBecomeIdsInTheCategoryFieldOnly)
{
    const std::vector<std::pair<std::uint64_t, std::wstring>> tree{{3, L"Films"}, {9, L"MUSIC"}, {11, L"music"}};
    int walks = 0;
    CVQQueryTermModifierQBImpl modifier([&](const auto& visit) {
        ++walks;
        for (const auto& [id, name] : tree) {
            if (!visit(id, name))
                return;
        }
    });
    const struct {
        const wchar_t* field;
        const wchar_t* text;
        bool answer;
        const wchar_t* output;
    } cases[] = {
        {L"IS_CTG", L"Music", true, L"9"},     {L"IS_CTG", L"\"music\"", true, L"9"},
        {L"IS_CTG", L"films", true, L"3"},     {L"IS_CTG", L"Nothing", true, L""},
        {L"IS_CTG", L"\"\"", true, L""},       {L"SDADesc", L"Music", false, L"unchanged"},
        {L"is_ctg", L"Music", false, L"unchanged"},
    };
    for (const auto& c : cases) {
        std::wstring output = L"unchanged";
        EXPECT_EQ(modifier.ModifyTerm(c.field, c.text, output), c.answer);
        EXPECT_EQ(output, c.output);
    }
    EXPECT_EQ(walks, 5);
}

} // namespace
