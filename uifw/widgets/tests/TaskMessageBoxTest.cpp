/*
 * Runs ShowTaskMessageBox without a user and checks its buttons, texts, icon, check box and
 * result. Each test sets up a BoxAnswer, whose hook is called with the box, copies what it shows
 * and clicks the chosen button. The call then returns, and the test compares the copies with what
 * it expects. The hook is shared by the whole process, so one BoxAnswer has to be gone before the
 * next is made.
 */
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

#include "core/errors/VQError.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/ScopedStringTable.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers every box through the hook: records what it showed, takes a picture when asked,
// ticks the check box when asked and clicks the button with the given id.
struct BoxAnswer {
    // The fields down to screenshot are set by the test before the box is shown; those below are
    // filled in by the hook.
    int click = QBUI::kIdCancel;
    bool tick = false;
    std::string screenshot;

    // Counts calls of the hook, so 0 proves that no box came up.
    int shown = 0;
    QString title, text, informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<std::pair<QString, int>> buttons;
    bool hasCheckBox = false;
    QString checkBoxText;
    Qt::TextFormat format = Qt::AutoText;

    BoxAnswer()
    {
        // The hook keeps a pointer to this object, so the object must stay where it is, uncopied,
        // until its destructor removes the hook.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            ++shown;
            title = box.windowTitle();
            text = box.text();
            informative = box.informativeText();
            icon = box.icon();
            format = box.textFormat();
            buttons.clear();
            for (QAbstractButton* b : box.buttons())
                buttons.emplace_back(b->text(), QBUI::TaskDialogButtonId(b));
            // Buttons in the order the box lays them out is the toolkit's business; the
            // set is ours.
            std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
            hasCheckBox = box.checkBox() != nullptr;
            if (hasCheckBox) {
                checkBoxText = box.checkBox()->text();
                // Set on every box that has a check box, so an unticked answer is explicit too. It
                // has to happen before the click, which ends the box.
                box.checkBox()->setChecked(tick);
            }
            // Taken after the tick and before the click, so the picture shows the state being
            // answered.
            if (!screenshot.empty())
                qbtest::SaveScreenshot(&box, screenshot);
            QBUI::ClickTaskDialogButton(box, click);
        });
    }
    ~BoxAnswer() { QBUI::CTaskDialog::SetAutoAnswerHook({}); }
};

using Buttons = std::vector<std::pair<QString, int>>;

// click is both the button to press and the result expected back.
struct KindCase {
    UINT kind;
    Buttons buttons; // by id
    int click;
};

TEST(TaskMessageBox, EachKindShowsItsButtonsAndAnswersWithTheClickedId)
{
    // The clicks are spread over the kinds, so between them they cover each button id in the table
    // at least once.
    const KindCase cases[] = {
        {0, {{"&Cancel", 2}, {"&Retry", 4}, {"&Skip", 9751}, {"&Skip &Disk", 9752}}, QBUI::kIdSkipDisk},
        {1, {{"&Cancel", 2}, {"&Skip", 9751}, {"&Skip &Disk", 9752}, {"&Overwrite", 9753}}, QBUI::kIdOverwrite},
        {2, {{"&Yes", 6}, {"&No", 7}}, QBUI::kIdNo},
        {3, {{"OK", 1}, {"Cancel", 2}}, QBUI::kIdOk},
        {4, {{"&Cancel", 2}, {"&Retry", 4}, {"&Skip", 9751}}, QBUI::kIdSkip},
        {5, {{"&Cancel", 2}, {"&Retry", 4}, {"&Ignore", 5}}, QBUI::kIdIgnore},
        {6, {{"Cancel", 2}, {"&Yes", 6}, {"&No", 7}}, QBUI::kIdCancel},
        {7, {{"OK", 1}}, QBUI::kIdOk},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // Made anew for each kind, so nothing recorded for one box can pass for the next.
        BoxAnswer answer;
        answer.click = c.click;
        answer.screenshot = "taskbox-kind" + std::to_string(c.kind);
        const int result = ShowTaskMessageBox(nullptr, L"Cannot read \"/media/disc/track01.cda\".",
                                              L"The medium may be damaged.", L"Quillbrook 2.0", c.kind,
                                              QBUI::kIconExclamation);
        EXPECT_EQ(result, c.click);
        // With no box shown the recorded fields would still hold their defaults, so the test stops
        // here.
        ASSERT_EQ(answer.shown, 1);
        Buttons shown = answer.buttons;
        // The common buttons' texts are the toolkit's (with or without a mnemonic).
        for (auto& [text, id] : shown)
            text.remove('&').prepend(text.contains('&') ? "&" : "");
        Buttons expected = c.buttons;
        for (auto& [text, id] : expected)
            text.remove('&').prepend(text.contains('&') ? "&" : "");
        std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        // Checked before the loop, which indexes both lists with the same i.
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].second, expected[i].second);
            // The mnemonic mark is left out here, so "&Yes" and "Yes" both pass.
            EXPECT_EQ(QString(shown[i].first).remove('&'), QString(expected[i].first).remove('&'));
        }
        EXPECT_EQ(answer.title, "Quillbrook 2.0");
        EXPECT_EQ(answer.icon, QMessageBox::Warning);
    }
}

TEST(TaskMessageBox, TheFileErrorButtonsKeepTheirExactTexts)
{
    BoxAnswer answer;
    answer.click = QBUI::kIdSkipDisk;
    ShowTaskMessageBox(nullptr, L"x", L"", L"", 0, 0);
    // Listed by rising id, the order the hook sorts into, so the two lists compare directly,
    // mnemonics included.
    const Buttons expected = {{"&Cancel", 2}, {"&Retry", 4}, {"&Skip", 9751}, {"&Skip &Disk", 9752}};
    EXPECT_EQ(answer.buttons, expected);
}

TEST(TaskMessageBox, ContentMakesTheTextTheMainInstruction)
{
    struct Case {
        std::wstring text, content;
        QString expectText, expectInformative;
    } cases[] = {
        {L"Delete the category?", L"Items keep their other categories.", "Delete the category?",
         "Items keep their other categories."},
        // An empty content: the text is the content and there is no main instruction.
        {L"Delete the category?", L"", "Delete the category?", ""},
    };
    for (const Case& c : cases) {
        BoxAnswer answer;
        answer.click = QBUI::kIdYes;
        // Kind 2 offers Yes and No, so Yes has to be the answer whichever way the texts are laid
        // out.
        EXPECT_EQ(ShowTaskMessageBox(nullptr, c.text, c.content, L"", 2, 0), QBUI::kIdYes);
        EXPECT_EQ(answer.text, c.expectText);
        EXPECT_EQ(answer.informative, c.expectInformative);
    }
}

TEST(TaskMessageBox, TextsAreShownAsTheyAreNeverAsMarkup)
{
    BoxAnswer answer;
    answer.click = QBUI::kIdOk;
    ShowTaskMessageBox(nullptr, L"<b>song</b>.mp3", L"", L"", 7, 0);
    EXPECT_EQ(answer.text, "<b>song</b>.mp3");
    // With Qt's default, AutoText, a string such as this one could be taken for rich text and lose
    // its tags.
    EXPECT_EQ(answer.format, Qt::PlainText);
}

TEST(TaskMessageBox, IconIdsPickTheIcon)
{
    // The order differs from the ids' own: 32514 is the question and 32515 the warning. An id of 0
    // gives no icon.
    const std::pair<UINT, QMessageBox::Icon> cases[] = {
        {32513, QMessageBox::Critical},
        {32515, QMessageBox::Warning},
        {32516, QMessageBox::Information},
        {32514, QMessageBox::Question},
        {0, QMessageBox::NoIcon},
    };
    for (const auto& [id, icon] : cases) {
        BoxAnswer answer;
        answer.click = QBUI::kIdOk;
        ShowTaskMessageBox(nullptr, L"x", L"", L"", 7, id);
        EXPECT_EQ(answer.icon, icon) << id;
    }
}

TEST(TaskMessageBox, VerificationBoxTextStateAndTheUntouchedFlag)
{
    // Supplies string 9704 for this test, the id passed below as the check box text.
    ScopedStringTable strings({{9704, "Do not ask again during this operation"}});
    {
        BoxAnswer answer;
        answer.click = QBUI::kIdIgnore;
        answer.tick = true;
        answer.screenshot = "taskbox-verification";
        // Starts as the opposite of the expected result, so the test passes only if the call
        // writes the flag.
        bool checked = false;
        EXPECT_EQ(ShowTaskMessageBox(nullptr, L"x", L"", L"", 5, 0, true, 9704, &checked), QBUI::kIdIgnore);
        EXPECT_TRUE(answer.hasCheckBox);
        EXPECT_EQ(answer.checkBoxText, "Do not ask again during this operation");
        EXPECT_TRUE(checked);
    }
    {
        // Shown but not ticked: the flag says so.
        BoxAnswer answer;
        answer.click = QBUI::kIdRetry;
        // Starts true for the same reason: an untouched flag would fail the check.
        bool checked = true;
        ShowTaskMessageBox(nullptr, L"x", L"", L"", 5, 0, true, 9704, &checked);
        EXPECT_FALSE(checked);
    }
    {
        // No box shown: the caller's flag keeps what it held.
        BoxAnswer answer;
        answer.click = QBUI::kIdRetry;
        bool checked = true;
        ShowTaskMessageBox(nullptr, L"x", L"", L"", 5, 0, false, 9704, &checked);
        EXPECT_FALSE(answer.hasCheckBox);
        EXPECT_TRUE(checked);
    }
}

TEST(TaskMessageBox, AMissingVerificationStringFailsBeforeAnythingIsShown)
{
    ScopedStringTable strings({{9704, "Do not ask again during this operation"}});
    BoxAnswer answer;
    // 9999 is not in the table above. The text is looked up before the box is made, so the
    // exception leaves no window behind and the hook is not called.
    EXPECT_THROW(ShowTaskMessageBox(nullptr, L"x", L"", L"", 5, 0, true, 9999, nullptr), CVQRCError);
    EXPECT_EQ(answer.shown, 0);
}

TEST(TaskMessageBox, ABoxClosedWithoutAButtonAnswersCancel)
{
    // A hook that clicks nothing: the box is closed for it.
    BoxAnswer answer;
    // No button has this id, and kind 2 offers only Yes and No. The Cancel that comes back
    // therefore stands for the closed box and not for a click.
    answer.click = 12345;
    EXPECT_EQ(ShowTaskMessageBox(nullptr, L"x", L"", L"", 2, 0), QBUI::kIdCancel);
    EXPECT_EQ(answer.shown, 1);
}

} // namespace
