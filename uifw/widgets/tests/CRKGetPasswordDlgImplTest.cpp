/*
 * Drives the password provider and its dialog from both sides: the tests call GetPassword and
 * check its result, while a modal driver plays the user inside the dialog. A driver has to exist
 * before a call that opens a dialog, because that call does not return until the dialog is
 * answered. Each test that uses a provider creates its own, so remembered answers do not carry
 * over. The fixture points the resource folder at the test data before loading the modules and
 * resets it afterwards.
 */
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/password/CDlgAskPassword.h"
#include "uifw/widgets/password/CRKGetPasswordDlgImpl.h"
#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

QLineEdit* Edit(QWidget* dialog)
{
    return dialog->findChild<QLineEdit*>();
}

// Answers the next password dialog: types text and chooses OK, or cancels.
std::unique_ptr<qbtest::ModalDriver> Answer(std::wstring typed, bool ok, int* shown = nullptr)
{
    // typed and ok are captured by value since the lambda runs after Answer has returned; shown is
    // a bare pointer, so the counter must outlive the driver.
    return std::make_unique<qbtest::ModalDriver>([typed, ok, shown](QWidget* modal) {
        auto* dialog = qobject_cast<CDlgAskPassword*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (shown)
            ++*shown;
        Edit(dialog)->setText(QString::fromStdWString(typed));
        if (ok)
            dialog->accept();
        else
            dialog->reject();
    });
}

class PasswordTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string folder = std::string(QB_DATA_DIR) + "/rcdll";
        SetRCDllFolder(std::wstring(folder.begin(), folder.end()));
        LoadResourceModules();
    }
    void TearDown() override { SetRCDllFolder(L""); }
};

} // namespace

TEST_F(PasswordTest, AskedAgainUntilTheCallerRemembersTheAnswer)
{
    CRKGetPasswordDlgImpl provider;
    std::wstring password = L"stale";
    int shown = 0;
    {
        // Each driver sits in its own block, so it is gone before the next one is created or a
        // call is made that must not open a dialog.
        auto driver = Answer(L"secret", true, &shown);
        EXPECT_EQ(provider.GetPassword(L"/m/a.7z", password), S_OK);
        EXPECT_EQ(password, L"secret");
    }
    {
        auto driver = Answer(L"other", true, &shown); // not remembered: asked again
        EXPECT_EQ(provider.GetPassword(L"/m/a.7z", password), S_OK);
        EXPECT_EQ(password, L"other");
    }
    EXPECT_EQ(shown, 2);
    // Only the path is passed, so what is remembered is the answer the provider itself last gave,
    // here "other".
    provider.RememberPassword(L"/m/a.7z");
    EXPECT_EQ(provider.GetPassword(L"/m/a.7z", password), S_OK); // no dialog now
    EXPECT_EQ(password, L"other");
    {
        auto driver = Answer(L"typed", false, &shown); // another key; cancelled
        password = L"stale";
        // The driver types "typed" before rejecting, so an empty result proves that cancelled text
        // is dropped and the stale value cleared.
        EXPECT_EQ(provider.GetPassword(L"/m/b.7z", password), S_FALSE);
        EXPECT_EQ(password, L"");
    }
    EXPECT_EQ(shown, 3);
}

TEST_F(PasswordTest, ARememberedEmptyAnswerIsNotAskedAgainUntilClearPasswords)
{
    CRKGetPasswordDlgImpl provider;
    std::wstring password;
    int shown = 0;
    {
        auto driver = Answer(L"", false, &shown);
        EXPECT_EQ(provider.GetPassword(L"/m/c.7z", password), S_FALSE);
    }
    // A cancel can be remembered too: it is kept as an empty answer, and later calls return
    // S_FALSE without a dialog.
    provider.RememberPassword(L"/m/c.7z");
    for (int i = 0; i < 3; ++i) {
        // Refilled each round, so the empty string has to come from the call and not from the
        // round before.
        password = L"stale";
        EXPECT_EQ(provider.GetPassword(L"/m/c.7z", password), S_FALSE);
        EXPECT_EQ(password, L"");
    }
    EXPECT_EQ(shown, 1);
    provider.ClearPasswords();
    {
        auto driver = Answer(L"now", true, &shown);
        EXPECT_EQ(provider.GetPassword(L"/m/c.7z", password), S_OK);
        EXPECT_EQ(password, L"now");
    }
    EXPECT_EQ(shown, 2);
}

TEST_F(PasswordTest, OkStaysDisabledWhileThePasswordIsEmpty)
{
    CDlgAskPassword dialog(L"/media/disc/Holiday <photos>.7z");
    dialog.show();
    qbtest::PumpEvents();
    auto* ok = qobject_cast<QPushButton*>(QBUI::FindWidgetById(&dialog, kIdOk));
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled());
    Edit(&dialog)->setText("x");
    // The button follows the edit on a periodic refresh, not at once, so the test waits three
    // intervals before looking.
    qbtest::PumpEvents(CDialogSupport::kRefreshIntervalMs * 3);
    EXPECT_TRUE(ok->isEnabled());
    Edit(&dialog)->clear();
    qbtest::PumpEvents(CDialogSupport::kRefreshIntervalMs * 3);
    EXPECT_FALSE(ok->isEnabled());

    // The check box shows the typed characters and hides them again.
    Edit(&dialog)->setText("hunter2");
    auto* show = dialog.findChild<QCheckBox*>();
    show->click();
    EXPECT_EQ(Edit(&dialog)->echoMode(), QLineEdit::Normal);
    show->click();
    EXPECT_EQ(Edit(&dialog)->echoMode(), QLineEdit::Password);
    qbtest::PumpEvents(CDialogSupport::kRefreshIntervalMs * 2);
    // The path is shown as text in the link, never read as markup.
    EXPECT_EQ(qbtest::DumpWidgetTree(&dialog, true),
              "CDlgAskPassword \"\" id=0 \"Archive password\" visible\n"
              "  QLabel \"\" id=41412 \"The archive is encrypted. Enter its password:\" visible\n"
              "  QLineEdit \"\" id=41411 \"hunter2\" visible\n"
              "  QCheckBox \"\" id=41414 \"&Show characters\" visible\n"
              "  QLabel \"\" id=41416 \"<a href=\"#\">/media/disc/Holiday &lt;photos&gt;.7z</a>\" visible\n"
              "  QDialogButtonBox \"\" id=0 \"\" visible\n"
              "    QPushButton \"\" id=1 \"OK\" visible\n"
              "    QPushButton \"\" id=2 \"Cancel\" visible\n");
    qbtest::SaveScreenshot(&dialog, "password_dialog");
}

TEST_F(PasswordTest, AWorkersQuestionIsShownOnTheGuiThreadWhileTheWorkerWaits)
{
    CRKGetPasswordDlgImpl provider;
    QThread* dialogThread = nullptr;
    qbtest::ModalDriver driver([&](QWidget* modal) {
        dialogThread = QThread::currentThread();
        Edit(modal)->setText("from the GUI");
        qobject_cast<QDialog*>(modal)->accept();
    });
    std::atomic<bool> done{false};
    HRESULT hr = E_FAIL;
    std::wstring password;
    std::jthread worker([&] {
        hr = provider.GetPassword(L"/m/d.7z", password);
        done = true;
    });
    // This thread has to keep pumping events, as the dialog is shown on it; joining right away
    // would leave both threads waiting for each other.
    for (int i = 0; i < 1000 && !done; ++i)
        qbtest::PumpEvents(10);
    // join orders the worker's writes to the plain variables hr and password before the reads
    // below.
    worker.join();
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(password, L"from the GUI");
    EXPECT_EQ(dialogThread, QCoreApplication::instance()->thread());
}
