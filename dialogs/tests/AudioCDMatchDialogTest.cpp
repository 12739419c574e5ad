// The audio-CD match dialog: its lines and details show the CDDB texts as typed, tracks are
// numbered from 01, and the chooser answers the chosen line or leaves the choice alone.

#include "dialogs/cddb/CAudioCDMatchChooserDlgImpl.h"
#include "dialogs/cddb/CVQDlgAudioCDMatch.h"

#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Builds a disc whose tracks are named "Song 1", "Song 2" and so on and carry the disc's artist.
// The loop reads disc.artist and not the parameter, which has been moved from by then.
VQCDDB::SDiscInfo Disc(std::wstring artist, std::wstring title, int tracks = 2)
{
    VQCDDB::SDiscInfo disc;
    disc.artist = std::move(artist);
    disc.title = std::move(title);
    disc.genre = L"rock";
    disc.year = 1999;
    for (int i = 0; i < tracks; ++i)
        disc.tracks.push_back({L"Song " + std::to_wstring(i + 1), disc.artist, L""});
    return disc;
}

template <class T>
T* Control(QWidget* dialog, UINT id)
{
    // Null when the id is not found or the widget has another type.
    return qobject_cast<T*>(QBUI::FindWidgetById(dialog, static_cast<int>(id)));
}

class AudioCDMatchDialogTest : public ::testing::Test {
protected:
    // Loads the resources once for all tests of the suite, since none of them changes the store.
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }
};

// The separator " - " appears only when artist and title are both known. Equal texts are not
// merged, so the last row repeats its text.
TEST_F(AudioCDMatchDialogTest, TheLineOfADiscNamesArtistAndTitleAsFarAsTheyAreKnown)
{
    struct SCase {
        const wchar_t* artist;
        const wchar_t* title;
        const wchar_t* line;
    };
    const SCase cases[] = {
        {L"Band", L"Album", L"Band - Album"},
        {L"Band", L"", L"Band"},
        {L"", L"Album", L"Album"},
        // A title line without " / " gave both the whole text.
        {L"Live at home", L"Live at home", L"Live at home - Live at home"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CVQDlgAudioCDMatch::MatchLine(Disc(c.artist, c.title)), c.line) << c.line;
}

TEST_F(AudioCDMatchDialogTest, CddbTextsAreShownAsTypedAndTracksAreNumberedFromOne)
{
    auto discs = std::make_shared<std::vector<VQCDDB::SDiscInfo>>();
    discs->push_back(Disc(L"Band", L"Album"));
    // Markup and an entity in the texts would show up as formatting if a control took them for
    // rich text. The 101 tracks take the numbering past two digits.
    discs->push_back(Disc(L"<b>x</b>", L"<i>Long</i> &amp; more", 101));
    discs->back().genre = L"<font color=red>jazz</font>";
    discs->back().year = 0xFFFF; // a negative year as stored
    // The second argument is the line selected at first, counted from 0, so the details shown are
    // those of the disc with markup.
    CVQDlgAudioCDMatch dialog(discs, 1);
    dialog.show();
    qbtest::PumpEvents();
    auto* lines = Control<QListWidget>(&dialog, CVQDlgAudioCDMatch::kMatchList);
    auto* tracks = Control<QTreeWidget>(&dialog, CVQDlgAudioCDMatch::kTrackList);
    ASSERT_EQ(lines->count(), 2);
    EXPECT_EQ(lines->currentRow(), 1);
    EXPECT_EQ(lines->item(1)->text(), QStringLiteral("<b>x</b> - <i>Long</i> &amp; more"));
    auto* title = Control<QLabel>(&dialog, CVQDlgAudioCDMatch::kTitleText);
    auto* genre = Control<QLabel>(&dialog, CVQDlgAudioCDMatch::kGenreText);
    EXPECT_EQ(title->text(), QStringLiteral("<i>Long</i> &amp; more"));
    // Comparing the text alone would not be enough, since a label returns the same string when it
    // renders it as rich text.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(genre->text(), QStringLiteral("<font color=red>jazz</font>"));
    EXPECT_EQ(genre->textFormat(), Qt::PlainText);
    // The year is read as a signed 16-bit number, so 0xFFFF shows as -1 and not as 65535.
    EXPECT_EQ(Control<QLabel>(&dialog, CVQDlgAudioCDMatch::kYearText)->text(), QStringLiteral("-1"));
    ASSERT_EQ(tracks->topLevelItemCount(), 101);
    // Numbers are padded to two digits and grow when they need more: "01" for the first track,
    // "101" for the last.
    EXPECT_EQ(tracks->topLevelItem(0)->text(0), QStringLiteral("01"));
    EXPECT_EQ(tracks->topLevelItem(0)->text(1), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(tracks->topLevelItem(0)->text(2), QStringLiteral("Song 1"));
    EXPECT_EQ(tracks->topLevelItem(100)->text(0), QStringLiteral("101"));
    EXPECT_EQ(tracks->headerItem()->text(1), QString::fromStdWString(LoadResStringOrThrow(1188)));
    qbtest::SaveScreenshot(&dialog, "audio_cd_match_dialog");

    lines->setCurrentRow(0);
    // The track list is replaced when another line is chosen: 2 rows remain, not 103.
    EXPECT_EQ(tracks->topLevelItemCount(), 2);
    EXPECT_EQ(title->text(), QStringLiteral("Album"));
}

TEST_F(AudioCDMatchDialogTest, TheChooserAnswersTheChosenLineOnTheWindowThreadOrLeavesTheChoice)
{
    // Two equal discs: the index decides.
    const std::vector<VQCDDB::SDiscInfo> discs{Disc(L"Band", L"Album"), Disc(L"Band", L"Album"),
                                               Disc(L"Other", L"Album")};
    struct SCase {
        const char* name;
        int pickRow; // -1: leave the list alone
        int button;
        bool result;
        // The variable starts at 77, which is no valid index here, so a cancelled choice is seen
        // to leave it alone even though another line was picked first.
        LONG chosen;
    };
    const SCase cases[] = {
        {"OK at once keeps the disc shown first", -1, QBUI::kIdOk, true, 1},
        {"another line and OK", 2, QBUI::kIdOk, true, 2},
        {"Cancel leaves the choice", 0, QBUI::kIdCancel, false, 77},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::thread::id shownOn;
        // Runs when the dialog appears. It notes the thread the dialog is on, picks a row if the
        // case asks for one, and presses the button that ends the dialog.
        qbtest::ModalDriver driver([&](QWidget* shown) {
            shownOn = std::this_thread::get_id();
            if (c.pickRow >= 0)
                Control<QListWidget>(shown, CVQDlgAudioCDMatch::kMatchList)->setCurrentRow(c.pickRow);
            Control<QPushButton>(shown, c.button)->click();
        });
        CAudioCDMatchChooserDlgImpl chooser;
        LONG chosen = 77;
        // Set after the result is stored. The test reads result and chosen only after the join, so
        // those two need no lock of their own.
        std::atomic<bool> done{false};
        bool result = false;
        // The scan asks from its worker.
        std::jthread scan([&] {
            // Blocks the worker until the dialog, shown on the window thread, has been answered.
            result = chooser.Choose(discs, 1, chosen);
            done = true;
        });
        // The window thread must keep handling events here. Joining the worker straight away would
        // deadlock, because the dialog the worker waits for could never appear.
        while (!done)
            qbtest::PumpEvents(5);
        scan.join();
        EXPECT_TRUE(driver.Acted());
        // The test body runs on the window thread, so equal ids prove that the dialog was not
        // opened on the worker.
        EXPECT_EQ(shownOn, std::this_thread::get_id());
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(chosen, c.chosen);
    }
}

} // namespace
