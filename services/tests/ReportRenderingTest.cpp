// A small catalogue through each shipped template: the whole HTML document, every text
// escaped, and web links that are links only for safe schemes.

#include "services/groups/CVQISGroupsManager.h"
#include "services/reports/CVQCommandISReportGenerate.h"
#include "services/reports/ReportTemplatesFolder.h"
#include "testsupport/services/CReportFilePresenter.h"
#include "services/reports/engine/CRptHtmlRenderer.h"

#include "model/helpers/ISAttrHelpers.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/services/ReportCommandDoubles.h"
#include "testsupport/services/ReportTestItems.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class ReportRendering : public ReportCatalogTest {
protected:
    void SetUp() override
    {
        Create();
        music = MakeFolder(Root(), L"Music");
        MakeReportTestItem(*this, music, L"Tom & \"Jerry\" <live>.mp3", L"DrvMp3", [](CVQISImpl& item) {
            PutISStringAttr(item, L"MpTitle", L"Cat & <Mouse>");
            PutISStringAttr(item, L"MpArt", L"Duo's");
            PutISLongAttr(item, L"MpYr", 1999);
        });
        MakeReportTestItem(*this, music, L"notes.txt", L"DrvTestReportFile", [](CVQISImpl& item) {
            PutISUInt64Attr(item, L"FileSize", 2048);
            PutISDateAttr(item, L"ModDate", kReportTestModified);
            PutISStringAttr(item, L"SDADesc", L"<script>alert(1)</script>");
        });
        links = MakeFolder(Root(), L"Links");
        for (const auto& [name, url] : std::vector<std::pair<std::wstring, std::wstring>>{
                 {L"site", L"https://example.org/a?b=1&c=\"2\""},
                 {L"script", L"javascript:alert(document.cookie)"},
                 {L"spaced", L" http://example.org/"},
                 {L"login", L"ftp://user:secret@files.example.org/"},
                 {L"mail", L"MAILTO:someone@example.org"}})
            MakeReportTestItem(*this, links, name, L"DrvWLnk", [url](CVQISImpl& item) {
                PutISStringAttr(item, L"WLnkURL", url);
            });
    }

    // The body of the document the shipped template renders over the items.
    std::string Render(const std::wstring& file, const CVQISPtr& item, std::uint32_t group)
    {
        auto dialog = std::make_shared<CReportDialogDouble>();
        dialog->items->Add(item);
        dialog->chosen[SReportTemplateInfo::kFileName] = file;
        if (group) {
            CVQISGroupsManager groups;
            groups.FillDefault();
            CVQISGroupPtr found;
            EXPECT_TRUE(groups.FindById(group, found));
            found->GetFilter(dialog->groupFilter);
        }
        auto presenter = std::make_shared<ISReport::CReportFilePresenter>(output.WPath("report.html"));
        CVQCommandISReportGenerate command(Catalog(), std::make_shared<CReportEngineDouble>(presenter),
                                           [dialog](const CVQCatalogPtr&) { return dialog; },
                                           GetReportTemplatesFolder());
        EXPECT_TRUE(command.Generate(0)) << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
        std::ifstream in(output.Path() / "report.html", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static std::string Body(const std::string& html)
    {
        const std::size_t begin = html.find("<body>\n");
        const std::size_t end = html.find("</body>");
        if (begin == std::string::npos || end == std::string::npos)
            return "no body in: " + html;
        return html.substr(begin + 7, end - begin - 7);
    }

    ScopedEnv tz{"TZ", std::string("UTC")};
    ScopedTempDir output;
    CVQISPtr music, links;
};

TEST_F(ReportRendering, AllItems)
{
    const std::string html = Render(L"AllItems.xml", music, 0);
    const std::string head = R"(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>All items</title>
<style>body{font-family:sans-serif;font-size:10pt;color:#000;margin:1em}h1{font-size:16pt;margin:0 0 0.5em 0})"
                             R"(p.summary{margin:0.5em 0 0 0}table{border-collapse:collapse;width:100%})"
                             R"(th{background:#dde4ee;text-align:left;border:1px solid #99a;padding:2px 4px})"
                             R"(td{border:1px solid #bbc;padding:2px 4px;vertical-align:top}</style>
</head>
<body>
)";
    EXPECT_EQ(html.substr(0, head.size()), head);
    EXPECT_EQ(html.substr(html.size() - 16), "</body>\n</html>\n");
    EXPECT_EQ(Body(html), R"(<h1>Catalog items</h1>
<table>
<thead><tr><th>Name</th><th>Type</th><th>Size</th><th>Modified</th><th>Catalog folder</th><th>Description</th></tr></thead>
<tbody>
<tr><td>Music</td><td></td><td></td><td></td><td>/</td><td></td></tr>
<tr><td>Tom &amp; &quot;Jerry&quot; &lt;live&gt;.mp3</td><td>MP3 audio</td><td></td><td></td><td>/Music/</td><td></td></tr>
<tr><td>notes.txt</td><td>Document</td><td>2.00 KB</td><td>2023-11-14 22:13:20</td><td>/Music/</td><td>&lt;script&gt;alert(1)&lt;/script&gt;</td></tr>
</tbody>
</table>
<p class="summary">End of report</p>
)");
}

TEST_F(ReportRendering, AudioTracks)
{
    EXPECT_EQ(Body(Render(L"AudioTracks.xml", music, kISGroupAudio)), R"(<h1>Audio tracks</h1>
<table>
<thead><tr><th>Title</th><th>Artist</th><th>Album</th><th>Year</th><th>Genre</th><th>Name</th><th>Source disc</th></tr></thead>
<tbody>
<tr><td>Cat &amp; &lt;Mouse&gt;</td><td>Duo&#39;s</td><td></td><td>1999</td><td></td><td>Tom &amp; &quot;Jerry&quot; &lt;live&gt;.mp3</td><td></td></tr>
</tbody>
</table>
<p class="summary">End of report</p>
)");
}

TEST_F(ReportRendering, WebLinksAreLinksOnlyForSafeSchemes)
{
    EXPECT_EQ(Body(Render(L"WebLinks.xml", links, kISGroupWebLinks)), R"(<h1>Web links</h1>
<table>
<thead><tr><th>Name</th><th>Address</th><th>Description</th><th>Catalog folder</th></tr></thead>
<tbody>
<tr><td>site</td><td><a href="https://example.org/a?b=1&amp;c=&quot;2&quot;">https://example.org/a?b=1&amp;c=&quot;2&quot;</a></td><td></td><td>/Links/</td></tr>
<tr><td>script</td><td>javascript:alert(document.cookie)</td><td></td><td>/Links/</td></tr>
<tr><td>spaced</td><td> http://example.org/</td><td></td><td>/Links/</td></tr>
<tr><td>login</td><td><a href="ftp://user:***@files.example.org/">ftp://user:***@files.example.org/</a></td><td></td><td>/Links/</td></tr>
<tr><td>mail</td><td><a href="MAILTO:someone@example.org">MAILTO:someone@example.org</a></td><td></td><td>/Links/</td></tr>
</tbody>
</table>
<p class="summary">End of report</p>
)");
}

TEST(ReportHtml, TextsThatCannotStandInUtf8AreReplaced)
{
    std::string out;
    ISReport::CRptHtmlRenderer::AppendEscaped(out, std::wstring{L'a', L'\0', static_cast<wchar_t>(0xD800),
                                                                static_cast<wchar_t>(0x110000), L'\u00e9', L'b'});
    EXPECT_EQ(out, "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9" "b");
}

} // namespace
