/*
 * Checks the program's message boxes and the support mail link without a user. A hook on
 * QBUI::CTaskDialog receives the box about to be shown as a QMessageBox; the tests copy what it
 * displays, then press a button so that the modal call returns, and compare the copy afterwards.
 * The code under test depends on process-wide state: the main window, the last error, the resource
 * folder, the support address, the failure display and the hook itself. A test sets what it needs
 * of these before the call and puts it back at its end, because later tests run in the same
 * process.
 */
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "core/log/CRKLog.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/core/LogFileEntries.h"
#include "testsupport/ui/WidgetShots.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The resource folder of these tests: the support address, the version and the mail texts
// hold characters that a mail address must not carry unescaped.
class MailStrings {
public:
    MailStrings()
    {
        m_dir.Write("strings-common.xml", "<strings><string id=\"101\">Quillbrook</string>"
                                          "<string id=\"104\">help@quillbrook.example</string>"
                                          "<string id=\"106\">2.0 beta</string></strings>");
        // These are XML escapes, so the loaded subject holds a plain "&" and the loaded body a
        // real line feed; the two bytes at the end are one UTF-8 character. The mail test expects
        // %1 to be filled with strings 101 and 106, giving "Quillbrook 2.0 beta".
        m_dir.Write("strings-1033.xml", "<strings langid=\"1033\">"
                                        "<string id=\"10062\">%1: report &amp; question?</string>"
                                        "<string id=\"10063\">Line one&#10;a=b&amp;c #5 \xC3\xBC</string>"
                                        "</strings>");
        // The files must be written before this point, since loading the modules reads them from
        // the folder set here.
        SetRCDllFolder(m_dir.WPath());
        LoadResourceModules();
    }
    // The body runs before m_dir is destroyed, so the folder setting is dropped while the
    // directory still exists.
    ~MailStrings() { SetRCDllFolder(L""); }

private:
    ScopedTempDir m_dir;
};

// A copy of one box, taken while it is open, because the box is gone when the assertions run. A
// count of 0 with the other fields at their defaults means that no box came.
struct Shown {
    int count = 0;
    QString title, text, informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Only compared with other addresses, never dereferenced.
    QWidget* parent = nullptr;
    std::vector<int> buttons;
    int defaultButton = 0;
    // Stays AutoText when the box has no informative label.
    Qt::TextFormat informativeFormat = Qt::AutoText;
};

// Answers every box with `click` (or the first button) and notes what it showed.
struct BoxHook {
    Shown shown;
    // With 0 the hook presses the lowest button id, because the ids are sorted before front() is
    // taken. A box answered this way needs at least one button.
    int click = 0;
    std::string screenshot;
    BoxHook()
    {
        // The lambda captures this, so the object must stay where it was built; the destructor
        // removes the hook before the members it writes to go away.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            ++shown.count;
            shown.title = box.windowTitle();
            shown.text = box.text();
            shown.informative = box.informativeText();
            shown.icon = box.icon();
            shown.parent = box.parentWidget();
            shown.buttons.clear();
            for (QAbstractButton* b : box.buttons())
                shown.buttons.push_back(QBUI::TaskDialogButtonId(b));
            // Sorting makes the comparison independent of the order in which the platform style
            // lays out the buttons. Expected lists must be sorted as well.
            std::sort(shown.buttons.begin(), shown.buttons.end());
            shown.defaultButton = QBUI::TaskDialogButtonId(box.defaultButton());
            // QMessageBox has no accessor for the format of its informative text, so the label is
            // found by the object name Qt gives it.
            if (auto* info = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
                shown.informativeFormat = info->textFormat();
            if (!screenshot.empty())
                qbtest::SaveScreenshot(&box, screenshot);
            // Without a press the modal call under test would wait for a user.
            QBUI::ClickTaskDialogButton(box, click ? click : shown.buttons.front());
        });
    }
    ~BoxHook() { QBUI::CTaskDialog::SetAutoAnswerHook({}); }
};

TEST(ErrorBoxes, TheInternalErrorShowsTheLastErrorOrAFixedText)
{
    const std::pair<std::wstring, QString> cases[] = {
        {L"", QString::fromWCharArray(kInternalErrorBoxText)},
        {L"x", "x"},
    };
    QMainWindow frame;
    SetAppMainWindow(&frame);
    for (const auto& [description, expected] : cases) {
        // Both cases store the same code, E_FAIL, so the description alone decides: an empty one
        // brings kInternalErrorBoxText, while "x" is shown as it is.
        CVQErrorGlobal::Store(CVQError(E_FAIL, description));
        BoxHook hook;
        ShowInternalError();
        EXPECT_EQ(hook.shown.text, expected);
        EXPECT_EQ(hook.shown.title, "Quillbrook");
        EXPECT_EQ(hook.shown.icon, QMessageBox::Critical);
        // Never owned, even where a main window exists.
        EXPECT_EQ(hook.shown.parent, nullptr);
    }
    SetAppMainWindow(nullptr);
    // The stored error is global; a success code with no text keeps "x" from reaching later tests.
    CVQErrorGlobal::Store(CVQError(S_OK, L""));
}

TEST(ErrorBoxes, AWarningBelongsToTheMainWindowOnlyOnItsThread)
{
    QMainWindow frame;
    SetAppMainWindow(&frame);
    {
        BoxHook hook;
        ShowAppWarning(L"The catalog is read-only.");
        EXPECT_EQ(hook.shown.parent, &frame);
        EXPECT_EQ(hook.shown.icon, QMessageBox::Warning);
        EXPECT_EQ(hook.shown.text, "The catalog is read-only.");
    }
    {
        // A worker has no main window: its warning is shown ownerless, on the GUI thread.
        BoxHook hook;
        std::atomic<bool> done{false};
        // The thread is declared after the hook and the flag, so leaving the block joins it before
        // either of them is destroyed.
        std::jthread worker([&] {
            ShowAppWarning(L"From a worker");
            done = true;
        });
        // The GUI thread has to process events while it waits, because the box is shown there on
        // the worker's behalf. The flag is set after ShowAppWarning returns, so the count read
        // below also proves that the box was answered before the worker went on.
        ASSERT_TRUE(qbtest::PumpUntil([&] { return done.load(); }));
        EXPECT_EQ(hook.shown.count, 1);
        EXPECT_EQ(hook.shown.parent, nullptr);
        EXPECT_EQ(hook.shown.text, "From a worker");
    }
    SetAppMainWindow(nullptr);
}

// The boundary of window handlers with the program's failure box installed: what it logs and
// what the user sees, over the window the user acts in.
TEST(ErrorBoxes, AHandlerFailureIsLoggedWithItsTextAndAFailedUserActionShowsIt)
{
    const QString generic = QString::fromWCharArray(kInternalErrorBoxText);
    // One handler and its expected traces. The expected return value is not listed: it is true
    // exactly when logged is null. For example, E_FAIL without a text must log "Code: 0x80004005",
    // show the generic text and return false.
    struct Case {
        const char* name;
        bool userAction;
        std::function<void()> handler;
        const char* logged; // a part of the one log entry; null: nothing logged
        QString shown;      // empty: no box
    } cases[] = {
        {"an error of the program", true, [] { throw CVQError(E_ACCESSDENIED, L"The catalog is read-only: a test."); },
         "Description: The catalog is read-only: a test.", "The catalog is read-only: a test."},
        {"an error without a text", true, [] { throw CVQError(E_FAIL, L""); }, "Code: 0x80004005", generic},
        {"another exception", true, [] { throw std::length_error("vector too long"); }, "vector too long", generic},
        {"anything else", true, [] { throw 42; }, "GPF or unknown exception. Function: Rename", generic},
        {"a handler that succeeds", true, [] {}, nullptr, {}},
        {"a failure the user did not cause", false, [] { throw CVQError(E_FAIL, L"Refresh failed."); },
         "Description: Refresh failed.", {}},
    };
    QMainWindow frame;
    SetAppMainWindow(&frame);
    frame.show();
    // Setting an empty display returns the one in place, which is kept so that it can be restored
    // at the end.
    const HandlerFailureDisplay before = SetHandlerFailureDisplay({});
    InstallActionFailureBoxes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case means that the entries counted below belong to this case alone.
        ScopedTempDir logs;
        CRKLog::Instance().Open(L"app.log", logs.WPath());
        BoxHook hook;
        // Only the first case has a text that is neither empty nor the generic one, so a single
        // picture is taken.
        hook.screenshot = !c.shown.isEmpty() && c.shown != generic ? "handler-failure-box" : "";
        const bool ran = c.userAction ? RunUserActionGuarded(L"Rename", c.handler) : RunHandlerGuarded(L"Rename", c.handler);
        // The log is closed before it is read back, so that the file is complete.
        CRKLog::Instance().Close();
        const std::vector<std::string> entries = qbtest::ReadLogEntries(logs.Path() / "app.log");
        // Both guards keep the exception from leaving them and report it as false, even for the
        // thrown int, which is no std::exception.
        EXPECT_EQ(ran, c.logged == nullptr);
        if (c.logged) {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_NE(entries[0].find(c.logged), std::string::npos) << entries[0];
            EXPECT_NE(entries[0].find("Rename"), std::string::npos) << entries[0];
        } else {
            EXPECT_TRUE(entries.empty());
        }
        EXPECT_EQ(hook.shown.count, c.shown.isEmpty() ? 0 : 1);
        if (hook.shown.count == 1) {
            EXPECT_EQ(hook.shown.text, c.shown);
            EXPECT_EQ(hook.shown.icon, QMessageBox::Critical);
            EXPECT_EQ(hook.shown.parent, &frame);
        }
    }
    // Without a display a failed action is only logged.
    SetHandlerFailureDisplay({});
    {
        BoxHook hook;
        EXPECT_FALSE(RunUserActionGuarded(L"Rename", [] { throw CVQError(E_FAIL, L"Not shown."); }));
        EXPECT_EQ(hook.shown.count, 0);
    }
    SetHandlerFailureDisplay(before);
    SetAppMainWindow(nullptr);
}

// A failure in a modal dialog is shown over that dialog, not over the main window.
TEST(ErrorBoxes, AFailedActionInADialogIsShownOverTheDialog)
{
    QMainWindow frame;
    SetAppMainWindow(&frame);
    frame.show();
    const HandlerFailureDisplay before = SetHandlerFailureDisplay({});
    InstallActionFailureBoxes();
    QDialog dialog(&frame);
    BoxHook hook;
    // The zero timer fires once exec() runs its event loop, so the action fails while the dialog
    // is open and modal. The failure box then runs nested inside that loop.
    QTimer::singleShot(0, &dialog, [&dialog] {
        RunUserActionGuarded(L"CDlg::OnOK", [] { throw CVQError(E_FAIL, L"The folder cannot be made."); });
        // Reached because the guard swallows the exception. Without it exec() would not return.
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(hook.shown.count, 1);
    EXPECT_EQ(hook.shown.text, "The folder cannot be made.");
    EXPECT_EQ(hook.shown.parent, &dialog);
    SetHandlerFailureDisplay(before);
    SetAppMainWindow(nullptr);
}

TEST(ErrorBoxes, MessageTypesPickButtonsIconAndDefault)
{
    using QBUI::kIdAbort, QBUI::kIdCancel, QBUI::kIdIgnore, QBUI::kIdNo, QBUI::kIdOk, QBUI::kIdRetry, QBUI::kIdYes;
    // The type combines a button set, an icon and the position of the default button. Position
    // counts in the set's own order, not by id: kMbYesNoCancel with kMbDefButton2 gives No, and
    // kMbRetryCancel without a position gives Retry.
    struct Case {
        UINT type;
        std::vector<int> buttons;
        QMessageBox::Icon icon;
        int defaultButton;
        int click;
    } cases[] = {
        {QBUI::kMbOk, {kIdOk}, QMessageBox::NoIcon, kIdOk, kIdOk},
        {QBUI::kMbOkCancel | QBUI::kMbIconInformation, {kIdOk, kIdCancel}, QMessageBox::Information, kIdOk, kIdCancel},
        {QBUI::kMbAbortRetryIgnore | QBUI::kMbIconError | QBUI::kMbDefButton3, {kIdAbort, kIdRetry, kIdIgnore},
         QMessageBox::Critical, kIdIgnore, kIdRetry},
        {QBUI::kMbYesNoCancel | QBUI::kMbIconQuestion | QBUI::kMbDefButton2, {kIdCancel, kIdYes, kIdNo},
         QMessageBox::Question, kIdNo, kIdYes},
        {QBUI::kMbYesNo | QBUI::kMbIconWarning, {kIdYes, kIdNo}, QMessageBox::Warning, kIdYes, kIdNo},
        {QBUI::kMbRetryCancel, {kIdCancel, kIdRetry}, QMessageBox::NoIcon, kIdRetry, kIdRetry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BoxHook hook;
        // In four of the six rows the pressed button is not the default one, so returning the
        // default instead of the answer would be noticed.
        hook.click = c.click;
        EXPECT_EQ(ShowAppMessage(L"Save the catalog?", c.type), c.click);
        auto expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(hook.shown.buttons, expected);
        EXPECT_EQ(hook.shown.icon, c.icon);
        EXPECT_EQ(hook.shown.defaultButton, c.defaultButton);
    }
}

TEST(ErrorBoxes, TheCriticalErrorOffersTheSupportLinkOnlyWithAnAddress)
{
    ScopedTempDir dir;
    // There is no string 104 here, so the address can come only from SetSupportMailAddress.
    dir.Write("strings-common.xml", "<strings><string id=\"101\">Quillbrook</string></strings>");
    dir.Write("strings-1033.xml", "<strings langid=\"1033\"/>");
    SetRCDllFolder(dir.WPath());
    LoadResourceModules();
    const struct {
        const wchar_t* address;
        bool link;
    } cases[] = {{L"help@quillbrook.example", true}, {L"", false}};
    for (const auto& c : cases) {
        SetSupportMailAddress(c.address);
        BoxHook hook;
        hook.screenshot = c.link ? "errorbox-critical" : "errorbox-critical-no-mail";
        ShowCriticalError();
        EXPECT_EQ(hook.shown.title, "Quillbrook");
        EXPECT_EQ(hook.shown.text, "Critical error occurred");
        // Without an address the sentence must still end in "Thanks!", but with no anchor in it.
        // The format is rich text in both cases.
        EXPECT_EQ(hook.shown.informative.contains(">let us know</a> about this. Thanks!"), c.link);
        EXPECT_EQ(hook.shown.informative.contains("<a "), c.link);
        EXPECT_TRUE(hook.shown.informative.endsWith("Thanks!"));
        EXPECT_EQ(hook.shown.informativeFormat, Qt::RichText);
        EXPECT_EQ(hook.shown.icon, QMessageBox::Critical);
        EXPECT_EQ(hook.shown.buttons, std::vector<int>{QBUI::kIdOk});
    }
    SetSupportMailAddress(L"");
    SetRCDllFolder(L"");
}

TEST(SupportMail, TheLinkOpensAMailWithSubjectAndBodyEncoded)
{
    MailStrings strings;
    std::vector<std::vector<std::string>> launched;
    // The launcher passed in records its arguments and reports success, so no mail program starts.
    VQAppHlpr::CTaskDialogSupportMailHyperLink dialog(nullptr, [&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    dialog.SetMainInstruction("Critical error occurred");
    dialog.SetContent("Please <a href=\"\">let us know</a>.");
    dialog.EnableHyperlinks(true);
    dialog.AddCommonButton(QBUI::kIdOk);
    QBUI::CTaskDialog::SetAutoAnswerHook([](QMessageBox& box) {
        auto* content = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(content, nullptr);
        // Stands for the user's click. The link's own target is ignored: the content has an empty
        // href and the signal carries "anything", yet the opener must get the full mail address.
        emit content->linkActivated(QStringLiteral("anything"));
        QBUI::ClickTaskDialogButton(box, QBUI::kIdOk);
    });
    dialog.DoModal();
    // Removed before the assertions, so a failed ASSERT cannot leave the hook installed for later
    // tests.
    QBUI::CTaskDialog::SetAutoAnswerHook({});

    ASSERT_EQ(launched.size(), 1u);
    // One argument for the opener, never a command line; the texts cannot add fields to
    // the address ("&", "?", "=", "#") nor break it (blanks, line feeds, non-ASCII).
    EXPECT_EQ(launched[0], (std::vector<std::string>{
                               "xdg-open",
                               "mailto:help@quillbrook.example"
                               "?subject=Quillbrook%202.0%20beta%3A%20report%20%26%20question%3F"
                               "&body=Line%20one%0Aa%3Db%26c%20%235%20%C3%BC"}));
    // The address the application set (the build's) is the one written to.
    SetSupportMailAddress(L"mail@build.example");
    // String 104 is still loaded with another address, so this shows which of the two wins.
    // Searching backwards from position 0 is a test for a prefix.
    EXPECT_EQ(BuildSupportMailUrl().rfind("mailto:mail@build.example?subject=", 0), 0u);
    SetSupportMailAddress(L"");
}

TEST(SupportMail, AMissingStringEndsTheClickQuietly)
{
    ScopedTempDir dir;
    dir.Write("strings-common.xml", "<strings><string id=\"101\">Quillbrook</string></strings>");
    dir.Write("strings-1033.xml", "<strings langid=\"1033\"/>");
    SetRCDllFolder(dir.WPath());
    LoadResourceModules();
    // Of the strings used for the mail only 101 is present; the builder must throw rather than
    // return a partial address.
    EXPECT_THROW(BuildSupportMailUrl(), CVQRCError);
    SetRCDllFolder(L"");
}

TEST(SupportMail, PercentEncodingKeepsOnlyUnreservedCharacters)
{
    // Escapes are made per UTF-8 byte, not per character: U+00E9 becomes two (C3 A9) and U+20AC
    // three (E2 82 AC). The percent sign is escaped too, so encoding a text twice changes it
    // again.
    const std::pair<std::wstring, std::string> cases[] = {
        {L"AZaz09-._~", "AZaz09-._~"},
        {L"a b&c=d?e#f%g+h/i", "a%20b%26c%3Dd%3Fe%23f%25g%2Bh%2Fi"},
        {L"\u00e9\u20ac", "%C3%A9%E2%82%AC"},
        {L"", ""},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(PercentEncode(text), encoded);
}

} // namespace
