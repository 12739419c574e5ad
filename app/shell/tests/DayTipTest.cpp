/*
 * Checks the tips of the day from the bytes of their file up to the modal dialog: reading and its
 * limits, paging and the place kept in the settings, and what a link in a tip sets off. The parser
 * tests need at most a temporary folder. The dialog tests share a fixture that loads the string
 * resources first and then points the resource folder at a temporary one, so ShowDayTip finds the
 * tips a test has written there. A driver callback, set up before ShowDayTip, works the dialog
 * while it is open. The results are read afterwards from the settings and the recorded values.
 */
#include "app/shell/tips/CDlgDayTipEx.h"
#include "app/shell/tips/VQDayTip.h"
#include "app/shell/tips/VQTipsFile.h"

#include "core/desktop/CHtmlHelpHlpr.h"
#include "core/resources/VQResources.h"
#include "services/settings/CVQAppSettings.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/markup/CMarkupPane.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace QBUI;

TEST(TipsFile, LinesAreTipsExceptBlanksAndComments)
{
    struct Case {
        const char* name;
        // A std::string and not a char pointer, so a case can hold a NUL: "Nu\0ll\n" is built with
        // its length of 6, as it would otherwise end after "Nu".
        std::string bytes;
        std::vector<std::wstring> tips;
    };
    // The length limit counts bytes and includes the limit itself: a line of kMaxTipBytes is a
    // tip, one byte more drops the whole line, and reading goes on with the next. Each invalid
    // byte and each control character becomes one U+FFFD of its own, while the valid pair C3 A9
    // becomes a single letter.
    const Case cases[] = {
        {"plain", "One\nTwo\n", {L"One", L"Two"}},
        {"mark, CR LF, blanks, comments, no last line end",
         "\xEF\xBB\xBF; comment\r\n\r\n   \r\n  First tip  \r\n\t; indented comment\r\nLast", {L"First tip", L"Last"}},
        {"markup stays", "A <Bold>bold</Bold> word\n", {L"A <Bold>bold</Bold> word"}},
        {"NUL bytes dropped", std::string("Nu\0ll\n", 6), {L"Null"}},
        {"bad UTF-8 and control characters", "caf\xC3\xA9 \xFF\xFE x\x01y\n", {L"caf\u00e9 \uFFFD\uFFFD x\uFFFDy"}},
        {"a line too long is skipped", "short\n" + std::string(kMaxTipBytes + 1, 'x') + "\nafter\n", {L"short", L"after"}},
        {"a line just long enough", std::string(kMaxTipBytes, 'y') + "\n", {std::wstring(kMaxTipBytes, L'y')}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTips(c.bytes), c.tips) << c.name;
}

TEST(TipsFile, AFileIsReadOnlyUpToItsCap)
{
    ScopedTempDir dir;
    // What cannot be read gives an empty list, the same result as a file without tips.
    EXPECT_TRUE(ReadTipsFile(dir.WPath("missing.txt")).empty());
    EXPECT_TRUE(ReadTipsFile(dir.WPath()).empty()); // a folder

    // Lines of 100 bytes up to past the cap: the line the cap cuts and all after it go.
    std::string bytes;
    const std::string line = std::string(99, 't') + "\n";
    while (bytes.size() < kMaxTipsFileBytes + 1000)
        bytes += line;
    // The mark must fall into the line that the cap cuts, so the cap divided by 100 has to leave
    // 50 or more. A cap of 1070 would put it at 1020, in the line that starts at 1000, and leave
    // 10 whole tips. With a smaller remainder it would sit in a whole line and fail the loop
    // below.
    bytes.replace(kMaxTipsFileBytes - 50, 4, "CUT!");
    dir.Write("tips.txt", bytes);
    const std::vector<std::wstring> tips = ReadTipsFile(dir.WPath("tips.txt"));
    EXPECT_EQ(tips.size(), kMaxTipsFileBytes / line.size());
    for (const std::wstring& tip : tips)
        ASSERT_EQ(tip, std::wstring(99, L't'));
}

class DayTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The strings of the shipped table, the tips of the test's own rcdll folder.
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        // Has to come before the second SetRCDllFolder: the temporary folder holds no string
        // table, and the tests compare texts such as the dialog's title.
        LoadResourceModules();
        SetRCDllFolder(dir.WPath());
    }
    void TearDown() override
    {
        // The folder is set for the whole process, so it is reset before dir goes away with the
        // fixture.
        SetRCDllFolder(L"");
    }

    // QLabel::text() returns the source of rich text, so escapes such as &lt; are still in the
    // result and the tests compare against them.
    static QString ShownText(const CDlgDayTipEx& dialog)
    {
        const QList<QLabel*> labels = dialog.GetTipPane()->findChildren<QLabel*>();
        QString text;
        for (const QLabel* label : labels)
            text += label->text();
        return text;
    }

    ScopedTempDir dir;
};

TEST_F(DayTipTest, TheDialogPagesRoundTheTipsAndKeepsTheChoicesInTheSettings)
{
    dir.Write("tips.txt", "; three tips\n"
                          "First: a <Bold>bold</Bold> tip with a <Hyperlink Tag=\"homepage\">link</Hyperlink>.\n"
                          "Second: a < b & c is no markup, <Bold>unclosed.\n"
                          "Third tip.\n");
    CVQAppSettings settings;
    settings.m_dwDayTipNextTip = 7; // beyond the tips: counted round them, tip 1
    settings.m_bDayTipShowAtStartUp = true;

    // One entry for each page visited: the tip's index, counted from 0, and whether it fell back
    // to plain text. Only index 1 does, because its markup is not well formed.
    std::vector<std::pair<std::size_t, bool>> seen;
    std::vector<UINT> commands;
    const SDayTipLinks links{[&commands](UINT id) { commands.push_back(id); }, nullptr};
    // Must exist before ShowDayTip, which does not return until the dialog is closed. A failed
    // ASSERT leaves only this callback and not the test, hence the check of Acted() afterwards.
    qbtest::ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CDlgDayTipEx*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Tip of the Day");
        EXPECT_TRUE(dialog->GetShowAtStartUp());
        seen.emplace_back(dialog->GetCurrentTip(), dialog->IsShownAsPlainText());
        // The second tip shows as it is written.
        EXPECT_TRUE(ShownText(*dialog).contains("a &lt; b &amp; c is no markup, &lt;Bold&gt;unclosed."))
            << ShownText(*dialog).toStdString();
        qbtest::SaveScreenshot(dialog, "DayTip");
        auto* next = dialog->findChild<QPushButton*>(QStringLiteral("nextTip"));
        auto* previous = dialog->findChild<QPushButton*>(QStringLiteral("previousTip"));
        // Starting at index 1, the first click leads to 2 and the second wraps round to 0. The
        // later click on the previous button wraps back from 0 to 2.
        next->click();
        seen.emplace_back(dialog->GetCurrentTip(), dialog->IsShownAsPlainText());
        next->click();
        seen.emplace_back(dialog->GetCurrentTip(), dialog->IsShownAsPlainText());
        qbtest::SaveScreenshot(dialog, "DayTipMarkup");
        // The link of the first tip runs its command.
        const QRegularExpression anchor(QStringLiteral("<a href=\"([^\"]*)\">"));
        QLabel* label = dialog->GetTipPane()->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        const QRegularExpressionMatch link = anchor.match(label->text());
        ASSERT_TRUE(link.hasMatch());
        // Stands in for a mouse click: the address the pane wrote into the anchor is handed back
        // unchanged, and the tag "homepage" must come out as command 203.
        emit label->linkActivated(link.captured(1));
        previous->click();
        seen.emplace_back(dialog->GetCurrentTip(), dialog->IsShownAsPlainText());
        dialog->findChild<QCheckBox*>(QStringLiteral("showAtStartUp"))->setChecked(false);
        dialog->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    });
    ShowDayTip(settings, 1, links);
    ASSERT_TRUE(driver.Acted());
    EXPECT_EQ(seen, (std::vector<std::pair<std::size_t, bool>>{{1, true}, {2, false}, {0, false}, {2, false}}));
    EXPECT_EQ(commands, std::vector<UINT>{203});
    EXPECT_FALSE(settings.m_bDayTipShowAtStartUp);
    EXPECT_EQ(settings.m_dwDayTipNextTip, 0u); // the one after the third
}

TEST_F(DayTipTest, WithoutTipsTheDialogSaysSoAndKeepsThePlace)
{
    // Both rounds share one folder, so the round without a file has to come first. The cast gives
    // the two list elements the same type, without which the loop would not compile.
    for (const char* content : {static_cast<const char*>(nullptr), "; only a comment\n\n"}) {
        if (content)
            dir.Write("tips.txt", content);
        CVQAppSettings settings;
        settings.m_dwDayTipNextTip = 5;
        qbtest::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<CDlgDayTipEx*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->IsShownAsPlainText());
            EXPECT_TRUE(ShownText(*dialog).contains("No tips are available."));
            EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("nextTip"))->isEnabled());
            // Called directly because the button is disabled. With no tips there is no count to
            // page round, and the stored place must still be 5 afterwards.
            dialog->ShowNextTip();
            dialog->ShowPreviousTip();
            dialog->reject();
        });
        ShowDayTip(settings, 0, {});
        ASSERT_TRUE(driver.Acted());
        EXPECT_EQ(settings.m_dwDayTipNextTip, 5u);
        // The test never sets this, so it also pins down the default.
        EXPECT_TRUE(settings.m_bDayTipShowAtStartUp);
    }
}

TEST_F(DayTipTest, ShippedTipsAreMarkup)
{
    const std::vector<std::wstring> tips = ReadTipsFile(QB_DATA_DIR L"/rcdll/tips.txt");
    ASSERT_GE(tips.size(), 8u);
    ASSERT_LE(tips.size(), 15u);
    CDlgDayTipEx dialog(tips);
    for (std::size_t i = 0; i < tips.size(); ++i) {
        // The dialog is never run; choosing a tip is enough to have it rendered. A tip that falls
        // back to plain text would show its raw tags to the user.
        dialog.SetNextTip(static_cast<DWORD>(i));
        EXPECT_FALSE(dialog.IsShownAsPlainText()) << i;
    }
}

TEST_F(DayTipTest, LinksActByTheirTag)
{
    std::vector<std::vector<std::string>> launched;
    // Takes the place of starting a real process: it records the arguments and reports success.
    auto help = std::make_shared<CHtmlHelpHlpr>([&launched](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    help->Initialize(L"/opt/quillbrook/help.html", nullptr);
    std::vector<UINT> commands;
    const SDayTipLinks links{[&commands](UINT id) { commands.push_back(id); }, help};

    struct Case {
        const wchar_t* tag;
        std::vector<UINT> commands;
        const char* topic; // the help address opened, or none
    };
    // The named tags are matched with their exact case. Other tags count as help topics only if
    // they are a positive decimal number throughout: "0042" becomes 42, while "42x" and a number
    // beyond 32 bits open nothing.
    const Case cases[] = {
        {L"homepage", {203}, nullptr},
        {L"mailsupport", {209}, nullptr},
        {L"42", {}, "file:///opt/quillbrook/help.html#42"},
        {L"0042", {}, "file:///opt/quillbrook/help.html#42"},
        {L"Homepage", {}, nullptr},
        {L"0", {}, nullptr},
        {L"-3", {}, nullptr},
        {L"42x", {}, nullptr},
        {L"99999999999", {}, nullptr},
        {L"", {}, nullptr},
        {L"http://example.com/", {}, nullptr},
    };
    for (const Case& c : cases) {
        commands.clear();
        launched.clear();
        OnDayTipLink(c.tag, links);
        EXPECT_EQ(commands, c.commands) << qbwin::WideToUtf8(c.tag);
        if (c.topic) {
            ASSERT_EQ(launched.size(), 1u) << qbwin::WideToUtf8(c.tag);
            // Only the last argument, the address, is checked; whatever comes before it is left
            // open.
            EXPECT_EQ(launched[0].back(), c.topic);
        } else {
            EXPECT_TRUE(launched.empty()) << qbwin::WideToUtf8(c.tag);
        }
    }
    // Without a runner or help nothing happens.
    OnDayTipLink(L"homepage", {});
    OnDayTipLink(L"42", {});
}

} // namespace
