// The CDDB page against a CDDB server on the loopback: the mirror sites fetched from the
// server entered, one taken over, the service's defaults, and the profile written on apply.

#include "dialogs/scan/pages/CScanProfileSheet.h"
#include "dialogs/scan/pages/CVQPropPageCOConfigUICDDBImpl.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/resources/VQResources.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/services/CVQScanSvcCDAImpl.h"
#include "testsupport/scan/CFakeCddbCgi.h"
#include "testsupport/ui/WidgetShots.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace QBUI;
using Page = CVQPropPageCOConfigUICDDBImpl;

class ScanProfileCddbPage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        // The static local registers the service once per process, so running the suite again, as
        // with gtest's repeat option, does not add it to the global pool twice.
        static const bool registered = [] {
            GetScanSvcPool().Register(std::make_shared<VQScan::CVQScanSvcCDAImpl>());
            return true;
        }();
        (void)registered;
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    void SetUp() override
    {
        // Starts from a clean flag, so that a later IsModified can only stem from the page.
        profile->ClearModified();
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdWString());
            QBUI::ClickTaskDialogButton(box, QBUI::kIdOk);
        });
    }
    // The hook captures the fixture and would point to a destroyed object if it stayed installed
    // for the next test.
    void TearDown() override { QBUI::CTaskDialog::SetAutoAnswerHook({}); }

    Page& Show(WORD httpPort)
    {
        sheet = std::make_unique<CScanProfileSheet>();
        // The port for requests goes in through the constructor and not through the port field:
        // with Show(0) the field still reads 80.
        page = new Page(L"Audio CD titles", profile, std::make_shared<CVQPropPageScanProfileContext>(), httpPort);
        sheet->AddPage(page);
        sheet->Create();
        sheet->resize(720, 420);
        sheet->show();
        qbtest::PumpEvents();
        // Replaces the server name the page filled in, so that a fetch goes to the loopback.
        Server()->setText("127.0.0.1");
        return *page;
    }

    template <typename T>
    T* Control(int id) const
    {
        return qobject_cast<T*>(QBUI::FindWidgetById(page, id));
    }
    QLineEdit* Server() const { return Control<QLineEdit>(Page::kIdServer); }
    QLineEdit* CgiPath() const { return Control<QLineEdit>(Page::kIdCgiPath); }
    QSpinBox* Port() const { return Control<QSpinBox>(Page::kIdPort); }
    QTreeWidget* List() const { return Control<QTreeWidget>(Page::kIdSites); }
    bool UseSiteEnabled() const { return Control<QPushButton>(Page::kIdUseSite)->isEnabled(); }

    // A hint row counts like a site row here, which is why a list without sites yields one entry
    // and not none.
    std::vector<std::wstring> ListedHosts() const
    {
        std::vector<std::wstring> hosts;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            hosts.push_back(List()->topLevelItem(i)->text(0).toStdWString());
        return hosts;
    }

    std::shared_ptr<VQScan::CProfile> profile = std::make_shared<VQScan::CProfile>();
    std::unique_ptr<CScanProfileSheet> sheet;
    Page* page = nullptr;
    std::vector<std::wstring> boxes;
};

TEST_F(ScanProfileCddbPage, OnlyHttpSitesAreListedAndNoneLeavesTheHint)
{
    CFakeCddbCgi cgi;
    // The single site offers cddbp and not http, so filtering leaves nothing and the list has to
    // look as it did before the fetch. No box is expected either: a reply without a usable site is
    // not an error.
    cgi.SetReply("sites", "210 OK, site information follows\r\n"
                          "free.example cddbp 8880 - N000.00 W000.00 Only CDDBP\r\n.\r\n");
    Page& shown = Show(cgi.Port());
    const std::vector<std::wstring> hint{LoadResStringOrThrow(10023)};
    EXPECT_EQ(ListedHosts(), hint);
    EXPECT_FALSE(UseSiteEnabled());
    shown.OnFetchSites();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ListedHosts(), hint);
    EXPECT_FALSE(UseSiteEnabled());
}

// The reply is unauthenticated: a site whose host or port could redirect later requests is
// left out; a chosen site fills the fields, and the profile only changes on apply.
TEST_F(ScanProfileCddbPage, AChosenSiteFillsTheFieldsAndUnsafeSitesAreLeftOut)
{
    CFakeCddbCgi cgi;
    // One of four sites survives: port 0, a carriage return inside the host and an underscore in
    // the host each rule out their line.
    cgi.SetReply("sites", "210 OK, site information follows\r\n"
                          "zero.example http 0 /~cddb/cddb.cgi N0 W0 Port zero\r\n"
                          "mirror.example http 8080 /cddb/mirror.cgi N001.00 E002.00 Good mirror\r\n"
                          "bad\rhost.example http 80 /~cddb/cddb.cgi N0 W0 Carriage return\r\n"
                          "under_score.example http 80 /~cddb/cddb.cgi N0 W0 Not a host name\r\n.\r\n");
    Page& shown = Show(cgi.Port());
    shown.OnFetchSites();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ListedHosts(), std::vector<std::wstring>{L"mirror.example"});
    EXPECT_EQ(List()->topLevelItem(0)->text(2), "8080");
    EXPECT_EQ(cgi.Calls().back().fields.at("cmd"), "sites");
    EXPECT_EQ(List()->topLevelItem(0)->text(3), "Good mirror");
    // The test picks no row, so the fetch alone must be enough to enable the button and to let
    // OnUseSite take the listed site.
    EXPECT_TRUE(UseSiteEnabled());
    qbtest::SaveScreenshot(sheet.get(), "scan_profile_page_cddb");

    shown.OnUseSite();
    EXPECT_EQ(Server()->text(), "mirror.example");
    EXPECT_EQ(CgiPath()->text(), "/cddb/mirror.cgi");
    EXPECT_EQ(Port()->value(), 8080);
    EXPECT_FALSE(profile->IsModified());
    VQScan::SServiceEntry entry;
    EXPECT_FALSE(profile->FindServiceEntry(L"SS_CDA", entry));

    // Rejecting the sheet has to drop the filled fields without leaving an entry behind.
    sheet->reject();
    EXPECT_FALSE(profile->IsModified());
    EXPECT_FALSE(profile->FindServiceEntry(L"SS_CDA", entry));
}

TEST_F(ScanProfileCddbPage, DefaultsFillTheFieldsAndApplyWritesAllThreeOptions)
{
    Show(0);
    // Without an entry in the profile the fields show the service's defaults.
    EXPECT_EQ(CgiPath()->text(), "~cddb/cddb.cgi");
    EXPECT_EQ(Port()->value(), 80);
    // Moves all three fields off their defaults, so that the reset has something to undo.
    Server()->setText("other.example");
    CgiPath()->setText("/x.cgi");
    Port()->setValue(8000);
    page->OnResetToDefaults();
    EXPECT_EQ(CgiPath()->text(), "~cddb/cddb.cgi");
    EXPECT_EQ(Port()->value(), 80);
    EXPECT_NE(Server()->text(), "other.example");
    EXPECT_FALSE(profile->IsModified());
    const QString server = Server()->text();

    // Accepting writes the entry even though the fields hold nothing but defaults.
    sheet->accept();
    EXPECT_TRUE(profile->IsModified());
    VQScan::SServiceEntry entry;
    ASSERT_TRUE(profile->FindServiceEntry(L"SS_CDA", entry));
    std::wstring text;
    // Option 2 is the server, 3 the CGI path and 4 the port, which is stored as an integer and so
    // needs another getter.
    ASSERT_TRUE(GetPropString(entry.options, 2, text));
    EXPECT_EQ(QString::fromStdWString(text), server);
    ASSERT_TRUE(GetPropString(entry.options, 3, text));
    EXPECT_EQ(text, L"~cddb/cddb.cgi");
    LONG port = 0;
    ASSERT_TRUE(entry.options->GetValueInt(4, port));
    EXPECT_EQ(port, 80);
}

TEST_F(ScanProfileCddbPage, AServerThatCannotBeReachedIsReportedAndTheListStays)
{
    CFakeCddbCgi cgi;
    // The server does answer, but with status 503, and the page has to treat that like a failed
    // connection.
    cgi.SetHttpStatus(503);
    Page& shown = Show(cgi.Port());
    shown.OnFetchSites();
    EXPECT_EQ(boxes, std::vector<std::wstring>{LoadResStringOrThrow(7120)});
    EXPECT_EQ(ListedHosts(), std::vector<std::wstring>{LoadResStringOrThrow(10023)});
    EXPECT_TRUE(shown.GetSites().empty());
}

} // namespace
