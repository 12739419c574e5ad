#include "app/shell/application/CDlgSoftUpdateCheckResult.h"
#include "app/shell/application/VQUpdateCheck.h"

#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "services/update/CUpdateInfoImpl.h"
#include "testsupport/ui/WidgetShots.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1'800'000'000;

template <typename T>
T* FindById(QWidget* root, UINT id)
{
    return qobject_cast<T*>(qbui::FindWidgetById(root, static_cast<int>(id)));
}

} // namespace

TEST(AppUpdateCheck, ScheduleComparesWholeDaysWithThePeriod)
{
    const struct {
        bool enabled;
        int period;
        std::int64_t last;
        bool due;
    } cases[] = {
        {true, 2, kNow - 7 * kDay - 1, false}, // 7 whole days do not exceed 7
        {true, 2, kNow - 8 * kDay, true},
        {false, 2, kNow - 8 * kDay, false},
        {true, 1, kNow - 2 * kDay, true},
        {true, 1, kNow - kDay - 5, false},
        {true, 3, kNow - 30 * kDay, false},
        {true, 3, kNow - 31 * kDay, true},
        {true, 0, kNow - kDay, true}, // other periods: 0 days
        {true, 7, kNow - kDay + 1, false},
        {true, 1, kNow, false},
        {true, 1, kNow + 10 * kDay, false}, // a date in the future
        {true, 1, std::numeric_limits<std::int64_t>::min(), true},
    };
    for (const auto& c : cases) {
        CVQAppSettings settings;
        settings.m_bDoAutoSoftUpdate = c.enabled;
        settings.m_nAutoSoftUpdatePeriod = c.period;
        settings.m_tLastSoftwareUpdateDate = c.last;
        EXPECT_EQ(IsUpdateCheckDue(settings, kNow), c.due) << c.period << " " << (kNow - c.last);
    }
}

TEST(AppUpdateCheck, OnlyWebAddressesAreLinks)
{
    const struct {
        const wchar_t* address;
        bool link;
    } cases[] = {
        {L"https://quillbrook.example/download", true},
        {L"HTTP://quillbrook.example/", true},
        {L"http://", false},
        {L"http:///etc/passwd", false},
        {L"file:///etc/passwd", false},
        {L"javascript:alert(1)", false},
        {L"ftp://quillbrook.example/", false},
        {L"--help", false},
        {L"https://example.org/a b", false},
        {L"https://example.org/\n--x", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebLink(c.address), c.link) << c.address;
}

class UpdateResultDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
    }
    void TearDown() override { SetRCDllFolder(L""); }

    VQLauncher Recorder()
    {
        return [this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        };
    }

    std::vector<std::vector<std::string>> launched;
};

TEST_F(UpdateResultDialogTest, ShowsTheReplyAsPlainTextAndOpensOnlyWebLinks)
{
    auto info = RKSoftUpdate::CUpdateInfoImpl::Parse(
        L"3\r\n2.1\r\nhttps://quillbrook.example/get?v=2.1\r\nx\r\n<b>Faster</b> <a href=\"file:///etc\">scans</a>\r\n"
        L"Quicker start<br>Fewer clicks\r\n");
    CDlgSoftUpdateCheckResult dialog(L"Quillbrook", L"https://quillbrook.example/", info, Recorder());
    dialog.show();
    qbtest::PumpEvents();
    qbtest::SaveScreenshot(&dialog, "update_result");

    EXPECT_EQ(dialog.windowTitle(), "Software Update");
    auto* heading = FindById<QLabel>(&dialog, CDlgSoftUpdateCheckResult::kHeadingText);
    auto* summary = FindById<QLabel>(&dialog, CDlgSoftUpdateCheckResult::kSummaryText);
    auto* notes = FindById<QPlainTextEdit>(&dialog, CDlgSoftUpdateCheckResult::kNotesText);
    ASSERT_TRUE(heading && summary && notes);
    EXPECT_EQ(heading->text(), "Quillbrook 2.1 is available.");
    EXPECT_EQ(summary->textFormat(), Qt::PlainText);
    EXPECT_EQ(summary->text(), "<b>Faster</b> <a href=\"file:///etc\">scans</a>");
    EXPECT_EQ(notes->toPlainText(), "Quicker start\nFewer clicks");

    auto* download = FindById<QPushButton>(&dialog, CDlgSoftUpdateCheckResult::kDownloadButton);
    auto* site = FindById<QPushButton>(&dialog, CDlgSoftUpdateCheckResult::kWebSiteButton);
    ASSERT_TRUE(download && site);
    download->click();
    site->click();
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{
                            {"xdg-open", "https://quillbrook.example/get?v=2.1"},
                            {"xdg-open", "https://quillbrook.example/"},
                        }));
    launched.clear();
    EXPECT_FALSE(dialog.OpenLink(L"file:///etc/passwd"));
    EXPECT_FALSE(dialog.OpenLink(L"--version"));
    EXPECT_TRUE(launched.empty());
}

TEST_F(UpdateResultDialogTest, AReplyWithoutAWebLinkOffersNoDownload)
{
    // The reply's parser drops a link that is not http or https; the dialog checks again.
    auto info = RKSoftUpdate::CUpdateInfoImpl::Parse(L"3\r\n2.1\r\nfile:///bin/sh\r\nx\r\nNew\r\n");
    CDlgSoftUpdateCheckResult dialog(L"Quillbrook", L"javascript:alert(1)", info, Recorder());
    dialog.show();
    qbtest::PumpEvents();
    EXPECT_TRUE(dialog.GetDownloadLink().empty());
    auto* download = FindById<QPushButton>(&dialog, CDlgSoftUpdateCheckResult::kDownloadButton);
    auto* site = FindById<QPushButton>(&dialog, CDlgSoftUpdateCheckResult::kWebSiteButton);
    ASSERT_TRUE(download && site);
    EXPECT_FALSE(download->isEnabled());
    EXPECT_FALSE(site->isEnabled());
    EXPECT_FALSE(dialog.OpenLink(dialog.GetWebSite()));
    EXPECT_TRUE(launched.empty());
}
