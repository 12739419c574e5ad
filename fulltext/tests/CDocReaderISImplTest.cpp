/*
 * Checks how an item of the catalogue becomes an index document, and how category names in a query
 * become the ids such a document holds. A test item supplies attribute descriptions and attribute
 * values separately; the reader derives its fields from the descriptions when it is made and looks
 * up a value when one is asked for. The id and category fields follow the attributes. Field lists
 * are shared between readers of items with the same layout, so several tests compare addresses or
 * change a layout between two readers. The last test drives the query side with a small category
 * tree and counts how often it is walked.
 */
#include "fulltext/items/CDocReaderISImpl.h"
#include "fulltext/items/CVQQueryTermModifierQBImpl.h"
#include "testsupport/model/AttrGroupTestProviders.h"

#include "model/attributes/CVQISAttrString.h"
#include "model/attributes/CVQISAttrUInt64.h"
#include "model/attributes/CVQISAttrWord.h"
#include "model/attrinfo/SAttrInfo.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>

using namespace RKIdx;

namespace {

// An item with the given attributes and attribute information (flags decide the fields).
class CIndexedItem : public CVQISI {
public:
    // Attributes are filed under their own names, so a null pointer is not allowed here and the
    // later of two with one name replaces the earlier. The descriptions are not checked against
    // them: a test can describe an attribute the item lacks, or hold one that is not described.
    CIndexedItem(ULONGLONG id, std::vector<SAttrInfo> infos, std::vector<CVQISAttributePtr> attrs)
        : m_id(id), m_infos(std::move(infos))
    {
        for (auto& a : attrs)
            m_attrs[a->GetName()] = a;
    }
    ULONGLONG GetID() const override { return m_id; }
    // A name not found clears the caller's pointer and returns false. An attribute that is there
    // but set to null still returns true, and the reader treats the two cases differently.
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
    // Another layout of attributes, as a driver's group added during a scan makes it.
    void SetInfos(std::vector<SAttrInfo> infos) { m_infos = std::move(infos); }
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

// The flags decide what becomes of the attribute in the tests below: 2 gives a FIELD_TEXT field, 4
// a FIELD_TERM_LOWER one, 0 gives none, and 8 added to either leaves the attribute out.
SAttrInfo Info(const wchar_t* key, std::uint32_t type, std::uint32_t flags)
{
    SAttrInfo info;
    info.pszKey = key;
    info.dwType = type;
    info.dwFlags = flags;
    return info;
}

// Types without a branch of their own come out as their number, so a VT_UI2 value reads "<vt 18>"
// and such a row checks the type but not the value.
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
    // Present but null: the reader answers S_OK with VT_NULL for it, where an attribute missing
    // from the item makes the call fail.
    auto nullArtist = std::make_shared<CVQISAttrString>(L"MpArt");
    nullArtist->SetNull(true);
    // Six descriptions give four fields, since SDADesc carries the 8 and FileSize has no flag set.
    // With IS_ID and IS_CTG the document has the six fields expected below.
    auto item = std::make_shared<CIndexedItem>(
        42,
        std::vector<SAttrInfo>{Info(L"SDAAls", ISATTR_STRING, 2), Info(L"SDADesc", ISATTR_STRING, 2 | 8),
                               Info(L"MpTitle", ISATTR_STRING, 4), Info(L"FileSize", ISATTR_UINT64, 0),
                               Info(L"MpYr", ISATTR_WORD, 4), Info(L"MpArt", ISATTR_STRING, 2)},
        std::vector<CVQISAttributePtr>{attrtest::MakeAttr<CVQISAttrString>(L"SDAAls", std::wstring(L"Song.MP3")),
                                       attrtest::MakeAttr<CVQISAttrString>(L"MpTitle", std::wstring(L"Yesterday")),
                                       attrtest::MakeAttr<CVQISAttrWord>(L"MpYr", WORD{1965}),
                                       nullArtist});
    // The category ids are given out of order and come out as "7 12", sorted as numbers; sorted as
    // text, 12 would stand first.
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
        // For IS_ID the hint is VT_UI4 while the value itself is a VT_UI8, the one integer type
        // Text prints as digits. The hint is therefore not the type a caller must expect in the
        // variant.
        EXPECT_EQ(Text(value), expected[i].value) << i;
    }
    VARIANT value;
    // Index 6 is the first one past the six fields.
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
    // The id alone does not make a document: without described attributes and categories there are
    // no fields at all. Categories are enough to bring IS_ID back, as the next reader shows.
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

// The names, kinds and hints of the reader's fields, as one text.
std::wstring FieldsOf(CDocReaderISImpl& reader)
{
    std::wstring text;
    // The walk ends at the first null description and not at GetFieldCount. The two can differ:
    // without categories IS_CTG is still described but not counted, which is why the count is
    // added to the text separately.
    for (std::size_t i = 0; const SDocFieldInfo* info = reader.GetFieldInfo(i); ++i)
        text += info->name + L":" + std::to_wstring(info->kind) + L":" + std::to_wstring(info->typeHint) + L" ";
    return text + L"/" + std::to_wstring(reader.GetFieldCount());
}

TEST(DocReaderIS, ItemsOfOneLayoutShareTheirFieldListAndEveryOtherLayoutGetsItsOwn)
{
    // Names kept in buffers of their own, which one test rewrites in place: a list is
    // shared by what its fields are, not by where the names were.
    wchar_t title[] = L"MpTitle";
    wchar_t artist[] = L"MpArt";
    // The lambda refers to the two name buffers, so a call made after they are rewritten describes
    // attributes with the new names.
    const auto infos = [&](std::uint32_t titleFlags, std::uint32_t titleType, bool withArtist) {
        std::vector<SAttrInfo> list{Info(L"SDAAls", ISATTR_STRING, 2), Info(title, titleType, titleFlags),
                                    Info(L"FileSize", ISATTR_UINT64, 0)};
        if (withArtist)
            list.push_back(Info(artist, ISATTR_STRING, 2));
        return list;
    };
    const auto item = [](std::vector<SAttrInfo> list) {
        return std::make_shared<CIndexedItem>(1, std::move(list), std::vector<CVQISAttributePtr>{});
    };
    struct SCase {
        const char* name;
        std::vector<SAttrInfo> infos;
        const wchar_t* fields; // after the alias's
        std::size_t count;     // without categories
    };
    const std::wstring alias = L"SDAAls:6:8 ";
    // Each entry reads name, kind, hint. Thus IS_ID has kind 3 (FIELD_TERM_STORED) and hint 19
    // (VT_UI4), and IS_CTG has kind 6 (FIELD_TEXT) and hint 8 (VT_BSTR).
    const std::wstring tail = L"IS_ID:3:19 IS_CTG:6:8 /";
    const SCase cases[] = {
        {"text title", infos(2, ISATTR_STRING, false), L"MpTitle:6:8 ", 3},
        {"term title", infos(4, ISATTR_STRING, false), L"MpTitle:2:8 ", 3},
        {"title of another type", infos(4, ISATTR_WORD, false), L"MpTitle:2:18 ", 3},
        {"title left out", infos(4 | 8, ISATTR_STRING, false), L"", 2},
        {"one attribute more", infos(2, ISATTR_STRING, true), L"MpTitle:6:8 MpArt:6:8 ", 4},
    };
    // Each layout met twice, alternately, then more of them than are kept at a time.
    for (int round = 0; round < 2; ++round) {
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Item and reader are made anew for each case, so whatever is reused in the second
            // round comes from the shared lists and not from an object kept here.
            CDocReaderISImpl reader(item(c.infos), {});
            EXPECT_EQ(FieldsOf(reader), alias + c.fields + tail + std::to_wstring(c.count));
        }
    }
    for (int i = 0; i < 20; ++i) {
        wchar_t name[] = L"Extra00";
        // Writes the pass number as two digits over the zeros, so pass 13 gives "Extra13" and the
        // twenty layouts all differ by one name.
        name[5] = static_cast<wchar_t>(L'0' + i / 10);
        name[6] = static_cast<wchar_t>(L'0' + i % 10);
        std::vector<SAttrInfo> list = infos(2, ISATTR_STRING, false);
        list.push_back(Info(name, ISATTR_STRING, 2));
        CDocReaderISImpl reader(item(list), {});
        // SDAAls and MpTitle take indexes 0 and 1, and FileSize gives no field, so the added
        // attribute is at 2.
        EXPECT_EQ(reader.GetFieldInfo(2)->name, name);
    }

    // Two items of one layout share the list; an item of another layout does not.
    CDocReaderISImpl first(item(infos(2, ISATTR_STRING, false)), {});
    CDocReaderISImpl second(item(infos(2, ISATTR_STRING, false)), {3});
    CDocReaderISImpl other(item(infos(4, ISATTR_STRING, false)), {});
    // Addresses are compared, not contents: equal pointers prove that one list serves both
    // readers, although the second has a category and the first has none.
    EXPECT_EQ(first.GetFieldInfo(1), second.GetFieldInfo(1));
    EXPECT_NE(first.GetFieldInfo(1), other.GetFieldInfo(1));
    EXPECT_EQ(first.GetFieldCount(), 2u + 1u);
    EXPECT_EQ(second.GetFieldCount(), 2u + 2u); // its categories: one field more

    // The same texts' places with other names in them: a list of the new names.
    std::wcscpy(title, L"MpTitl");
    // The new names are no longer than the old ones, so both copies stay within their arrays.
    std::wcscpy(artist, L"MpAr2");
    CDocReaderISImpl renamed(item(infos(2, ISATTR_STRING, true)), {});
    EXPECT_EQ(FieldsOf(renamed), alias + L"MpTitl:6:8 MpAr2:6:8 " + tail + L"4");
}

TEST(DocReaderIS, AnItemWhoseLayoutChangesGetsTheFieldsOfItsNewLayout)
{
    // A scan adds a driver's group to an item after it was indexed once: its next document
    // has the new group's fields, and its values.
    auto item = std::make_shared<CIndexedItem>(
        5, std::vector<SAttrInfo>{Info(L"SDAAls", ISATTR_STRING, 2)},
        std::vector<CVQISAttributePtr>{attrtest::MakeAttr<CVQISAttrString>(L"SDAAls", std::wstring(L"a.mp3")),
                                       attrtest::MakeAttr<CVQISAttrString>(L"MpTitle", std::wstring(L"Song"))});
    CDocReaderISImpl before(item, {});
    // MpTitle has a value already but is not described yet, so only SDAAls and IS_ID count.
    ASSERT_EQ(before.GetFieldCount(), 2u);
    // The item keeps its identity and its id; only its descriptions change. Fields remembered per
    // item would be out of date for the next reader.
    item->SetInfos({Info(L"SDAAls", ISATTR_STRING, 2), Info(L"MpTitle", ISATTR_STRING, 2)});
    CDocReaderISImpl after(item, {});
    ASSERT_EQ(after.GetFieldCount(), 3u);
    EXPECT_EQ(after.GetFieldInfo(1)->name, L"MpTitle");
    VARIANT value;
    ASSERT_EQ(after.GetFieldValue(1, value), S_OK);
    EXPECT_EQ(Text(value), L"Song");
    // The new field pushes IS_ID from index 1 to 2, so an index is good only for the reader it was
    // obtained from.
    ASSERT_EQ(after.GetFieldValue(2, value), S_OK);
    EXPECT_EQ(Text(value), L"5");
    // The reader made before keeps the fields it was made with.
    EXPECT_EQ(before.GetFieldCount(), 2u);
    EXPECT_EQ(before.GetFieldInfo(1)->name, L"IS_ID");
}

TEST(QueryTermModifierQB, CategoryNamesBecomeIdsInTheCategoryFieldOnly)
{
    // Two names differ only in case. Names are compared without regard to case and the first one
    // visited wins, so "Music" gives 9 and not 11.
    const std::vector<std::pair<std::uint64_t, std::wstring>> tree{{3, L"Films"}, {9, L"MUSIC"}, {11, L"music"}};
    int walks = 0;
    CVQQueryTermModifierQBImpl modifier([&](const auto& visit) {
        ++walks;
        for (const auto& [id, name] : tree) {
            // The visitor returns false once it needs no more categories, and the walk has to stop
            // there.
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
        // Preset so that a declined term can be seen to leave the output alone. A category name
        // that is not in the tree is not declined: it is answered with true.
        std::wstring output = L"unchanged";
        EXPECT_EQ(modifier.ModifyTerm(c.field, c.text, output), c.answer);
        EXPECT_EQ(output, c.output);
    }
    // Five of the seven rows name IS_CTG and each walks the tree once, with nothing kept between
    // terms. The other two, among them the field name in lower case, are declined without a walk.
    EXPECT_EQ(walks, 5);
}

} // namespace
