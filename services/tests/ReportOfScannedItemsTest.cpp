// The shipped reports over a scanned folder: every row names its item. Scanned files and
// folders carry no alias of their own, so the name column must come from the item's name.

#include "services/groups/CVQISGroupsManager.h"
#include "services/reports/CVQCommandISReportGenerate.h"
#include "services/reports/ReportTemplatesFolder.h"

#include "testsupport/scan/ScannerFixture.h"
#include "testsupport/scan/TestMp3Writer.h"
#include "testsupport/services/CReportFilePresenter.h"
#include "testsupport/services/ReportCommandDoubles.h"

#include "model/helpers/ISNameHelpers.h"
#include "platform/win/StrConv.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class ReportOfScannedItems : public CScannerFixture {
protected:
    void SetUp() override
    {
        CScannerFixture::SetUp();
        drive.Write("notes.txt", "notes");
        drive.Write("Photos/IMG_0001.jpg", "not really a picture");
        drive.Write("Photos/Old & new/a b.txt", "x");
        std::filesystem::create_directories(drive.Path() / "Music");
        qbtest::WriteTestMp3(drive.Path() / "Music" / "song.mp3",
                             {.frames = 40, .tag = qbtest::SMp3Spec::ETag::Id3v2Utf8, .title = L"Morning"});
        ASSERT_EQ(Scan({drive.WPath() + L"/"}, entry), S_OK);
    }

    // The texts of one column of the rows of the report, in row order.
    std::vector<std::string> Column(const std::wstring& templateFile, std::uint32_t group, std::size_t column)
    {
        auto dialog = std::make_shared<CReportDialogDouble>();
        dialog->items->Add(Item(entry));
        dialog->chosen[SReportTemplateInfo::kFileName] = templateFile;
        if (group) {
            CVQISGroupsManager groups;
            groups.FillDefault();
            CVQISGroupPtr found;
            EXPECT_TRUE(groups.FindById(group, found));
            found->GetFilter(dialog->groupFilter);
        }
        auto presenter = std::make_shared<ISReport::CReportFilePresenter>(files.WPath("report.html"));
        CVQCommandISReportGenerate command(catalog, std::make_shared<CReportEngineDouble>(presenter),
                                           [dialog](const CVQCatalogPtr&) { return dialog; },
                                           GetReportTemplatesFolder());
        EXPECT_TRUE(command.Generate(0)) << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
        std::ifstream in(files.Path() / "report.html", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string html = text.str();
        std::vector<std::string> cells;
        const std::size_t body = html.find("<tbody>");
        for (std::size_t row = html.find("<tr>", body); body != std::string::npos && row != std::string::npos;
             row = html.find("<tr>", row + 1)) {
            std::size_t cell = row;
            for (std::size_t i = 0; i <= column && cell != std::string::npos; ++i)
                cell = html.find("<td>", cell + 1);
            const std::size_t end = html.find("</td>", cell);
            cells.push_back(cell == std::string::npos || end == std::string::npos ? "?" : html.substr(cell + 4, end - cell - 4));
        }
        return cells;
    }

    std::uint64_t entry = 0;
};

TEST_F(ReportOfScannedItems, EveryRowNamesItsItem)
{
    const std::string disc = qbwin::WideToUtf8(GetISDisplayName(Item(entry)));
    const std::vector<std::string> all = {disc,           "Music",         "song.mp3", "notes.txt",
                                          "Photos",       "IMG_0001.jpg", "Old &amp; new", "a b.txt"};
    const struct {
        const wchar_t* file;
        std::uint32_t group;
        std::size_t nameColumn;
        std::vector<std::string> names;
    } cases[] = {
        {L"AllItems.xml", 0, 0, all},
        {L"AllItems.xml", kISGroupActualFiles, 0, all}, // files on media: all of them are
        {L"AudioTracks.xml", kISGroupAudio, 5, {"song.mp3"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names = Column(c.file, c.group, c.nameColumn);
        std::vector<std::string> expected = c.names;
        // The order of the rows is the walk's; what counts is that each row has its name.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << qbwin::WideToUtf8(c.file) << " group " << c.group;
    }
}

} // namespace
