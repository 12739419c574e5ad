/*
 * Checks which name and value rows come out for a catalogue item, first the rows that follow from
 * the item's driver, then single rows asked for by attribute name. SetUp fills a catalogue and
 * keeps the keys of its items; a test turns a key into an item with Load and hands it to a
 * CExtractISPropStrings of its own. Expected row names mostly come from the attribute registry
 * through NameOf, so a changed display name breaks no test, while values are literals that must
 * match what was stored.
 */
#include "app/itemtext/CExtractISPropStrings.h"

#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "model/helpers/ISAttrHelpers.h"
#include "platform/win/StrConv.h"
#include "testsupport/services/ItemListCatalog.h"

#include <gtest/gtest.h>

using namespace QBUI;

namespace {

class ItemPropStringsTest : public ReportCatalogTest {
protected:
    void SetUp() override
    {
        ids = BuildItemListCatalog(*this);
    }
    // A failed read is reported with the global error's text but does not stop the test, so the
    // returned pointer can be empty.
    CVQISPtr Load(const SISKey& key)
    {
        CVQISPtr item;
        EXPECT_EQ(Module()->GetIS(static_cast<ULONGLONG>(key.id), item), S_OK)
            << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
        return item;
    }
    // A null display name becomes an empty string, because a std::wstring cannot be built from
    // null.
    static std::wstring NameOf(const wchar_t* attr)
    {
        SAttrInfo info;
        EXPECT_TRUE(GetAttrInfoRegistry().GetAttrInfo(attr, &info)) << qbwin::WideToUtf8(attr);
        return info.pszDisplayName ? info.pszDisplayName : L"";
    }

    SItemListCatalog ids;
};

struct SKindCase {
    const char* label;
    // A pointer to member, so the table names a key without holding one; ids.*c.item fetches it
    // from the fixture.
    SISKey SItemListCatalog::*item;
    // Attribute whose display name heads the row, or null for the dimensions row.
    std::vector<std::pair<const wchar_t*, std::wstring>> rows;
};

TEST_F(ItemPropStringsTest, KindRowsFollowTheItemsDriverInOrder)
{
    const std::wstring none = L"(none)";
    const SKindCase cases[] = {
        {"audio CD track without attributes", &SItemListCatalog::track,
         {{L"MpTitle", none}, {L"MpAlb", none}, {L"MpArt", none}, {L"MpLen", none}, {L"MpBtr", none}}},
        {"video: length before its dimensions", &SItemListCatalog::clip, {{L"VidLen", L""}, {nullptr, L"320x240"}}},
        {"picture: dimensions before the bit depth", &SItemListCatalog::photo, {{nullptr, L"640x480"}, {L"ImgBPP", L"24"}}},
        {"document: no kind rows", &SItemListCatalog::readme, {}},
        {"folder: no kind rows", &SItemListCatalog::albums, {}},
    };
    CExtractISPropStrings strings;
    for (const SKindCase& c : cases) {
        SCOPED_TRACE(c.label);
        SISPropStringArray rows;
        strings.AppendISKindPropStrings(Load(ids.*c.item), rows);
        // Must stop the case on a mismatch, since the loop below indexes c.rows by the count of
        // rows.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& [attr, value] = c.rows[i];
            EXPECT_EQ(rows[i].name, attr ? NameOf(attr) : L"Dimensions") << i;
            // An empty expected value asks only for some text: the clip's VidLen row must be
            // filled, in whatever form, while its dimensions must read exactly 320x240.
            if (!value.empty()) {
                EXPECT_EQ(rows[i].value, value) << i;
            } else {
                EXPECT_FALSE(rows[i].value.empty()) << i;
            }
        }
    }
}

TEST_F(ItemPropStringsTest, MusicRowsCarryTheirValues)
{
    CExtractISPropStrings strings;
    SISPropStringArray rows;
    strings.AppendISKindPropStrings(Load(ids.song), rows);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].value, L"Morning Song");
    EXPECT_EQ(rows[1].value, L"Brook");
    EXPECT_EQ(rows[2].value, L"The Quills");
    EXPECT_EQ(rows[4].value, L"(none)");  // the MP3 driver has no bit rate here
}

TEST_F(ItemPropStringsTest, AnImageWithoutWidthHasNoDimensionsRowButItsBitDepth)
{
    // Only a height of 10 and a depth of 8 are stored, so the dimensions row that leads for the
    // photo drops out and the depth moves up to index 0.
    CVQISPtr flat = MakeReportTestItem(*this, Root(), L"flat.png", L"DrvImg", [](CVQISImpl& made) {
        PutISWordAttr(made, L"ImgY", 10);
        PutISWordAttr(made, L"ImgBPP", 8);
    });
    ASSERT_TRUE(flat);
    CExtractISPropStrings strings;
    SISPropStringArray rows;
    strings.AppendISKindPropStrings(flat, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, NameOf(L"ImgBPP"));
    EXPECT_EQ(rows[0].value, L"8");
}

TEST_F(ItemPropStringsTest, OnlyRegisteredNamesGiveRowsAndEachGeneratorIsMadeOnce)
{
    CExtractISPropStrings strings;
    const std::size_t seeded = strings.GetCachedCount();
    EXPECT_EQ(seeded, 1u);  // the categories row
    CVQISPtr photo = Load(ids.photo);
    struct SCase {
        const wchar_t* attr;
        bool found;
        std::size_t cached;
    } cases[] = {
        {L"SDADesc", true, seeded + 1},
        {L"SDADesc", true, seeded + 1},  // the same generator again
        {L"sdadesc", false, seeded + 1}, // names compare with case
        {L"NoSuchAttr", false, seeded + 1},
        {L"SDACtg", true, seeded + 1},   // seeded, not looked up
    };
    // The cases build on each other: the first SDADesc raises the count from 1 to 2, and neither a
    // repeat nor a failed lookup may raise it again.
    for (const SCase& c : cases) {
        SISPropString row;
        EXPECT_EQ(strings.GetISPropString(photo, c.attr, row), c.found) << qbwin::WideToUtf8(c.attr);
        EXPECT_EQ(strings.GetCachedCount(), c.cached) << qbwin::WideToUtf8(c.attr);
    }
    SISPropString row;
    ASSERT_TRUE(strings.GetISPropString(photo, L"SDADesc", row));
    EXPECT_EQ(row.value, L"Harbour at dawn");
    // The generator kept from the photo now serves another item, and nothing of the photo's text
    // may remain in the reused row.
    ASSERT_TRUE(strings.GetISPropString(Load(ids.song), L"SDADesc", row));
    EXPECT_EQ(row.value, L"(none)");
    ASSERT_TRUE(strings.GetISPropString(photo, L"SDACtg", row));
    EXPECT_EQ(row.name, L"Categories");
}

} // namespace
