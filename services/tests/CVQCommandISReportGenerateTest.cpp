// The report command over a real catalogue with a dialog double, the real engine and a
// presenter that keeps the document: cancelling, running, and failing runs that leave
// nothing registered and their error for the caller.

#include "services/reports/CVQCommandISReportGenerate.h"
#include "testsupport/services/CReportFilePresenter.h"
#include "services/reports/engine/CRptReportImpl.h"
#include "services/reports/engine/CRptUserDataSetImpl.h"

#include "testsupport/services/ReportCommandDoubles.h"
#include "testsupport/services/ReportTestItems.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Not zero, so that ExpectTornDown can tell a cleared owner window from one that is still set.
constexpr std::uintptr_t kOwner = 0x5150;

// Fails the way a real presenter would: it stores an error with its own text and returns the same
// code. The test then checks that the clean-up after the failure does not overwrite that error.
class CFailingPresenter : public ISReport::CReportPresenterI {
public:
    HRESULT Present(const std::wstring&, const std::wstring&, std::uintptr_t) override
    {
        CVQErrorGlobal::Store(CVQError(E_ACCESSDENIED, L"The printer is gone."));
        return E_ACCESSDENIED;
    }
};

class ReportCommand : public ReportCatalogTest {
protected:
    void SetUp() override
    {
        // The catalogue has to exist before Root() and the items below it can be used.
        Create();
        folder = MakeFolder(Root(), L"Music");
        MakeReportTestItem(*this, folder, L"song.mp3", L"DrvMp3");
        MakeReportTestItem(*this, folder, L"other.mp3", L"DrvMp3");
        // Only the folder is chosen. The two songs reach a report as its subitems, which is why
        // switching includeSubitems off leaves a single row.
        dialog->items->Add(folder);
        // The command fills the data band named MasterData1, and Plain.xml has one. NoBand.xml has
        // a data band under another name, and TitleBand.xml has the name on a title, which cannot
        // take rows.
        templates.Write("Plain.xml", "<report><info title=\"Plain\"/><data name=\"MasterData1\">"
                                     "<column caption=\"Name\" field=\"SDAAls\"/></data></report>");
        templates.Write("NoBand.xml", "<report><info title=\"No band\"/><data name=\"Rows\">"
                                      "<column caption=\"Name\" field=\"SDAAls\"/></data></report>");
        templates.Write("TitleBand.xml", "<report><title name=\"MasterData1\">x</title></report>");
        Choose(L"Plain.xml");
    }

    void Choose(const std::wstring& file)
    {
        dialog->chosen = SReportTemplateInfo{};
        dialog->chosen[SReportTemplateInfo::kFileName] = file;
    }

    // Runs the command once with a new engine, so the reports and data sets it lists belong to
    // this run alone. Without a presenter given, the document goes to report.html.
    bool Generate(ISReport::CReportPresenterPtr presenter = nullptr)
    {
        if (!presenter)
            presenter = filePresenter;
        engine = std::make_shared<CReportEngineDouble>(presenter);
        CVQCommandISReportGenerate command(Catalog(), engine, [this](const CVQCatalogPtr& catalog) {
            EXPECT_EQ(catalog, Catalog());
            return dialog;
        }, templates.WPath());
        // The error store is global. It is reset so that an error left by an earlier run cannot
        // pass for the one this run should leave.
        CVQErrorGlobal::Store(CVQError(S_OK, L""));
        return command.Generate(kOwner);
    }

    // Gives an empty string when no report was written, as a file that cannot be opened yields no
    // characters.
    std::string Output() const
    {
        std::ifstream in(output.Path() / "report.html", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // After any run: nothing registered, nothing connected, no owner window.
    void ExpectTornDown() const
    {
        // A failed ASSERT here leaves only this helper, not the calling test. The double keeps its
        // reports and data sets after the run, which is what makes their state readable now.
        ASSERT_EQ(engine->reports.size(), 1u);
        auto report = std::dynamic_pointer_cast<ISReport::CRptReportImpl>(engine->reports[0]);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->GetDataSetCount(), 0u);
        EXPECT_EQ(report->GetOwnerWindow(), 0u);
        for (const auto& dataSet : engine->dataSets) {
            auto impl = std::dynamic_pointer_cast<ISReport::CRptUserDataSetImpl>(dataSet);
            ASSERT_TRUE(impl);
            EXPECT_FALSE(impl->IsConnected());
            // Disconnecting does not clear the name, so it still shows under which name the data
            // set was registered.
            EXPECT_EQ(impl->GetUserName(), L"QuillbrookDS");
        }
    }

    CVQISPtr folder;
    ScopedTempDir templates;
    ScopedTempDir output;
    std::shared_ptr<CReportDialogDouble> dialog = std::make_shared<CReportDialogDouble>();
    std::shared_ptr<ISReport::CReportFilePresenter> filePresenter =
        std::make_shared<ISReport::CReportFilePresenter>(output.WPath("report.html"));
    std::shared_ptr<CReportEngineDouble> engine;
};

TEST_F(ReportCommand, ACancelledDialogRunsNothing)
{
    // With this result the command stops after the dialog. It returns true, as a cancel is no
    // failure, and asks the engine for neither a report nor a data set.
    dialog->result = 2;
    EXPECT_TRUE(Generate());
    EXPECT_EQ(dialog->shown, 1);
    EXPECT_EQ(dialog->owner, kOwner);
    EXPECT_TRUE(engine->reports.empty());
    EXPECT_TRUE(engine->dataSets.empty());
    EXPECT_FALSE(std::filesystem::exists(output.Path() / "report.html"));
}

TEST_F(ReportCommand, ARunShowsOneRowPerChosenItem)
{
    ASSERT_TRUE(Generate()) << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
    const std::string html = Output();
    // The rows must follow each other directly: the folder first, then its items in the order
    // SetUp made them.
    EXPECT_NE(html.find("<tr><td>Music</td></tr>\n<tr><td>song.mp3</td></tr>\n<tr><td>other.mp3</td></tr>\n"),
              std::string::npos)
        << html;
    EXPECT_EQ(filePresenter->GetLastTitle(), L"Plain");
    ExpectTornDown();

    // Without the items below it, only the folder.
    dialog->includeSubitems = false;
    ASSERT_TRUE(Generate());
    // The table body's tags are part of the text looked for, so a row left over before or after
    // the folder would fail.
    EXPECT_NE(Output().find("<tbody>\n<tr><td>Music</td></tr>\n</tbody>"), std::string::npos) << Output();
}

TEST_F(ReportCommand, FailuresAfterRegistrationLeaveNothingRegisteredAndTheirError)
{
    struct Case {
        const char* what;
        const wchar_t* file;
        bool failingPresenter;
        HRESULT code;
        const wchar_t* text;
    };
    // The two template cases end with the general internal error, while a presenter's own code and
    // text must reach the caller unchanged.
    const Case cases[] = {
        {"no band of that name", L"NoBand.xml", false, E_FAIL, kInternalErrorText},
        {"band of that name is no data band", L"TitleBand.xml", false, E_FAIL, kInternalErrorText},
        {"the presenter fails", L"Plain.xml", true, E_ACCESSDENIED, L"The printer is gone."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choose(c.file);
        // A null presenter makes Generate use the one that writes the file.
        EXPECT_FALSE(Generate(c.failingPresenter ? std::make_shared<CFailingPresenter>() : nullptr));
        const CVQError last = CVQErrorGlobal::Snapshot();
        EXPECT_EQ(last.GetCode(), c.code);
        EXPECT_EQ(last.GetDescription(), c.text);
        // One data set exists, which shows that the run got past its creation before it failed;
        // the clean-up therefore had something to undo.
        ASSERT_EQ(engine->dataSets.size(), 1u);
        ExpectTornDown();
    }
}

TEST_F(ReportCommand, FailuresBeforeTheRunLeaveTheirError)
{
    // A template file that is gone by the time the report runs.
    Choose(L"Missing.xml");
    EXPECT_FALSE(Generate());
    EXPECT_TRUE(FAILED(CVQErrorGlobal::Snapshot().GetCode()));
    // The template is read before a data set is made, so this failure has nothing to unregister.
    EXPECT_TRUE(engine->dataSets.empty());

    // A garbage template: the reader's reason.
    templates.Write("Bad.xml", "<report><script/></report>");
    Choose(L"Bad.xml");
    EXPECT_FALSE(Generate());
    // The message names the element that was refused, so the user can find it in the template.
    EXPECT_NE(CVQErrorGlobal::Snapshot().GetDescription().find(L"script"), std::wstring::npos);

    // No templates folder at all: it is not created.
    Choose(L"Plain.xml");
    // The command is built by hand because Generate passes the templates folder that exists. The
    // new engine makes the empty report list below speak for this run only.
    engine = std::make_shared<CReportEngineDouble>(filePresenter);
    const std::wstring missing = templates.WPath("gone");
    CVQCommandISReportGenerate command(Catalog(), engine, [this](const CVQCatalogPtr&) { return dialog; }, missing);
    EXPECT_FALSE(command.Generate(0));
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetCode(), VQ_E_STG_ELEMENT_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(templates.Path() / "gone"));
    EXPECT_TRUE(engine->reports.empty());
}

} // namespace
