/*
 * Tests three parts of the update check: when a check is due, which addresses may be opened, and
 * the dialog that shows the server's reply. The dialog tests parse a reply text, build the dialog
 * from it and look up its controls by id. Their fixture loads the resource modules and supplies a
 * launcher that only records its arguments, so a click opens no browser and the tests can compare
 * the exact command.
 */
#include "app/shell/application/CDlgSoftUpdateCheckResult.h"
#include "app/shell/application/VQUpdateCheck.h"

#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "services/update/CUpdateInfoImpl.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/markup/CListBoxMarkup.h"

#include <QLabel>
#include <QPushButton>

#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kDay = 86400;
// A fixed current time keeps the schedule cases independent of the clock.
constexpr std::int64_t kNow = 1'800'000'000;

// Gives null both when no widget has the id and when it has another type, so callers assert the
// result before using it.
template <typename T>
T* FindById(QWidget* root, UINT id)
{
    return qobject_cast<T*>(QBUI::FindWidgetById(root, static_cast<int>(id)));
}

} // namespace

// The elapsed time is cut to whole days and must exceed the period's days: more than 1 for period
// 1, 7 for period 2, 30 for period 3 and 0 for other values. With period 2, 604801 seconds are 7
// whole days and not due, while 691200 are 8 and due. With period 7, 86399 seconds are 0 days and
// not due.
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
        // The folder must be set before the modules are loaded from it; TearDown clears it again
        // so that it does not carry over to later tests.
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
    }
    void TearDown() override { SetRCDllFolder(L""); }

    // The function keeps a pointer to the fixture, so a dialog that holds it must not be used
    // after the test ends. It answers true for each call.
    VQLauncher Recorder()
    {
        return [this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        };
    }

    std::vector<std::vector<std::string>> launched;
};

// Every text the tip's rendered labels show, in order.
static QString UpdateTipTexts(QWidget& tip)
{
    QStringList texts;
    for (const QLabel* label : tip.findChildren<QLabel*>())
        texts << label->text();
    // The separator keeps the texts of neighbouring labels apart, so a search cannot match across
    // two of them by accident.
    return texts.join(QLatin1Char('|'));
}

TEST_F(UpdateResultDialogTest, ShowsTheReplyAsTextAndOpensOnlyWebLinks)
{
    // The second line is the version and the third the download address. Notes begin with the
    // sixth line, which gives four here; the markup in the fifth line and in the last note must
    // come out as plain text.
    auto info = RKSoftUpdate::CUpdateInfoImpl::Parse(
        L"3\r\n2.1\r\nhttps://quillbrook.example/get?v=2.1\r\nx\r\n<b>Faster</b> <a href=\"file:///etc\">scans</a>\r\n"
        L"+ Quicker start\r\n* Fewer clicks\r\n! Back up first\r\n<i>x</i>\r\n");
    CDlgSoftUpdateCheckResult dialog(L"Quillbrook", L"https://quillbrook.example/", info, Recorder());
    dialog.show();
    qbtest::PumpEvents();
    qbtest::SaveScreenshot(&dialog, "update_result");

    EXPECT_EQ(dialog.windowTitle(), "Software Update");
    auto* tip = FindById<QWidget>(&dialog, CDlgSoftUpdateCheckResult::kTip);
    auto* notes = dynamic_cast<XTPExt::CListBoxMarkup*>(QBUI::FindWidgetById(&dialog, static_cast<int>(CDlgSoftUpdateCheckResult::kNotesList)));
    ASSERT_TRUE(tip && notes);
    const QString shown = UpdateTipTexts(*tip);
    EXPECT_TRUE(shown.contains("Quillbrook 2.1 is available.")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("<a href")) << "the server's text never becomes a link: " << shown.toStdString();
    ASSERT_EQ(notes->count(), 4);
    for (int i = 0; i < notes->count(); ++i)
        EXPECT_TRUE(notes->HasItemElement(i)) << i;
    // Index 3 is the note with the tags: the list must hold exactly what FormatNoteLine makes of
    // it, with the brackets escaped.
    EXPECT_EQ(notes->GetItemMarkup(3), CDlgSoftUpdateCheckResult::FormatNoteLine(L"<i>x</i>", dialog.GetNoteIcons()));

    auto* download = FindById<QPushButton>(&dialog, CDlgSoftUpdateCheckResult::kDownloadButton);
    auto* site = FindById<QPushButton>(&dialog, CDlgSoftUpdateCheckResult::kWebSiteButton);
    ASSERT_TRUE(download && site);
    download->click();
    EXPECT_FALSE(dialog.isVisible()) << "opening the download closes the dialog";
    // Opening a link does not count as accepting the dialog, so code that runs it sees the same
    // result as after a cancel.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The first click only hid the dialog; the object still lives and can be shown again for the
    // second button.
    dialog.show();
    site->click();
    EXPECT_FALSE(dialog.isVisible());
    // Program and address are separate arguments, so the "?" in the address needs no quoting.
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{
                            {"xdg-open", "https://quillbrook.example/get?v=2.1"},
                            {"xdg-open", "https://quillbrook.example/"},
                        }));
    // Emptied so that the check below sees only what the two refused addresses would have started.
    launched.clear();
    EXPECT_FALSE(dialog.OpenLink(L"file:///etc/passwd"));
    EXPECT_FALSE(dialog.OpenLink(L"--version"));
    EXPECT_TRUE(launched.empty());
}

// The first character picks the picture: "+" the first icon, "*" and "-" the second, "!" the
// third. That mark and the blanks around the text are removed, so "! Back up first " becomes "Back
// up first". An unknown mark such as "#" stays in the text, and such lines get the id 4294967295,
// the largest 32-bit value. Characters with a meaning in markup are escaped.
TEST_F(UpdateResultDialogTest, NoteLinesChooseTheirPictureAndStayText)
{
    const CDlgSoftUpdateCheckResult::CNoteIcons icons{70001, 70002, 70003};
    const struct {
        const wchar_t* line;
        const wchar_t* image;
        const wchar_t* text;
    } cases[] = {
        {L"+ Quicker start", L"70001", L"Quicker start"},
        {L"* Fewer clicks", L"70002", L"Fewer clicks"},
        {L"-Smaller", L"70002", L"Smaller"},
        {L"! Back up first ", L"70003", L"Back up first"},
        {L"Plain", L"4294967295", L"Plain"},
        {L"#1 kept", L"4294967295", L"#1 kept"},
        {L"", L"4294967295", L""},
        {L"<i>x</i>", L"4294967295", L"&lt;i&gt;x&lt;/i&gt;"},
        {L"+a & 'b'", L"70001", L"a &amp; &apos;b&apos;"},
    };
    for (const auto& c : cases) {
        const std::wstring markup = CDlgSoftUpdateCheckResult::FormatNoteLine(c.line, icons);
        // The closing quote belongs to the search text, so an id that merely begins with the
        // expected digits does not match.
        EXPECT_NE(markup.find(std::wstring(L"<Image Source='") + c.image + L"'"), std::wstring::npos) << markup;
        EXPECT_NE(markup.find(std::wstring(L"<TextBlock TextWrapping='Wrap'>") + c.text + L"</TextBlock>"),
                  std::wstring::npos)
            << markup;
    }
}

// The reply stops at its fifth line, just before the notes would begin; the list must still exist
// and be empty.
TEST_F(UpdateResultDialogTest, AReplyWithoutNotesShowsAnEmptyList)
{
    auto info = RKSoftUpdate::CUpdateInfoImpl::Parse(L"3\r\n2.1\r\nhttps://quillbrook.example/\r\nx\r\nNew\r\n");
    CDlgSoftUpdateCheckResult dialog(L"Quillbrook", L"https://quillbrook.example/", info, Recorder());
    dialog.show();
    qbtest::PumpEvents();
    auto* notes = dynamic_cast<XTPExt::CListBoxMarkup*>(QBUI::FindWidgetById(&dialog, static_cast<int>(CDlgSoftUpdateCheckResult::kNotesList)));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->count(), 0);
}

TEST_F(UpdateResultDialogTest, AReplyWithoutAWebLinkOffersNoDownload)
{
    // The reply's parser drops a link that is not http or https; the dialog checks again.
    auto info = RKSoftUpdate::CUpdateInfoImpl::Parse(L"3\r\n2.1\r\nfile:///bin/sh\r\nx\r\nNew\r\n");
    // The web site comes from the constructor and not from the reply, so its address is checked
    // separately and disables its own button.
    CDlgSoftUpdateCheckResult dialog(L"Quillbrook", L"javascript:alert(1)", info, Recorder());
    dialog.show();
    qbtest::PumpEvents();
    EXPECT_TRUE(dialog.GetDownloadLink().empty());
    auto* download = FindById<QPushButton>(&dialog, CDlgSoftUpdateCheckResult::kDownloadButton);
    auto* site = FindById<QPushButton>(&dialog, CDlgSoftUpdateCheckResult::kWebSiteButton);
    ASSERT_TRUE(download && site);
    EXPECT_FALSE(download->isEnabled());
    EXPECT_FALSE(site->isEnabled());
    // The disabled button is not the only barrier: a direct call with the same address must fail
    // too and launch nothing.
    EXPECT_FALSE(dialog.OpenLink(dialog.GetWebSite()));
    EXPECT_TRUE(launched.empty());
}
