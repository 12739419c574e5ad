// The data set of a report over a real catalogue: field values by name, and the rows of
// chosen items through the item group's filter.

#include "services/groups/CVQISGroupsManager.h"
#include "services/reports/CFRISDataSetEventsImpl.h"
#include "services/reports/CFldTextGenFactCacheImpl.h"
#include "services/reports/ReportDataSet.h"

#include "model/displayfields/FieldTextGenCreators.h"
#include "model/formatters/ISAttrConvert.h"
#include "model/helpers/ISAttrHelpers.h"
#include "testsupport/model/AttrGroupTestProviders.h"
#include "testsupport/services/ReportTestItems.h"

#include <gtest/gtest.h>

namespace {

using ISReport::CFRISDataSetEventsImpl;
using ISReport::CFldTextGenFactCacheImpl;


class ReportDataSet : public ReportCatalogTest {
protected:
    void SetUp() override
    {
        Create();
        folder = MakeFolder(Root(), L"Music");
        song = MakeReportTestItem(*this, folder, L"song.mp3", L"DrvMp3", [](CVQISImpl& item) {
            PutISStringAttr(item, L"MpTitle", L"Blue");
            PutISLongAttr(item, L"MpYr", -1999);
            PutISDwordAttr(item, L"MpLen", 245);
            item.SetAttribute(attrtest::MakeBlob(L"MpCmt", {1, 2, 3}));
        });
        document = MakeReportTestItem(*this, folder, L"notes.txt", L"DrvTestReportFile", [](CVQISImpl& item) {
            PutISUInt64Attr(item, L"FileSize", 123456);
            PutISDateAttr(item, L"ModDate", kReportTestModified);
        });
        inner = MakeFolder(folder, L"Live");
        live = MakeReportTestItem(*this, inner, L"live.mp3", L"DrvMp3");
    }

    // The events over a cursor standing on the item.
    std::shared_ptr<CFRISDataSetEventsImpl> EventsOn(const CVQISPtr& item)
    {
        auto col = std::make_shared<CVQISCol>();
        col->Add(item);
        auto events = std::make_shared<CFRISDataSetEventsImpl>();
        events->Init(MakeReportItemsCursor(col, false, nullptr, Module()), std::make_shared<CFldTextGenFactCacheImpl>());
        EXPECT_EQ(events->OnFirst(), S_OK);
        return events;
    }

    // The aliases of every row, first to last.
    std::vector<std::wstring> Rows(const std::vector<CVQISPtr>& items, bool includeSubitems, const CVQISFilterPtr& filter)
    {
        auto col = std::make_shared<CVQISCol>();
        for (const auto& item : items)
            col->Add(item);
        CFRISDataSetEventsImpl events;
        events.Init(MakeReportItemsCursor(col, includeSubitems, filter, Module()),
                    std::make_shared<CFldTextGenFactCacheImpl>());
        std::vector<std::wstring> rows;
        events.OnFirst();
        VARIANT_BOOL eof = VARIANT_FALSE;
        while (events.OnCheckEOF(&eof) == S_OK && eof == VARIANT_FALSE && rows.size() < 100) {
            VARIANT value;
            EXPECT_EQ(events.OnGetValue(qbwin::MakeVariantBstr(L"SDAAls"), &value), S_OK);
            rows.push_back(value.bstrVal);
            events.OnNext();
        }
        return rows;
    }

    CVQISFilterPtr GroupFilter(std::uint32_t id)
    {
        CVQISGroupsManager groups;
        groups.FillDefault();
        CVQISGroupPtr group;
        EXPECT_TRUE(groups.FindById(id, group));
        CVQISFilterPtr filter;
        return group ? group->GetFilter(filter) : nullptr;
    }

    CVQISPtr folder, song, document, inner, live;
};

TEST_F(ReportDataSet, FieldsGiveTheirTypedValues)
{
    DATE modified = 0;
    ASSERT_TRUE(UnixTimeToLocalOleDate(kReportTestModified, modified));
    const std::wstring sizeText = CreateFieldTextGenFileSizeFmt()->GetText(document);
    ASSERT_FALSE(sizeText.empty());
    ASSERT_NE(sizeText, L"123456");

    struct Case {
        const char* what;
        CVQISPtr* item;
        const wchar_t* field;
        HRESULT result;
        VARIANT value; // VT_ERROR: the out value must stay untouched
    };
    const VARIANT untouched = [] {
        VARIANT v;
        v.vt = VT_ERROR;
        v.scode = 0x1234;
        return v;
    }();
    const Case cases[] = {
        {"alias", &song, L"SDAAls", S_OK, qbwin::MakeVariantBstr(L"song.mp3")},
        {"unknown name", &song, L"NoSuchField", E_FAIL, untouched},
        {"attribute name in another case", &song, L"sdaals", E_FAIL, untouched},
        {"computed name in another case", &document, L"rptfldcustfilesize", E_FAIL, untouched},
        {"size attribute", &document, L"FileSize", S_OK, qbwin::MakeVariantUI8(123456)},
        {"size field", &document, L"RptFldCustFileSize", S_OK, qbwin::MakeVariantBstr(sizeText)},
        {"date", &document, L"ModDate", S_OK, qbwin::MakeVariantDate(modified)},
        {"Long attribute", &song, L"MpYr", S_OK, qbwin::MakeVariantI4(-1999)},
        {"BLOB attribute", &song, L"MpCmt", E_FAIL, untouched},
        {"Dword attribute", &song, L"MpLen", S_OK, qbwin::MakeVariantUI4(245)},
        {"attribute the item lacks", &document, L"MpTitle", E_INVALIDARG, untouched},
        {"type text", &song, L"RptFldCustFileType", S_OK, qbwin::MakeVariantBstr(L"MP3 audio")},
        {"catalogue folder", &live, L"RptFldCustCatParentLocation", S_OK,
         qbwin::MakeVariantBstr(CreateFieldTextGenCatLocation(1)->GetText(live))},
        {"empty computed text", &song, L"RptFldCustWLinkHyperlink", S_OK, qbwin::MakeVariantNull()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto events = EventsOn(*c.item);
        VARIANT value = untouched;
        EXPECT_EQ(events->OnGetValue(qbwin::MakeVariantBstr(c.field), &value), c.result);
        EXPECT_TRUE(qbwin::VariantEqual(value, c.value)) << "vt " << value.vt;
    }
}

TEST_F(ReportDataSet, ValuesRefuseANullOutAndANonTextName)
{
    auto events = EventsOn(song);
    EXPECT_EQ(events->OnGetValue(qbwin::MakeVariantBstr(L"SDAAls"), nullptr), E_INVALIDARG);
    VARIANT value;
    EXPECT_EQ(events->OnGetValue(qbwin::MakeVariantI4(5), &value), E_FAIL);
    EXPECT_EQ(events->OnCheckEOF(nullptr), E_INVALIDARG);
}

TEST_F(ReportDataSet, TheCacheKeepsOneGeneratorPerName)
{
    CFldTextGenFactCacheImpl cache;
    CVQISFieldTextGenPtr first, second, other;
    ASSERT_TRUE(cache.GetGenerator(L"RptFldCustFileSize", first));
    ASSERT_TRUE(cache.GetGenerator(L"RptFldCustFileSize", second));
    EXPECT_EQ(first, second);
    ASSERT_TRUE(cache.GetGenerator(L"FileSize", other));
    EXPECT_NE(first, other);
    CVQISFieldTextGenPtr none;
    EXPECT_FALSE(cache.GetGenerator(L"Filesize", none));
    EXPECT_FALSE(none);
}

TEST_F(ReportDataSet, RowsFollowSubitemsAndTheGroupFilter)
{
    using Aliases = std::vector<std::wstring>;
    // The folder and everything below it, breadth first.
    EXPECT_EQ(Rows({folder}, true, nullptr), (Aliases{L"Music", L"song.mp3", L"notes.txt", L"Live", L"live.mp3"}));
    // Only what passes the audio group's filter.
    EXPECT_EQ(Rows({folder}, true, GroupFilter(kISGroupAudio)), (Aliases{L"song.mp3", L"live.mp3"}));
    // Without subitems at most the chosen item, as far as it passes.
    EXPECT_EQ(Rows({folder}, false, nullptr), (Aliases{L"Music"}));
    EXPECT_EQ(Rows({folder}, false, GroupFilter(kISGroupAudio)), Aliases{});
    EXPECT_EQ(Rows({song, document}, false, GroupFilter(kISGroupAudio)), (Aliases{L"song.mp3"}));
}

TEST_F(ReportDataSet, AnEmptySetIsAtItsEndAtOnce)
{
    for (const bool withItems : {false, true}) {
        SCOPED_TRACE(withItems);
        auto col = std::make_shared<CVQISCol>();
        if (withItems)
            col->Add(document); // rejected by the filter
        CFRISDataSetEventsImpl events;
        events.Init(MakeReportItemsCursor(col, true, GroupFilter(kISGroupAudio), Module()),
                    std::make_shared<CFldTextGenFactCacheImpl>());
        events.OnFirst();
        VARIANT_BOOL eof = VARIANT_FALSE;
        EXPECT_EQ(events.OnCheckEOF(&eof), S_OK);
        EXPECT_EQ(eof, VARIANT_TRUE);
        VARIANT value;
        EXPECT_TRUE(FAILED(events.OnGetValue(qbwin::MakeVariantBstr(L"SDAAls"), &value)));
    }
}

TEST_F(ReportDataSet, PreviousOnTheFirstRowReportsThePlaceBeforeIt)
{
    auto col = std::make_shared<CVQISCol>();
    col->Add(song);
    col->Add(document);
    CFRISDataSetEventsImpl events;
    events.Init(MakeReportItemsCursor(col, false, nullptr, Module()), std::make_shared<CFldTextGenFactCacheImpl>());
    ASSERT_EQ(events.OnFirst(), S_OK);
    ASSERT_EQ(events.OnNext(), S_OK);
    VARIANT value;
    ASSERT_EQ(events.OnGetValue(qbwin::MakeVariantBstr(L"SDAAls"), &value), S_OK);
    EXPECT_EQ(value.bstrVal, L"notes.txt");
    // Back on the first row, the value follows the row.
    ASSERT_EQ(events.OnPrior(), S_OK);
    ASSERT_EQ(events.OnGetValue(qbwin::MakeVariantBstr(L"SDAAls"), &value), S_OK);
    EXPECT_EQ(value.bstrVal, L"song.mp3");
    EXPECT_EQ(events.OnPrior(), kISCursorEnd);
}

} // namespace
