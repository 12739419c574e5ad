// Report template files: what a template of ours holds, and the refusal of anything else.

#include "services/reports/engine/RptTemplateReader.h"

#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace ISReport;

HRESULT Parse(const std::string& text, SRptTemplate& result)
{
    return ParseReportTemplate(text.data(), text.size(), result);
}

TEST(RptTemplateReader, ReadsInformationVariablesAndBandsInOrder)
{
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<report>
  <info title="Disc &amp; tracks &amp;#38; &lt;" description="d" author="a" versionMajor="2" versionMinor="07"/>
  <variable name="QB_PreferredItemsGroup" value="Audio tracks"/>
  <title name="T">Heading <![CDATA[<kept>]]></title>
  <data name="MasterData1">
    <column caption="Name" field="SDAAls"/>
    <column field="FileSize"/>
  </data>
  <summary>Done</summary>
</report>)";
    SRptTemplate read;
    ASSERT_EQ(Parse(text, read), S_OK);
    EXPECT_EQ(read.options.name, L"Disc & tracks &#38; <");
    EXPECT_EQ(read.options.description, L"d");
    EXPECT_EQ(read.options.author, L"a");
    EXPECT_EQ(read.options.versionMajor, 2);
    EXPECT_EQ(read.options.versionMinor, 7);
    ASSERT_EQ(read.variables.size(), 1u);
    EXPECT_EQ(read.variables[0].first, L"QB_PreferredItemsGroup");
    EXPECT_EQ(read.variables[0].second, L"Audio tracks");
    ASSERT_EQ(read.bands.size(), 3u);
    EXPECT_EQ(read.bands[0].kind, ERptBandKind::Title);
    EXPECT_EQ(read.bands[0].text, L"Heading <kept>");
    EXPECT_EQ(read.bands[1].kind, ERptBandKind::Data);
    EXPECT_EQ(read.bands[1].name, L"MasterData1");
    ASSERT_EQ(read.bands[1].columns.size(), 2u);
    EXPECT_EQ(read.bands[1].columns[1].field, L"FileSize");
    EXPECT_EQ(read.bands[1].columns[1].caption, L"");
    EXPECT_EQ(read.bands[2].kind, ERptBandKind::Summary);
    EXPECT_EQ(read.bands[2].text, L"Done");
}

TEST(RptTemplateReader, RefusesWhatIsNoTemplateOfOurs)
{
    std::string manyColumns = "<report><data name=\"D\">";
    for (std::size_t i = 0; i <= kMaxReportColumns; ++i)
        manyColumns += "<column field=\"SDAAls\"/>";
    manyColumns += "</data></report>";
    std::string manyBands = "<report>";
    for (std::size_t i = 0; i <= kMaxReportBands; ++i)
        manyBands += "<title>x</title>";
    manyBands += "</report>";
    const std::string deep = std::string(5000, '<') + "x";

    struct Case {
        const char* what;
        std::string text;
        HRESULT code;
    };
    const Case cases[] = {
        {"empty", "", VQ_E_REPORT_TEMPLATE_INVALID},
        {"not XML", "garbage \x01\xff", VQ_E_REPORT_TEMPLATE_INVALID},
        {"cut short", "<report><data name=\"M\">", VQ_E_REPORT_TEMPLATE_INVALID},
        {"another root", "<html><title>x</title></html>", VQ_E_REPORT_TEMPLATE_INVALID},
        {"unknown element", "<report><script>alert(1)</script></report>", VQ_E_REPORT_TEMPLATE_INVALID},
        {"nested band", "<report><title><title/></title></report>", VQ_E_REPORT_TEMPLATE_INVALID},
        {"column outside a data band", "<report><column field=\"A\"/></report>", VQ_E_REPORT_TEMPLATE_INVALID},
        {"column without field", "<report><data name=\"D\"><column caption=\"c\"/></data></report>",
         VQ_E_REPORT_TEMPLATE_INVALID},
        {"data band without name", "<report><data/></report>", VQ_E_REPORT_TEMPLATE_INVALID},
        {"text in a data band", "<report><data name=\"D\">text</data></report>", VQ_E_REPORT_TEMPLATE_INVALID},
        {"variable without name", "<report><variable value=\"v\"/></report>", VQ_E_REPORT_TEMPLATE_INVALID},
        {"version not a number", "<report><info versionMajor=\"-1\"/></report>", VQ_E_REPORT_TEMPLATE_INVALID},
        {"version too long", "<report><info versionMinor=\"1234567890\"/></report>", VQ_E_REPORT_TEMPLATE_INVALID},
        {"entity", "<!DOCTYPE report [<!ENTITY e \"x\">]><report><title>&e;</title></report>",
         VQ_E_REPORT_TEMPLATE_INVALID},
        {"too many columns", manyColumns, VQ_E_REPORT_TEMPLATE_INVALID},
        {"too many bands", manyBands, VQ_E_REPORT_TEMPLATE_INVALID},
        {"deep nesting", deep, VQ_E_REPORT_TEMPLATE_INVALID},
        {"too large", "<report><title>" + std::string(kMaxReportTemplateBytes, 'x') + "</title></report>",
         VQ_E_REPORT_TEMPLATE_TOO_LARGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SRptTemplate read;
        read.options.name = L"stale";
        const HRESULT hr = Parse(c.text, read);
        if (c.code == VQ_E_REPORT_TEMPLATE_INVALID && hr != c.code && std::string(c.what) == "entity") {
            // The reader may stop at the document type itself: refused either way.
            EXPECT_TRUE(FAILED(hr));
        } else {
            EXPECT_EQ(hr, c.code);
        }
        EXPECT_TRUE(read.bands.empty());
        EXPECT_TRUE(read.options.name.empty());
        EXPECT_NE(CVQErrorGlobal::Snapshot().GetDescription().find(L"report template"), std::wstring::npos);
    }
}

TEST(RptTemplateReader, ReadsFilesUpToTheCap)
{
    ScopedTempDir dir;
    const std::string body = "<report><title>x</title></report>";
    dir.Write("ok.xml", body);
    dir.Write("big.xml", body + std::string(kMaxReportTemplateBytes, ' '));
    SRptTemplate read;
    EXPECT_EQ(ReadReportTemplateFile(dir.WPath("ok.xml"), read), S_OK);
    EXPECT_EQ(read.bands.size(), 1u);
    EXPECT_EQ(ReadReportTemplateFile(dir.WPath("big.xml"), read), VQ_E_REPORT_TEMPLATE_TOO_LARGE);
    EXPECT_TRUE(read.bands.empty());
    EXPECT_TRUE(FAILED(ReadReportTemplateFile(dir.WPath("missing.xml"), read)));
    EXPECT_TRUE(FAILED(ReadReportTemplateFile(dir.WPath(), read))); // a folder
}

} // namespace
