#include "model/access/CAccessorFactory.h"
#include "model/attributes/ISAttributes.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/categories/CISCtgIconHelper.h"
#include "model/categories/CVQISCtgColWeak.h"
#include "model/sorting/ISSort.h"
#include "model/displayfields/CVQCoreTables.h"
#include "model/displayfields/DisplayFieldRegistration.h"
#include "model/displayfields/FieldTextGenCreators.h"
#include "model/displayfields/ISOriginTexts.h"
#include "model/formatters/AttrFormatterRegistration.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "testsupport/model/CAccessorTestDouble.h"
#include "testsupport/model/CCategoriesTestDouble.h"
#include "testsupport/model/CISPDTestDouble.h"
#include "testsupport/model/CISTreeTestBuilder.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using attrtest::MakeAttr;

// The attributes of the media, image and web-link drivers that the fields show.
std::vector<attrtest::SAttrDecl> MediaAttrs()
{
    return {{L"MpLen", ISATTR_DWORD},  {L"VidLen", ISATTR_DWORD}, {L"MpBtr", ISATTR_LONG},
            {L"MpYr", ISATTR_WORD},    {L"MpArt", ISATTR_STRING}, {L"ImgX", ISATTR_WORD},
            {L"ImgY", ISATTR_WORD},    {L"ImgBPP", ISATTR_WORD},  {L"WLnkURL", ISATTR_STRING}};
}

class DisplayFieldsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
        RegisterAttrFormatters();
        RegisterInfOriginFactories();
        RegisterTestAccessors();
        GetCoreTables().CreateMembers();
        RegisterDisplayFields();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    static const SVQISPropDispInfo& Field(int id)
    {
        const SVQISPropDispInfo* info = nullptr;
        VQVerify(GetCoreTables().GetDispInfoStorage()->Find(id, info));
        return *info;
    }

    // A stored file on the disc with the given attributes. The media group is attached
    // only when one of them is a media attribute: the attributes of a group are there
    // (null) even when they were never set.
    CVQISImplExPtr File(const std::wstring& name, const std::vector<CVQISAttributePtr>& attrs = {})
    {
        auto item = tree.Add(disc->GetID(), name);
        item->AddISPD(m_fileDriver);
        const auto media = MediaAttrs();
        const bool needsMedia = std::any_of(attrs.begin(), attrs.end(), [&](const CVQISAttributePtr& attr) {
            return std::any_of(media.begin(), media.end(), [&](const auto& d) { return d.name == attr->GetName(); });
        });
        if (needsMedia) {
            std::shared_ptr<CVQAttrGroupI> group;
            VQVerify(SUCCEEDED(m_media.CreateAttrGroup(group)));
            item->AddAttrGroup(group);
        }
        for (const CVQISAttributePtr& attr : attrs)
            VQVerify(item->PutAttribute(attr));
        return item;
    }

    static CVQISAttributePtr Null(CVQISAttributePtr attr)
    {
        attr->SetNull(true);
        return attr;
    }

    attrtest::CTestProvider m_media{L"MediaProv", 0x4944454D, MediaAttrs(), 0x0100, false};
    std::shared_ptr<CISPDTestDouble> m_fileDriver = [] {
        auto d = std::make_shared<CISPDTestDouble>(L"DrvFSFile", std::vector<std::pair<std::wstring, std::uint32_t>>{});
        d->typeText = L"File";
        return d;
    }();
    CISTreeTestBuilder tree;
    CVQISImplExPtr root = tree.Add(0, L"");
    CVQISImplExPtr disc = [this] {
        auto d = tree.Add(root->GetID(), L"", VQAcc::kAccFS);
        tree.SetOrigin(d, CVQInfOriginFSImpl(0xABCD1234, 3, L"/media/user/DISC/", L"DISC"));
        tree.SetAlias(d, L"Holiday disc");
        return d;
    }();
};

TEST_F(DisplayFieldsTest, StorageHoldsTheFieldTable)
{
    const SVQISPropDispInfo* info = nullptr;
    EXPECT_FALSE(GetCoreTables().GetDispInfoStorage()->Find(13, info));
    EXPECT_EQ(GetCoreTables().GetVersion(), 0x0200);
    // Attribute fields take the registry's texts, computed fields their string ids.
    EXPECT_EQ(Field(kFieldFileSize).title, L"Size");
    EXPECT_EQ(Field(kFieldFileSize).description, L"Size of the file in bytes");
    EXPECT_EQ(Field(kFieldAlias).title, L"Name");
    EXPECT_TRUE(Field(kFieldAlias).description.empty());
    EXPECT_EQ(Field(kFieldMusicYear).title, L"Year");
    EXPECT_EQ(Field(kFieldMusicYear).description, L"Year of release");
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}) {
        ASSERT_TRUE(GetCoreTables().GetDispInfoStorage()->Find(id, info)) << id;
        EXPECT_EQ(info->id, id);
        EXPECT_NE(info->textGen, nullptr);
        EXPECT_NE(info->comparer, nullptr);
        EXPECT_FALSE(info->title.empty()) << id;
    }
}

TEST_F(DisplayFieldsTest, RegistrationReplacesLeavesOutAndNamesMissingTexts)
{
    CVQISPropDispInfoStorage storage;
    storage.RegisterField(40, CreateFieldTextGenISAlias(), true, 5061, 0);
    storage.RegisterField(40, CreateFieldTextGenPicSize(), true, 5080, 0);
    const SVQISPropDispInfo* info = nullptr;
    ASSERT_TRUE(storage.Find(40, info));
    EXPECT_EQ(info->title, L"Picture size");

    storage.RegisterAttrField(41, L"NoSuchAttr");
    EXPECT_FALSE(storage.Find(41, info));

    try {
        storage.RegisterField(42, CreateFieldTextGenISAlias(), true, 99991, 0);
        FAIL() << "a missing title must be reported";
    } catch (const CVQError& e) {
        EXPECT_NE(e.GetDescription().find(L"99991"), std::wstring::npos) << e.what();
    }
    EXPECT_FALSE(storage.Find(42, info));
}

TEST_F(DisplayFieldsTest, FieldTexts)
{
    auto song = File(L"song.mp3", {MakeAttr<CVQISAttrDword>(L"MpLen", 205u), MakeAttr<CVQISAttrDword>(L"VidLen", 9u),
                                   MakeAttr<CVQISAttrLong>(L"MpBtr", 192), MakeAttr<CVQISAttrWord>(L"MpYr", 1999),
                                   MakeAttr<CVQISAttrUInt64>(L"FileSize", 2048u)});
    auto picture = File(L"p.png", {MakeAttr<CVQISAttrWord>(L"ImgX", 640), MakeAttr<CVQISAttrWord>(L"ImgY", 480)});
    auto half = File(L"h.png", {MakeAttr<CVQISAttrWord>(L"ImgX", 640)});
    auto video = File(L"v.avi", {MakeAttr<CVQISAttrDword>(L"VidLen", 3600u)});
    auto link = File(L"link", {MakeAttr<CVQISAttrString>(L"WLnkURL", std::wstring(L"http://x/?a=1&b=\"><script>"))});
    auto plain = File(L"plain.txt");
    tree.SetAlias(plain, L"Plain text");

    struct Case {
        int field;
        CVQISImplExPtr item;
        std::wstring text;
    };
    const Case cases[] = {
        {kFieldAlias, plain, L"Plain text"},
        {kFieldAlias, song, L"song.mp3"},
        {kFieldFileType, song, L"File"},
        {kFieldFileSize, song, GetISAttrText(song, L"FileSize")},
        {kFieldPictureSize, picture, L"640x480"},
        {kFieldPictureSize, half, L""},
        {kFieldMediaLength, song, L"03:25"},
        {kFieldMediaLength, video, L"1:00:00"},
        {kFieldMediaLength, plain, L""},
        {kFieldMusicYear, song, L"1999"},
        {kFieldWebLink, link, L"http://x/?a=1&b=\"><script>"},
        {kFieldCatalogPath, song, L"Holiday disc/song.mp3"},
        {kFieldCatalogFolder, song, L"Holiday disc/"},
        {kFieldMediumPath, song, L"/media/user/DISC/song.mp3"},
        {kFieldMediumFolder, song, L"/media/user/DISC"},
        {kFieldSourceDisc, song, L"Holiday disc"},
        {kFieldSourceLabel, song, L"DISC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Field(c.field).textGen->GetText(c.item), c.text) << "field " << c.field << " of " << c.item->GetID();

    // The anchor escapes the address in its target and its text.
    EXPECT_EQ(CreateFieldTextGenHyperLink()->GetText(link),
              L"<a href=\"http://x/?a=1&amp;b=&quot;&gt;&lt;script&gt;\">http://x/?a=1&amp;b=&quot;&gt;&lt;script&gt;</a>");
    EXPECT_EQ(CreateFieldTextGenHyperLink()->GetText(plain), L"");
    // A link whose address is null still is a link.
    auto nullLink = File(L"null link", {Null(MakeAttr<CVQISAttrString>(L"WLnkURL", std::wstring(L"x")))});
    EXPECT_EQ(CreateFieldTextGenHyperLink()->GetText(nullLink), L"<a href=\"\"></a>");

    // A web link's password is kept in the item but never shown, in the anchor either.
    auto secret = File(L"secret", {MakeAttr<CVQISAttrString>(L"WLnkURL", std::wstring(L"ftp://joe:s3cret@host/pub"))});
    EXPECT_EQ(CreateFieldTextGenHyperLink()->GetText(secret),
              L"<a href=\"ftp://joe:***@host/pub\">ftp://joe:***@host/pub</a>");
    EXPECT_EQ(Field(kFieldWebLink).textGen->GetText(secret).find(L"s3cret"), std::wstring::npos);

    // An item outside any scanned disc has no medium, no source disc.
    auto loose = tree.Add(root->GetID(), L"loose");
    EXPECT_EQ(Field(kFieldSourceDisc).textGen->GetText(loose), L"");
    EXPECT_EQ(Field(kFieldMediumPath).textGen->GetText(loose), L"");
}

TEST_F(DisplayFieldsTest, ValuesOfGenerators)
{
    auto zeroYear = File(L"z", {MakeAttr<CVQISAttrWord>(L"MpYr", 0)});
    auto year = File(L"y", {MakeAttr<CVQISAttrWord>(L"MpYr", 2001)});
    auto none = File(L"n");
    RKAttrVariant value;
    auto musicYear = CreateFieldTextGenMusYear();
    EXPECT_EQ(musicYear->GetValue(none, value), E_INVALIDARG);
    ASSERT_EQ(musicYear->GetValue(zeroYear, value), S_OK);
    EXPECT_EQ(value.index(), RKAV_NULL);
    ASSERT_EQ(musicYear->GetValue(year, value), S_OK);
    EXPECT_EQ(value, RKAttrVariant(std::uint16_t{2001}));

    auto alias = CreateFieldTextGenISAlias();
    ASSERT_EQ(alias->GetValue(year, value), S_OK);
    EXPECT_EQ(value, RKAttrVariant(std::wstring(L"y")));
    ASSERT_EQ(CreateFieldTextGenPicSize()->GetValue(year, value), S_OK);
    EXPECT_EQ(value.index(), RKAV_NULL);
}

int Sign(int v) { return (v > 0) - (v < 0); }

// A case whose sort keys order as the comparer does.
constexpr int kSameAsCompare = 2;

TEST_F(DisplayFieldsTest, Comparers)
{
    using Attrs = std::vector<CVQISAttributePtr>;
    auto longs = [](int v) { return Attrs{MakeAttr<CVQISAttrLong>(L"MpBtr", v)}; };
    auto length = [](DWORD v) { return Attrs{MakeAttr<CVQISAttrDword>(L"MpLen", v)}; };
    auto desc = [](const wchar_t* v) { return Attrs{MakeAttr<CVQISAttrString>(L"SDADesc", std::wstring(v))}; };
    auto year = [](WORD v) { return Attrs{MakeAttr<CVQISAttrWord>(L"MpYr", v)}; };
    struct Case {
        int field;
        std::wstring nameA;
        Attrs a;
        std::wstring nameB;
        Attrs b;
        int sign;
        // The order of the two items' sort keys, where it is not the comparer's.
        int keySign = kSameAsCompare;
    };
    const Case cases[] = {
        // Bit rates (Longs) and media lengths order by number, not as equal or as text.
        {kFieldBitRate, L"a", longs(128), L"b", longs(320), -1},
        {kFieldBitRate, L"a", longs(320), L"b", longs(-1), 1},
        {kFieldBitRate, L"a", {}, L"b", longs(0), -1},
        {kFieldBitRate, L"a", {Null(MakeAttr<CVQISAttrLong>(L"MpBtr", 5))}, L"b", longs(0), -1},
        {kFieldMediaLength, L"a", length(3600), L"b", length(3599), 1},
        {kFieldMediaLength, L"a", length(205), L"b", length(720), -1},
        {kFieldMediaLength, L"a", {MakeAttr<CVQISAttrDword>(L"VidLen", 50u)}, L"b", length(60), -1},
        {kFieldMediaLength, L"a", {}, L"b", length(0), -1},
        // File types by extension without case; the names play no part.
        {kFieldFileType, L"a.TXT", {}, L"b.txt", {}, 0},
        {kFieldFileType, L"a.doc", {}, L"b.txt", {}, -1},
        {kFieldFileType, L"noext", {}, L"b.txt", {}, -1},
        // Text fields: a null description is equal to anything, an empty one comes first.
        // (The keys, a strict weak order, put no text before the texts.)
        {kFieldDescription, L"a", {Null(MakeAttr<CVQISAttrString>(L"SDADesc", std::wstring(L"z")))}, L"b", desc(L"x"), 0, -1},
        {kFieldDescription, L"a", desc(L""), L"b", desc(L"x"), -1},
        {kFieldDescription, L"a", desc(L"Apple"), L"b", desc(L"apple"), 0},
        {kFieldDescription, L"a", desc(L"b"), L"b", desc(L"A"), 1},
        {kFieldAlias, L"Zed", {}, L"alpha", {}, 1},
        // Music years: no year, then year 0 (unknown), then the years.
        {kFieldMusicYear, L"a", {}, L"b", year(0), -1},
        {kFieldMusicYear, L"a", year(0), L"b", year(1990), -1},
        {kFieldMusicYear, L"a", year(2005), L"b", year(1990), 1},
        // Values: sizes and dates by value.
        {kFieldFileSize, L"a", {MakeAttr<CVQISAttrUInt64>(L"FileSize", 10u)}, L"b",
         {MakeAttr<CVQISAttrUInt64>(L"FileSize", 9u)}, 1},
        {kFieldModDate, L"a", {MakeAttr<CVQISAttrDate>(L"ModDate", 100)}, L"b",
         {MakeAttr<CVQISAttrDate>(L"ModDate", 100)}, 0},
        {kFieldPictureSize, L"a", {}, L"b", {}, 0},
    };
    for (const Case& c : cases) {
        auto a = File(c.nameA, c.a);
        auto b = File(c.nameB, c.b);
        CVQISFieldCompareI& comparer = *Field(c.field).comparer;
        EXPECT_EQ(Sign(comparer.Compare(a, b)), c.sign) << "field " << c.field << ": " << c.nameA << " / " << c.nameB;
        EXPECT_EQ(Sign(comparer.Compare(b, a)), -c.sign) << "field " << c.field << " reversed";
        SISFieldSortKey keyA;
        SISFieldSortKey keyB;
        ASSERT_TRUE(comparer.ReadSortKey(a, keyA) && comparer.ReadSortKey(b, keyB)) << "field " << c.field;
        const int keySign = c.keySign == kSameAsCompare ? c.sign : c.keySign;
        EXPECT_EQ(Sign(CompareSortKeys(keyA, keyB)), keySign) << "field " << c.field << " keys: " << c.nameA << " / " << c.nameB;
        EXPECT_EQ(Sign(CompareSortKeys(keyB, keyA)), -keySign) << "field " << c.field << " keys reversed";
    }
}

TEST_F(DisplayFieldsTest, SortingByMediaLengthFollowsDurations)
{
    std::vector<CVQISPtr> rows = {File(L"hour", {MakeAttr<CVQISAttrDword>(L"MpLen", 3600u)}),
                                  File(L"short", {MakeAttr<CVQISAttrDword>(L"MpLen", 205u)}),
                                  File(L"none"),
                                  File(L"long", {MakeAttr<CVQISAttrDword>(L"MpLen", 3599u)})};
    std::vector<int> order;
    ASSERT_TRUE(GetISSortOrderByField(rows, *Field(kFieldMediaLength).comparer, true, order));
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 0}));
}

TEST_F(DisplayFieldsTest, OriginTexts)
{
    auto file = File(L"a.txt");
    SISOriginTexts texts;
    ASSERT_TRUE(GetISOriginTexts(file, texts));
    EXPECT_EQ(texts.ownerName, L"Holiday disc");
    EXPECT_EQ(texts.label, L"DISC");
    EXPECT_FALSE(texts.serial.empty());
    EXPECT_FALSE(texts.driveKind.empty());

    SISOriginTexts untouched;
    untouched.label = L"keep";
    EXPECT_FALSE(GetISOriginTexts(tree.Add(root->GetID(), L"loose"), untouched));
    EXPECT_EQ(untouched.label, L"keep");
}

TEST_F(DisplayFieldsTest, CategoriesColumnNamesTheItemsCategoriesSorted)
{
    auto categories = std::make_shared<qbtest::CCategoriesDouble>();
    tree.module->categories = categories;
    auto song = File(L"song.mp3");
    CVQISCtgColWeak col;
    ASSERT_TRUE(col.Add(categories->Make(3, L"gamma")));
    ASSERT_TRUE(col.Add(categories->Make(1, L"Alpha")));
    ASSERT_TRUE(col.Add(categories->Make(2, L"beta")));
    CISCtgIconHelper(song).SetCategories(col);

    EXPECT_EQ(Field(kFieldCategories).title, L"Categories");
    EXPECT_EQ(Field(kFieldCategories).textGen->GetText(song), L"Alpha; beta; gamma");
    // A category deleted since is left out; an item in none shows nothing.
    categories->byId.erase(2);
    EXPECT_EQ(Field(kFieldCategories).textGen->GetText(song), L"Alpha; gamma");
    EXPECT_EQ(Field(kFieldCategories).textGen->GetText(File(L"plain.txt")), L"");
}

} // namespace
